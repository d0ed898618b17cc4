// The gallery: eleven tall art screens at the end of the program file, and
// the viewer that scrolls one of them 19 rows at a time.
#pragma once

#include <cstdint>
#include <string>

namespace viewers {

constexpr int VIEW_ROWS = 19;
constexpr int ROW_BYTES = 160;

// Bytes from the start of screen n to the end of the program file: the
// sizes of screens n to 11; 0 when n is above 11.
int32_t GalleryOffsetFromEnd(int n);

// Copies row r (from 1) of the screen in ScreenBuffer into screen row i + 1.
void CopyGalleryRow(int i, int r);

// Shows gallery screen galleryScreen with title and author; returns with
// the menu screen rebuilt and the current section's list drawn.
void ShowGalleryScreen();

// The same, reading the store at the end of the file at storePath (empty:
// the program file, or the store the build keeps beside it).
void ShowGalleryScreenFrom(const std::string& storePath);

}  // namespace viewers
