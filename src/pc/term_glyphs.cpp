/*
 * Chooses a Unicode character for each glyph in the adapter's font. BuildGlyphTable compares a
 * glyph with the default font and keeps the code page character when they match; otherwise
 * UserGlyphChar settles empty and solid cells and leaves the rest to ShapeChar, which goes by
 * strokes and edges. The table reflects the font at the time of the call, so it must be built
 * again after the font changes.
 */
#include "pc/term_glyphs.h"

#include <algorithm>
#include <cstring>

#include "pc/cp437.h"
#include "pc/vga_tables.h"

namespace pc {
namespace {

// A glyph the program loaded, drawn by its shape: vertical strokes (pixel
// columns lit on most scan lines) and a horizontal line (a scan line that
// reaches the cell's left or right edge outside the strokes).
int VerticalStrokes(const uint8_t* glyph, uint8_t& strokeMask) {
    strokeMask = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int lit = static_cast<int>(
            std::count_if(glyph, glyph + GLYPH_HEIGHT, [bit](uint8_t line) { return line >> bit & 1; }));
        // With 16 scan lines a column needs 10 lit to count, so a stroke may have gaps.
        if (lit >= GLYPH_HEIGHT * 5 / 8) strokeMask |= static_cast<uint8_t>(1 << bit);
    }
    int strokes = 0;
    // Counts a stroke at its leftmost column only, so adjacent columns make one thick stroke: mask
    // 0x66 has four columns but two strokes.
    for (int bit = 7; bit >= 0; --bit)
        if ((strokeMask >> bit & 1) && (bit == 7 || !(strokeMask >> (bit + 1) & 1))) ++strokes;
    return strokes;
}

char32_t ShapeChar(const uint8_t* glyph, int code) {
    uint8_t strokeMask = 0;
    const int strokes = VerticalStrokes(glyph, strokeMask);
    bool left = false, right = false;
    for (int line = 0; line < GLYPH_HEIGHT; ++line) {
        // Stroke columns are masked out first, or a bar standing at the cell's edge would pass for
        // a line reaching it.
        const uint8_t extra = glyph[line] & static_cast<uint8_t>(~strokeMask);
        left = left || (extra & 0x80);
        right = right || (extra & 0x01);
    }
    if (strokes == 1 && !left && !right) return GAUGE_BAR_CHAR;
    if (strokes == 2 && !left && !right) return GAUGE_DOUBLE_BAR_CHAR;
    if (strokes == 2 && left && right) return GAUGE_BARS_CROSSED_CHAR;
    if (strokes == 1 && left && right) return 0x253C;  // ┼
    if (strokes == 0 && left && right) return 0x2500;  // ─
    if (strokes == 0 && right) return GAUGE_DOT_RIGHT_CHAR;
    if (strokes == 0 && left) return GAUGE_DOT_LEFT_CHAR;
    // Shapes with no match, such as three strokes or one stroke with a line to one side only, keep
    // their code page character.
    return CP437_TO_UNICODE[code];
}

char32_t UserGlyphChar(const uint8_t* glyph, int code) {
    // These two come before the shape test, which would take a solid cell for one wide stroke and
    // draw a thin bar, and would give an empty cell its code page character.
    if (std::all_of(glyph, glyph + GLYPH_HEIGHT, [](uint8_t line) { return line == 0; })) return U' ';
    if (std::all_of(glyph, glyph + GLYPH_HEIGHT, [](uint8_t line) { return line == 0xFF; })) return 0x2588;
    return ShapeChar(glyph, code);
}

}  // namespace

GlyphTable BuildGlyphTable(const uint8_t* font) {
    GlyphTable table{};
    for (int code = 0; code < GLYPH_COUNT; ++code) {
        const uint8_t* glyph = font + code * GLYPH_HEIGHT;
        const bool standard = std::memcmp(glyph, DEFAULT_FONT + code * GLYPH_HEIGHT, GLYPH_HEIGHT) == 0;
        table[code] = standard ? CP437_TO_UNICODE[code] : UserGlyphChar(glyph, code);
    }
    return table;
}

}  // namespace pc
