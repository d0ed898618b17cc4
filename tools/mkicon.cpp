// mkicon PICTURE.pic COLUMN,ROW,COLUMNS,ROWS SIZE OUTPUT.png
// The program's icon from its own art: a block of cells of a picture (the
// menu's gem), drawn with 8-dot cells and the menus' greys, centred on a
// black square and scaled down to SIZE x SIZE by averaging.
#include <algorithm>
#include <cstdio>

#include "pc/png_file.h"
#include "pictures/preview.h"

namespace {

struct Region {
    int column = 1, row = 1, columns = 1, rows = 1;
};

// The square holding the region's pixels in its middle.
std::vector<uint32_t> Square(const pictures::Drawing& d, const Region& r, int& side) {
    const int x0 = (r.column - 1) * 8, y0 = (r.row - 1) * 16, w = r.columns * 8, h = r.rows * 16;
    side = std::max(w, h);
    std::vector<uint32_t> square(static_cast<std::size_t>(side) * side, 0);
    const int dx = (side - w) / 2, dy = (side - h) / 2;
    for (int y = 0; y < h && y0 + y < d.height; ++y)
        for (int x = 0; x < w && x0 + x < d.width; ++x)
            square[static_cast<std::size_t>(y + dy) * side + x + dx] =
                d.pixels[static_cast<std::size_t>(y0 + y) * d.width + x0 + x];
    return square;
}

// Each output pixel the mean of the source pixels it covers.
std::vector<uint32_t> Shrink(const std::vector<uint32_t>& from, int side, int size) {
    std::vector<uint32_t> out(static_cast<std::size_t>(size) * size);
    for (int oy = 0; oy < size; ++oy)
        for (int ox = 0; ox < size; ++ox) {
            const int x0 = ox * side / size, x1 = std::max(x0 + 1, (ox + 1) * side / size);
            const int y0 = oy * side / size, y1 = std::max(y0 + 1, (oy + 1) * side / size);
            unsigned long sum[3] = {0, 0, 0}, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++n) {
                    const uint32_t p = from[static_cast<std::size_t>(y) * side + x];
                    sum[0] += p >> 16 & 0xFF;
                    sum[1] += p >> 8 & 0xFF;
                    sum[2] += p & 0xFF;
                }
            out[static_cast<std::size_t>(oy) * size + ox] = static_cast<uint32_t>(
                (sum[0] + n / 2) / n << 16 | (sum[1] + n / 2) / n << 8 | (sum[2] + n / 2) / n);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Region region;
    int size = 0;
    if (argc != 5 ||
        std::sscanf(argv[2], "%d,%d,%d,%d", &region.column, &region.row, &region.columns, &region.rows) !=
            4 ||
        std::sscanf(argv[3], "%d", &size) != 1 || size < 1 || size > 1024 || region.columns < 1 ||
        region.rows < 1) {
        std::fprintf(stderr, "usage: mkicon PICTURE.pic COLUMN,ROW,COLUMNS,ROWS SIZE OUTPUT.png\n");
        return 2;
    }
    pictures::Picture picture;
    pictures::Drawing drawing;
    std::string error;
    if (!pictures::LoadPicture(argv[1], picture, error) ||
        !pictures::DrawPicture(picture, true, true, drawing, error)) {
        std::fprintf(stderr, "mkicon: %s\n", error.c_str());
        return 1;
    }
    int side = 0;
    const std::vector<uint32_t> square = Square(drawing, region, side);
    const std::vector<uint32_t> icon = side == size ? square : Shrink(square, side, size);
    if (!pc::WritePng(argv[4], icon.data(), size, size, 1, 1, &error)) {
        std::fprintf(stderr, "mkicon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
