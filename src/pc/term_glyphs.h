// Which character a terminal shows for each code: code page 437, except for
// glyphs the program loaded into the font, which are drawn by their shape.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

using GlyphTable = std::array<char32_t, 256>;

// How loaded shapes show: one bar, two bars, a dot at the right edge, two
// bars crossed by a line, a dot at the left edge. The dots and the cross
// share the middle line, so side by side they join into one line.
constexpr char32_t GAUGE_BAR_CHAR = 0x2502;           // │
constexpr char32_t GAUGE_DOUBLE_BAR_CHAR = 0x2551;    // ║
constexpr char32_t GAUGE_DOT_RIGHT_CHAR = 0x2576;     // ╶
constexpr char32_t GAUGE_BARS_CROSSED_CHAR = 0x256B;  // ╫
constexpr char32_t GAUGE_DOT_LEFT_CHAR = 0x2574;      // ╴

// font: 256 glyphs of 16 scan lines, as the adapter holds them now.
GlyphTable BuildGlyphTable(const uint8_t* font);

}  // namespace pc
