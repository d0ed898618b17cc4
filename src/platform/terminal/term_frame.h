// The terminal's picture of the adapter: cells as characters and colour
// codes, and the bytes that change what the terminal shows into what the
// adapter shows, writing only the cells that differ.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/text_cells.h"

namespace platform {

// What the terminal shows now, as far as the presenter knows.
struct TermScreen {
    pc::TermCells cells{};
    bool valid = false;  // false: unknown; the next frame clears and writes all
    pc::TermPen pen;
    int cursorColumn = 0;  // 1-based; 0 unknown
    int cursorRow = 0;
};

// The bytes that make the terminal show want with its cursor at (column,
// row), in one synchronized update; empty when nothing would change.
// Updates shown to match.
std::string ComposeFrame(TermScreen& shown, const pc::TermCells& want, int cursorColumn, int cursorRow,
                         pc::ColourDepth depth);

}  // namespace platform
