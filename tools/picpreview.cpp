// picpreview PICTURE.pic OUTPUT.png [--eight] [--menu]
// Draws a picture source as the adapter would show it, for the artist's
// eye: --eight uses 8-dot cells, --menu shows colours 1 and 2 as the menu
// greys (42 and 63) instead of blue and green.
#include <cstdio>
#include <cstring>
#include <vector>

#include "font/psf.h"
#include "pc/png_file.h"
#include "pc/render.h"
#include "pc/vga_tables.h"
#include "pictures/picture.h"

#ifndef PSF_FONT_PATH
#define PSF_FONT_PATH "/usr/share/consolefonts/default8x16.psf.gz"
#endif

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picpreview PICTURE.pic OUTPUT.png [--eight] [--menu]\n");
        return 2;
    }
    bool eight = false, menu = false;
    for (int i = 3; i < argc; ++i) {
        eight = eight || std::strcmp(argv[i], "--eight") == 0;
        menu = menu || std::strcmp(argv[i], "--menu") == 0;
    }
    pictures::Picture picture;
    std::string error;
    std::vector<uint8_t> font;
    if (!pictures::LoadPicture(argv[1], picture, error) || !font::LoadCp437Font(PSF_FONT_PATH, font, error)) {
        std::fprintf(stderr, "picpreview: %s\n", error.c_str());
        return 1;
    }
    const int rows = std::max<int>(picture.rows, std::max<std::size_t>(picture.lines.size(), 25));
    std::vector<uint8_t> cells(static_cast<std::size_t>(rows) * pc::ROW_BYTES, 0);
    for (std::size_t r = 0; r < picture.lines.size(); ++r)
        for (std::size_t c = 0; c < picture.lines[r].size(); ++c) {
            cells[r * pc::ROW_BYTES + c * 2] = picture.lines[r][c].ch;
            cells[r * pc::ROW_BYTES + c * 2 + 1] = picture.lines[r][c].attr;
        }
    auto dac = pc::VGA_DEFAULT_DAC;
    if (menu) {
        std::memset(&dac[3], 42, 3);
        std::memset(&dac[6], 63, 3);
    }
    pc::CellView view;
    view.cells = cells.data();
    view.rows = rows;
    view.font = font.data();
    view.dac = dac.data();
    view.cellWidth = eight ? 8 : 9;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(pc::FrameWidth(view.cellWidth)) * rows * 16);
    pc::RenderCells(view, pixels.data());
    if (!pc::WritePng(argv[2], pixels.data(), pc::FrameWidth(view.cellWidth), rows * 16)) {
        std::fprintf(stderr, "picpreview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
