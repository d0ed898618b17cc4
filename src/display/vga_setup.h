// Adapting the text mode to the reader's gauge: five redefined glyphs and
// 8-dot character cells.
#pragma once

#include <cstdint>

namespace display {

constexpr uint8_t GLYPH_BAR = 180;
constexpr uint8_t GLYPH_DOUBLE_BAR = 181;
constexpr uint8_t GLYPH_DOT_RIGHT = 182;
constexpr uint8_t GLYPH_BARS_CROSSED = 183;
constexpr uint8_t GLYPH_DOT_LEFT = 184;

void LoadGaugeGlyphs();
void SetEightDotCells();

}  // namespace display
