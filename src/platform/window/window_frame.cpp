#include "platform/window/window_frame.h"

#include <algorithm>

#include "pc/device.h"
#include "pc/render.h"

namespace platform {
using namespace pc;

CellBox RecolouredRows(const ShownFrame& shown, const std::array<uint32_t, 16>& colours) {
    CellBox box;
    unsigned changed = 0;
    for (int c = 0; c < 16; ++c)
        if (colours[c] != shown.colours[c]) changed |= 1u << c;
    if (!changed) return box;
    for (int row = 0; row < SCREEN_ROWS; ++row)
        if (shown.rowColours[row] & changed) {
            box.Add(0, row);
            box.Add(SCREEN_COLUMNS - 1, row);
        }
    return box;
}

void NoteRowColours(ShownFrame& shown, const std::vector<uint8_t>& numbers, int cellWidth, int row0,
                    int row1) {
    const std::size_t rowPixels = static_cast<std::size_t>(FrameWidth(cellWidth)) * GLYPH_HEIGHT;
    for (int row = row0; row < row1; ++row) {
        bool present[16] = {};
        const uint8_t* first = numbers.data() + row * rowPixels;
        for (const uint8_t* p = first; p != first + rowPixels; ++p) present[*p & 15] = true;
        unsigned used = 0;
        for (int c = 0; c < 16; ++c) used |= present[c] ? 1u << c : 0;
        shown.rowColours[row] = static_cast<uint16_t>(used);
    }
}

void RememberShown(ShownFrame& shown, const TextDevice& device, bool cursorOn, bool blinkOn) {
    RememberCells(shown, device, cursorOn, blinkOn);
    shown.colours = TextColours(device.dac.data());
    shown.stale = CellBox{};
}

void RenderRows(const TextDevice& device, int row0, int row1, bool cursorOn, bool blinkOn,
                std::vector<uint8_t>& numbers) {
    const int width = FrameWidth(device.cellWidth);
    numbers.resize(static_cast<std::size_t>(width) * FRAME_HEIGHT);
    if (row0 >= row1) return;
    RenderCellColours(RowsView(device, row0, row1, cursorOn, blinkOn),
                      numbers.data() + static_cast<std::size_t>(row0) * GLYPH_HEIGHT * width);
}

}  // namespace platform
