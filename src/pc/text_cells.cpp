/*
 * Translates the adapter's character and attribute pairs into terminal cells, then writes the
 * colour changes needed to draw them. The 16 colour codes are worked out once per screen and
 * looked up by attribute. Colours that cannot be seen become ANY_COLOUR, which lets AppendPen
 * leave the pen alone.
 */
#include "pc/text_cells.h"

#include "pc/device.h"

namespace pc {

bool IsBlank(char32_t ch) {
    return ch == U' ' || ch == 0xA0;
}

namespace {

// The menus' entries glow in these two DAC entries, the plain ones in the
// first and the highlighted one in the second, side by side.
constexpr int MENU_PLAIN_DAC = 1;
constexpr int MENU_LIT_DAC = 2;

}  // namespace

std::array<uint32_t, 16> TextColourCodes(const uint8_t* dac, const TermColours& colours) {
    const std::array<uint32_t, 2> menu =
        SideBySideColours(DacColour(dac, MENU_PLAIN_DAC), DacColour(dac, MENU_LIT_DAC), colours);
    std::array<uint32_t, 16> codes{};
    for (int c = 0; c < 16; ++c) {
        // Text colours 1 and 2 map to the menus' entries and take the adjusted pair; colour 6, for
        // example, goes through entry 20.
        const int entry = TEXT_COLOUR_TO_DAC[c];
        codes[c] = entry == MENU_PLAIN_DAC ? menu[0]
                   : entry == MENU_LIT_DAC ? menu[1]
                                           : TerminalColour(DacColour(dac, entry), colours);
    }
    return codes;
}

void BuildTermCells(const TextDevice& device, const GlyphTable& glyphs, const TermColours& colours,
                    bool blinkVisible, TermCells& out) {
    const auto codes = TextColourCodes(device.dac.data(), colours);
    for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; ++i) {
        const uint8_t code = device.cells[i * 2];
        const uint8_t attribute = device.cells[i * 2 + 1];
        TermCell& cell = out[i];
        cell.ch = (attribute & 0x80) && !blinkVisible ? U' ' : glyphs[code];
        // Bit 7 is the blink flag, so only backgrounds 0-7 exist: 0x9E is blinking colour 14 on 1.
        cell.bg = codes[(attribute >> 4) & 7];
        // Tests the character after blinking, so a hidden one needs no foreground either.
        cell.fg = IsBlank(cell.ch) ? ANY_COLOUR : codes[attribute & 15];
        if (cell.ch == FULL_BLOCK) cell.bg = ANY_COLOUR;  // all ink: no background shows
    }
}

void AppendPen(std::string& out, TermPen& pen, const TermCell& cell, ColourDepth depth) {
    std::string parameters;
    if (!IsBlank(cell.ch) && cell.fg != pen.fg) {
        AppendColourParameters(parameters, cell.fg, false, depth);
        pen.fg = cell.fg;
    }
    if (cell.bg != ANY_COLOUR && cell.bg != pen.bg) {
        // One sequence carries both changes: in 16 colours, 15 on 1 gives 97;41.
        if (!parameters.empty()) parameters += ';';
        AppendColourParameters(parameters, cell.bg, true, depth);
        pen.bg = cell.bg;
    }
    if (!parameters.empty()) out += "\x1B[" + parameters + "m";
}

}  // namespace pc
