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

#include "pc/shown_frame.h"
#include "pc/vga_tables.h"

namespace pc {
struct TextDevice;
}  // namespace pc

namespace platform {

using pc::CellBox;
using pc::ChangedCells;

// The cells as every presenter remembers them (ChangedCells tells what to
// draw anew), and the colours as the window's pixels show them.
struct ShownFrame : pc::ShownCells {
    std::array<uint32_t, 16> colours{};
    std::array<uint16_t, pc::SCREEN_ROWS> rowColours{};  // the text colours each row's pixels show
    CellBox stale;  // cells to draw anew although they did not change (under an overlay)
};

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
