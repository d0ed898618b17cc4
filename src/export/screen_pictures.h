// The pictures drawn by the emulated adapter: the built-in screens
// as the magazine shows them on its 80 x 25 screen, and the gallery's
// screens whole, in the viewer's font and palette.
#pragma once

#include <string>
#include <vector>

#include "export/indexed_png.h"
#include "export/issue_content.h"

namespace exports {

struct ScreenPicture {
    std::string name;  // "intro", "menu", ...
    std::string caption;
    IndexedPicture picture;  // 640 or 720 x 400
};

// Draws each built-in picture on the machine's screen (which it leaves
// changed) and renders it.
std::vector<ScreenPicture> RenderBuiltInScreens();

// A gallery screen at full height, 8-dot cells, 640 x 16 rows.
IndexedPicture RenderGalleryScreen(const GalleryPiece& piece);

}  // namespace exports
