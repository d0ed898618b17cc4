// The gallery viewer: one tall art screen, scrolled 19 rows at a time.
#pragma once

namespace viewers {

// Shows gallery screen galleryScreen with title and author; returns with
// the menu screen rebuilt and the current section's list drawn.
void ShowGalleryScreen();

}  // namespace viewers
