// The adapter's picture: text cells drawn through the font and the DAC, as
// a VGA shows them (640 or 720 x 400 for 25 rows).
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct TextDevice;

struct CellView {
    const uint8_t* cells = nullptr;  // rows x 160 bytes
    int rows = 25;
    const uint8_t* font = nullptr;  // 256 glyphs x 16 scan lines
    const uint8_t* dac = nullptr;   // 256 x (r, g, b), 6 bits each
    int cellWidth = 9;              // 8 or 9 dots
    bool blinkVisible = true;       // blinking characters in their shown phase
    int cursorColumn = 0;           // 1-based; 0 for no cursor
    int cursorRow = 0;
    bool canvasOrder = false;  // pixels as a canvas's ImageData holds them: bytes R, G, B, 255
};

constexpr int FrameWidth(int cellWidth) {
    return 80 * cellWidth;
}

// Draws the cells into pixels (0x00RRGGBB, or in canvas order, FrameWidth x
// rows * 16, row-major).
void RenderCells(const CellView& view, uint32_t* pixels);

// The same picture as text colour numbers (0-15), one byte a pixel: what
// RenderCells draws is TextColours(dac) of each. The DAC is not looked at,
// so a palette change leaves these as they are.
void RenderCellColours(const CellView& view, uint8_t* numbers);

// The view that renders rows [row0, row1) of the device (into a frame from
// row0's first line), the cursor drawn when on and in them.
CellView RowsView(const TextDevice& device, int row0, int row1, bool cursorOn, bool blinkOn);

// The whole device frame, cursor and blink in their visible phase unless told
// otherwise; resizes pixels to FrameWidth(cellWidth) x 400.
void RenderDevice(const TextDevice& device, std::vector<uint32_t>& pixels, bool blinkVisible = true,
                  bool cursorVisible = true);

}  // namespace pc
