#include "pc/render.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pc/device.h"
#include "pc/vga_tables.h"

namespace pc {
namespace {

constexpr int CURSOR_FIRST_LINE = 13;
constexpr int CURSOR_LAST_LINE = 14;

// Line-graphics codes whose eighth dot column repeats into the ninth.
constexpr bool RepeatsNinthColumn(uint8_t code) {
    return code >= 0xC0 && code <= 0xDF;
}

// Pixel is 0x00RRGGBB with colours from the DAC, or a text colour number
// with colours the numbers themselves.
template <typename Pixel>
void DrawCell(const CellView& view, const std::array<Pixel, 16>& colours, int column, int row,
              Pixel* pixels) {
    const int stride = FrameWidth(view.cellWidth);
    const uint8_t* cell = view.cells + row * ROW_BYTES + column * 2;
    const uint8_t code = cell[0];
    const uint8_t attr = cell[1];
    const Pixel bg = colours[(attr >> 4) & 7];
    const Pixel fg = colours[attr & 0x0F];
    const bool hidden = (attr & 0x80) && !view.blinkVisible;
    const bool cursorHere = column + 1 == view.cursorColumn && row + 1 == view.cursorRow;
    const uint8_t* glyph = view.font + code * GLYPH_HEIGHT;
    Pixel* out = pixels + row * GLYPH_HEIGHT * stride + column * view.cellWidth;
    for (int line = 0; line < GLYPH_HEIGHT; ++line, out += stride) {
        unsigned bits = hidden ? 0 : glyph[line];
        if (cursorHere && line >= CURSOR_FIRST_LINE && line <= CURSOR_LAST_LINE) bits = 0xFF;
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
        if (view.cellWidth == 9) {
            const bool ninth = (cursorHere && line >= CURSOR_FIRST_LINE && line <= CURSOR_LAST_LINE) ||
                               (RepeatsNinthColumn(code) && (bits & 1));
            out[8] = ninth ? fg : bg;
        }
    }
}

// 0x00RRGGBB as the bytes R, G, B, 255 in memory (little-endian, as
// WebAssembly always is).
constexpr uint32_t CanvasOrder(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

bool BlankGlyph(const uint8_t* glyph) {
    for (int line = 0; line < GLYPH_HEIGHT; ++line)
        if (glyph[line]) return false;
    return true;
}

// Whether every dot of the text row has one colour (no ink shows, no
// cursor), and which: such a row, as most of a fresh or sparse screen, is
// one pixel line repeated.
template <typename Pixel>
bool UniformRow(const CellView& view, const std::array<Pixel, 16>& colours, int row, Pixel& colour) {
    if (row + 1 == view.cursorRow && view.cursorColumn >= 1 && view.cursorColumn <= SCREEN_COLUMNS)
        return false;
    const uint8_t* cells = view.cells + row * ROW_BYTES;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
        const uint8_t code = cells[column * 2], attr = cells[column * 2 + 1];
        const Pixel bg = colours[(attr >> 4) & 7];
        const bool inkHidden = ((attr & 0x80) && !view.blinkVisible) || colours[attr & 0x0F] == bg;
        if (!inkHidden && !BlankGlyph(view.font + code * GLYPH_HEIGHT)) return false;
        if (column > 0 && bg != colour) return false;
        colour = bg;
    }
    return true;
}

template <typename Pixel>
void FillRow(Pixel* first, int stride, Pixel colour) {
    std::fill_n(first, stride, colour);
    for (int lines = 1; lines < GLYPH_HEIGHT; lines *= 2)
        std::memcpy(first + lines * stride, first,
                    sizeof(Pixel) * stride * std::min(lines, GLYPH_HEIGHT - lines));
}

template <typename Pixel>
void DrawRows(const CellView& view, const std::array<Pixel, 16>& colours, Pixel* pixels) {
    const int stride = FrameWidth(view.cellWidth);
    for (int row = 0; row < view.rows; ++row) {
        Pixel colour = 0;
        if (UniformRow(view, colours, row, colour)) {
            FillRow(pixels + row * GLYPH_HEIGHT * stride, stride, colour);
            continue;
        }
        for (int column = 0; column < SCREEN_COLUMNS; ++column) DrawCell(view, colours, column, row, pixels);
    }
}

}  // namespace

void RenderCells(const CellView& view, uint32_t* pixels) {
    auto colours = TextColours(view.dac);
    if (view.canvasOrder)
        for (uint32_t& colour : colours) colour = CanvasOrder(colour);
    DrawRows(view, colours, pixels);
}

void RenderCellColours(const CellView& view, uint8_t* numbers) {
    std::array<uint8_t, 16> identity{};
    for (int c = 0; c < 16; ++c) identity[c] = static_cast<uint8_t>(c);
    DrawRows(view, identity, numbers);
}

CellView RowsView(const TextDevice& device, int row0, int row1, bool cursorOn, bool blinkOn) {
    CellView view;
    view.cells = device.cells.data() + row0 * ROW_BYTES;
    view.rows = row1 - row0;
    view.font = device.font.data();
    view.dac = device.dac.data();
    view.cellWidth = device.cellWidth;
    view.blinkVisible = blinkOn;
    const bool cursorHere = cursorOn && device.cursorRow - 1 >= row0 && device.cursorRow - 1 < row1;
    view.cursorColumn = cursorHere ? device.cursorColumn : 0;
    view.cursorRow = cursorHere ? device.cursorRow - row0 : 0;
    return view;
}

void RenderDevice(const TextDevice& device, std::vector<uint32_t>& pixels, bool blinkVisible,
                  bool cursorVisible) {
    const CellView view = RowsView(device, 0, SCREEN_ROWS, cursorVisible, blinkVisible);
    pixels.resize(static_cast<std::size_t>(FrameWidth(view.cellWidth)) * FRAME_HEIGHT);
    RenderCells(view, pixels.data());
}

}  // namespace pc
