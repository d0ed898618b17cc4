/*
 * Flattens a picture's rows into character and attribute bytes and hands them to the renderer with
 * a font and a palette, which fill the caller's Drawing.
 */
#include "pictures/preview.h"

#include <algorithm>
#include <cstring>

#include "font/psf.h"
#include "pc/render.h"
#include "pc/vga_tables.h"

#ifndef PSF_FONT_PATH
#define PSF_FONT_PATH "/usr/share/consolefonts/default8x16.psf.gz"
#endif

namespace pictures {

bool DrawPicture(const Picture& picture, bool eightDots, bool menuGreys, Drawing& drawing,
                 std::string& error) {
    std::vector<uint8_t> font;
    // The font comes first, so a failed load returns before drawing is touched.
    if (!font::LoadCp437Font(PSF_FONT_PATH, font, error)) return false;
    const int rows = std::max<int>(picture.rows, std::max<std::size_t>(picture.lines.size(), 25));
    // Cells no row reaches stay character 0 with attribute 0, not the defaults of a Cell.
    std::vector<uint8_t> cells(static_cast<std::size_t>(rows) * pc::ROW_BYTES, 0);
    for (std::size_t r = 0; r < picture.lines.size(); ++r)
        for (std::size_t c = 0; c < picture.lines[r].size(); ++c) {
            cells[r * pc::ROW_BYTES + c * 2] = picture.lines[r][c].ch;
            cells[r * pc::ROW_BYTES + c * 2 + 1] = picture.lines[r][c].attr;
        }
    auto dac = pc::VGA_DEFAULT_DAC;
    // The palette has three bytes per colour, so colour 1 starts at byte 3 and colour 2 at byte 6.
    if (menuGreys) {
        std::memset(&dac[3], 42, 3);
        std::memset(&dac[6], 63, 3);
    }
    pc::CellView view;
    view.cells = cells.data();
    view.rows = rows;
    view.font = font.data();
    view.dac = dac.data();
    view.cellWidth = eightDots ? 8 : 9;
    drawing.width = pc::FrameWidth(view.cellWidth);
    drawing.height = rows * pc::GLYPH_HEIGHT;
    drawing.pixels.assign(static_cast<std::size_t>(drawing.width) * drawing.height, 0);
    pc::RenderCells(view, drawing.pixels.data());
    return true;
}

}  // namespace pictures
