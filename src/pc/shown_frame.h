// What a presenter last drew of the adapter's cells, and which cells must
// be drawn anew to show the adapter as it is now: changed cells, the
// cursor's cells when it moves or blinks, and the blinking characters when
// their phase turns. The colours are each presenter's own business (the
// window shows a palette step through its colour numbers, the page draws
// the rows again). Also the view that renders a band of rows.
#pragma once

#include <array>
#include <cstdint>

#include "pc/render.h"
#include "pc/vga_tables.h"

namespace pc {

struct TextDevice;

// Cells [column0, column1) x [row0, row1), 0-based; empty when nothing
// changed.
struct CellBox {
    int column0 = SCREEN_COLUMNS, row0 = SCREEN_ROWS, column1 = 0, row1 = 0;
    bool Empty() const { return column0 >= column1 || row0 >= row1; }
    void Add(int column, int row);
    void Add(const CellBox& other);
};

struct ShownCells {
    bool valid = false;
    std::array<uint8_t, SCREEN_BYTES> cells{};
    std::array<uint8_t, FONT_BYTES> font{};
    int cellWidth = 0;
    int cursorColumn = 0, cursorRow = 0;
    bool cursorOn = false, blinkOn = false;
};

// The cells to draw anew; everything, when the frame shown is unknown or
// its cell width or font changed. The DAC does not count.
CellBox ChangedCells(const TextDevice& device, const ShownCells& shown, bool cursorOn, bool blinkOn);

// The device's cells as now drawn, with the cursor and the blinking
// characters in these phases.
void RememberCells(ShownCells& shown, const TextDevice& device, bool cursorOn, bool blinkOn);

}  // namespace pc
