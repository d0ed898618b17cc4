// The terminal's picture of the adapter: cells as characters and colour
// codes, and the bytes that change what the terminal shows into what the
// adapter shows, writing only the cells that differ.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/terminal/term_colour.h"
#include "host/terminal/term_glyphs.h"
#include "host/vga_tables.h"

namespace host {

struct TextDevice;

// A foreground that does not matter (the cell shows no ink), or a pen
// colour the terminal has not been told.
constexpr uint32_t ANY_COLOUR = 0xFFFFFFFF;

struct TermCell {
    char32_t ch = U' ';
    uint32_t fg = ANY_COLOUR;  // codes from TerminalColour
    uint32_t bg = 0;
};

using TermCells = std::array<TermCell, SCREEN_COLUMNS * SCREEN_ROWS>;

// What the terminal shows now, as far as the presenter knows.
struct TermScreen {
    TermCells cells{};
    bool valid = false;  // false: unknown; the next frame clears and writes all
    uint32_t penFg = ANY_COLOUR;
    uint32_t penBg = ANY_COLOUR;
    int cursorColumn = 0;  // 1-based; 0 unknown
    int cursorRow = 0;
};

// The 16 text colours as terminal colour codes, from the DAC.
std::array<uint32_t, 16> TextColourCodes(const uint8_t* dac, ColourDepth depth);

// The adapter's cells as the terminal should show them; blinking
// characters are blank in the blink's hidden phase.
void BuildTermCells(const TextDevice& device, const GlyphTable& glyphs, ColourDepth depth, bool blinkVisible,
                    TermCells& out);

// The bytes that make the terminal show want with its cursor at (column,
// row), in one synchronized update; empty when nothing would change.
// Updates shown to match.
std::string ComposeFrame(TermScreen& shown, const TermCells& want, int cursorColumn, int cursorRow,
                         ColourDepth depth);

bool IsBlank(char32_t ch);

}  // namespace host
