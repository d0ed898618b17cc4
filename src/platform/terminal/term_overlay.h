// What the terminal presenter draws over the picture and never into the
// adapter: the host's help, a short notice, the hint of a short terminal.
#pragma once

#include <string>
#include <vector>

#include "pc/text_cells.h"
#include "platform/terminal/term_frame.h"

namespace platform {

// A framed box of these lines (ASCII) in the middle of the shown rows.
void DrawHelpBox(pc::TermCells& cells, const std::vector<std::string>& lines, const TermLayout& layout,
                 const pc::TermColours& colours);

// One line of text (ASCII) centred on the first shown row.
void DrawNotice(pc::TermCells& cells, const std::string& text, const TermLayout& layout,
                const pc::TermColours& colours);

// Row 25 holds something to see: a character, a coloured background or the
// cursor (cursorRow 1-based). blank is the colour code of an empty cell.
bool LastRowInUse(const pc::TermCells& cells, uint32_t blank, int cursorRow);

}  // namespace platform
