// The terminal's picture of the adapter: cells as characters and colour
// codes, and the bytes that change what the terminal shows into what the
// adapter shows, writing only the cells that differ, in the fewest bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/text_cells.h"

namespace platform {

// Where the adapter's picture stands in the terminal: the rows of it that
// are shown, from where, and the colour of the margin around it.
struct TermLayout {
    int columns = 80;  // the terminal's size
    int rows = 25;
    int left = 0;  // the terminal's cell (0-based) for the first shown picture cell
    int top = 0;
    int firstRow = 0;  // the first picture row shown (0-based)
    int shownRows = 25;
    uint32_t margin = 0;  // a colour code from TerminalColour
};

// Centred in a terminal of this size; with fewer than 25 rows the 24 from
// firstRow. The margin colour is left to the caller.
TermLayout CentredLayout(int columns, int rows, int firstRow);

// What the terminal shows now, as far as the presenter knows.
struct TermScreen {
    pc::TermCells cells{};
    bool valid = false;  // false: unknown; the next frame clears and writes all
    TermLayout layout;
    pc::TermPen pen;
    int cursorColumn = 0;  // 1-based picture cells; 0 unknown
    int cursorRow = 0;
};

// The bytes that make the terminal show want (laid out as layout says)
// with its cursor at the picture's (column, row), in one synchronized
// update; empty when nothing would change. Updates shown to match.
std::string ComposeFrame(TermScreen& shown, const pc::TermCells& want, const TermLayout& layout,
                         int cursorColumn, int cursorRow, pc::ColourDepth depth);

}  // namespace platform
