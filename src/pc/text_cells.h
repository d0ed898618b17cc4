// The adapter's cells as text: each cell's character (code page 437, or
// the shape of a loaded glyph) and its colours as a terminal is told them.
// The terminal draws from this, and so does every printout of the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/term_colour.h"
#include "pc/term_glyphs.h"
#include "pc/vga_tables.h"

namespace pc {

struct TextDevice;

// A foreground that does not matter (the cell shows no ink), or a pen
// colour the terminal has not been told.
constexpr uint32_t ANY_COLOUR = 0xFFFFFFFF;

// The character that shows no background.
constexpr char32_t FULL_BLOCK = 0x2588;

struct TermCell {
    char32_t ch = U' ';
    uint32_t fg = ANY_COLOUR;  // codes from TerminalColour
    uint32_t bg = 0;           // ANY_COLOUR for a full block
};

using TermCells = std::array<TermCell, SCREEN_COLUMNS * SCREEN_ROWS>;

// The 16 text colours as terminal colour codes, from the DAC; the menus'
// two entries as a pair that stays legible.
std::array<uint32_t, 16> TextColourCodes(const uint8_t* dac, const TermColours& colours);

// The adapter's cells as the terminal should show them; blinking
// characters are blank in the blink's hidden phase.
void BuildTermCells(const TextDevice& device, const GlyphTable& glyphs, const TermColours& colours,
                    bool blinkVisible, TermCells& out);

bool IsBlank(char32_t ch);

// The colours a terminal writes with now, as far as the writer knows.
struct TermPen {
    uint32_t fg = ANY_COLOUR;
    uint32_t bg = ANY_COLOUR;
};

// Appends the SGR sequence that makes pen draw cell (nothing when it
// already does; no foreground for a cell without ink, no background for a
// full block). Updates pen.
void AppendPen(std::string& out, TermPen& pen, const TermCell& cell, ColourDepth depth);

}  // namespace pc
