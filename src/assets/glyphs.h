// The gauge's five glyphs for codes 180-184, 16 scan lines each.
#pragma once

#include <cstdint>

namespace assets {

constexpr int GAUGE_GLYPH_COUNT = 5;
constexpr int GAUGE_GLYPH_HEIGHT = 16;
extern const uint8_t GaugeGlyphs[GAUGE_GLYPH_COUNT * GAUGE_GLYPH_HEIGHT];

}  // namespace assets
