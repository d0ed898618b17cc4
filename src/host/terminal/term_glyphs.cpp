/*
 * Picks the Unicode character that stands for each code of the loaded font. A code that still has
 * its default bitmap takes its code page 437 character; a changed one goes to UserGlyphChar, which
 * judges it by its shape.
 */
#include "host/terminal/term_glyphs.h"

#include <algorithm>
#include <cstring>

#include "host/cp437.h"
#include "host/vga_tables.h"

namespace host {
namespace {

// The reader's gauge glyphs as the program loads them: known by their
// bitmaps, whatever code they are loaded at.
struct KnownShape {
    uint8_t lines[GLYPH_HEIGHT];
    char32_t shown;
};

constexpr uint8_t B = 0x60;   // one bar, pixels 1-2
constexpr uint8_t BB = 0x66;  // two bars, pixels 1-2 and 5-6

constexpr KnownShape KNOWN_SHAPES[] = {
    {{0, B, B, B, B, B, B, B, B, B, B, B, B, B, B, 0}, GAUGE_BAR_CHAR},
    {{0, BB, BB, BB, BB, BB, BB, BB, BB, BB, BB, BB, BB, BB, BB, 0}, GAUGE_DOUBLE_BAR_CHAR},
    {{0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}, GAUGE_DOT_RIGHT_CHAR},
    {{0, BB, BB, BB, BB, BB, 0, 0xFF, 0, BB, BB, BB, BB, BB, BB, 0}, GAUGE_BARS_CROSSED_CHAR},
    {{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}, GAUGE_DOT_LEFT_CHAR},
};

// Tries the known shapes first, then an empty and a completely filled cell. A bitmap that matches
// none of them falls back to the character its code normally has.
char32_t UserGlyphChar(const uint8_t* glyph, int code) {
    for (const KnownShape& shape : KNOWN_SHAPES)
        if (std::memcmp(shape.lines, glyph, GLYPH_HEIGHT) == 0) return shape.shown;
    if (std::all_of(glyph, glyph + GLYPH_HEIGHT, [](uint8_t line) { return line == 0; })) return U' ';
    if (std::all_of(glyph, glyph + GLYPH_HEIGHT, [](uint8_t line) { return line == 0xFF; })) return 0x2588;
    return CP437_TO_UNICODE[code];
}

}  // namespace

// font must hold GLYPH_COUNT glyphs of GLYPH_HEIGHT bytes each, in code order.
GlyphTable BuildGlyphTable(const uint8_t* font) {
    GlyphTable table{};
    for (int code = 0; code < GLYPH_COUNT; ++code) {
        const uint8_t* glyph = font + code * GLYPH_HEIGHT;
        // Compares with the default glyph of the same code only.
        const bool standard = std::memcmp(glyph, DEFAULT_FONT + code * GLYPH_HEIGHT, GLYPH_HEIGHT) == 0;
        table[code] = standard ? CP437_TO_UNICODE[code] : UserGlyphChar(glyph, code);
    }
    return table;
}

}  // namespace host
