// What the window shows of the adapter, and what must be done to show the
// adapter as it is now. The window keeps its frame as text colour numbers:
// changed cells, the cursor's cells when it moves or blinks and the
// blinking characters when their phase turns are drawn anew; a colour
// changed in the DAC only shows the rows that use it through the new
// colours, with no glyph drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/vga_tables.h"

namespace pc {
struct TextDevice;
}  // namespace pc

namespace platform {

// Cells [column0, column1) x [row0, row1), 0-based; empty when nothing
// changed.
struct CellBox {
    int column0 = pc::SCREEN_COLUMNS, row0 = pc::SCREEN_ROWS, column1 = 0, row1 = 0;
    bool Empty() const { return column0 >= column1 || row0 >= row1; }
    void Add(int column, int row);
    void Add(const CellBox& other);
};

struct ShownFrame {
    bool valid = false;
    std::array<uint8_t, pc::SCREEN_BYTES> cells{};
    std::array<uint32_t, 16> colours{};                  // as the window's pixels show them
    std::array<uint16_t, pc::SCREEN_ROWS> rowColours{};  // the text colours each row's pixels show
    std::array<uint8_t, pc::FONT_BYTES> font{};
    int cellWidth = 0;
    int cursorColumn = 0, cursorRow = 0;
    bool cursorOn = false, blinkOn = false;
    CellBox stale;  // cells to draw anew although they did not change (under an overlay)
};

// The cells to draw anew; everything, when the frame shown is unknown or
// its cell width or font changed. The DAC does not count.
CellBox ChangedCells(const pc::TextDevice& device, const ShownFrame& shown, bool cursorOn, bool blinkOn);

// The whole rows that show one of the colours that changed.
CellBox RecolouredRows(const ShownFrame& shown, const std::array<uint32_t, 16>& colours);

// Notes which text colours (bit c for colour c) rows [row0, row1) of the
// rendered numbers show: ink that draws no dot (a space) does not count.
void NoteRowColours(ShownFrame& shown, const std::vector<uint8_t>& numbers, int cellWidth, int row0,
                    int row1);

void RememberShown(ShownFrame& shown, const pc::TextDevice& device, bool cursorOn, bool blinkOn);

// Renders rows [row0, row1) of the adapter as text colour numbers into
// numbers (FrameWidth x 400).
void RenderRows(const pc::TextDevice& device, int row0, int row1, bool cursorOn, bool blinkOn,
                std::vector<uint8_t>& numbers);

}  // namespace platform
