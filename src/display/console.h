// The text console: cursor writes in the current attribute, the keyboard
// and the millisecond wait, on the 80 x 25 colour text screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace display {

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;
constexpr int ROW_BYTES = 160;

// Offset of a cell's character byte in the text screen (1-based).
constexpr int CellOffset(int column, int row) {
    return (row - 1) * ROW_BYTES + (column - 1) * 2;
}

// The text screen's 4000 bytes (character, attribute per cell).
uint8_t* TextScreen();

// Takes over the screen as found: attribute from the cell under the cursor.
void InitConsole();

uint8_t TextAttribute();
uint8_t StartAttribute();
int CursorColumn();
int CursorRow();

void ClearScreen();
void ResetTextMode();
void MoveCursor(uint8_t column, uint8_t row);
void SetForeground(uint8_t colour);
void WriteText(std::string_view text);
void WriteChar(uint8_t ch);
void WriteNumber(int32_t value);
void EndLine();
void WaitMilliseconds(uint16_t ms);
uint8_t GetKey();
bool KeyAvailable();

// Direct writes to TextScreen are done (they show from now on).
void ScreenWritten();

}  // namespace display
