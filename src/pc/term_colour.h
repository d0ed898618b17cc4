// Colours for a terminal: the adapter's 6-bit DAC colours as 24-bit, the
// nearest of xterm's 256 or the nearest of the 16 colours the terminal
// shows for its ANSI colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pc {

enum class ColourDepth { TRUE_COLOUR, PALETTE_256, PALETTE_16 };

// What a terminal shows for its ANSI colours 0-15 (red, green, yellow...
// in ANSI order), as 0xRRGGBB.
using AnsiPalette = std::array<uint32_t, 16>;

// The ANSI colours as a VGA shows them: the colours the magazine was drawn
// in, taken where a terminal does not tell its own.
inline constexpr AnsiPalette VGA_ANSI_PALETTE = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// xterm's own: the most common of the palettes whose 7 is a light grey
// (E5E5E5) rather than the VGA's AAAAAA.
inline constexpr AnsiPalette XTERM_ANSI_PALETTE = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// How colours reach a terminal: its depth and, for 16 colours, what it
// shows for each. Where the terminal did not tell (paletteTold false) the
// palette is the VGA's, and a pair shown side by side must read in xterm's
// too.
struct TermColours {
    ColourDepth depth = ColourDepth::PALETTE_16;
    AnsiPalette palette = VGA_ANSI_PALETTE;
    bool paletteTold = false;
};

// Two colours shown side by side must differ by at least this contrast
// ratio once mapped to a terminal's 16 colours, where they did before.
constexpr double LEGIBLE_CONTRAST = 2.0;

// The --colors value when given ("24bit", "256", "16"), else what the
// terminal says: COLORTERM truecolor or 24bit, a TERM naming 256 colours.
ColourDepth ChooseColourDepth(const std::string& option, const char* colorterm, const char* term);

// The depth as --colors spells it.
const char* ColourDepthName(ColourDepth depth);

// A colour as the terminal will be told it: 0xRRGGBB for 24-bit, else the
// palette index. Equal codes look equal, so only a changed code is sent.
uint32_t TerminalColour(uint32_t rgb, const TermColours& colours);

// The codes for two colours shown side by side (the menus' plain and
// highlighted entries): each its nearest, unless in 16 colours that loses
// the contrast they have (at least LEGIBLE_CONTRAST); then the pair of the
// palette nearest to them that keeps it.
std::array<uint32_t, 2> SideBySideColours(uint32_t first, uint32_t second, const TermColours& colours);

// The WCAG contrast ratio of two colours, 1 (equal) to 21 (black, white).
double ContrastRatio(uint32_t a, uint32_t b);

// The 256-colour index nearest to rgb among the colour cube and the greys.
int Nearest256(uint32_t rgb);

// The ANSI colour 0-15 whose colour in palette is nearest to rgb.
int Nearest16(uint32_t rgb, const AnsiPalette& palette);

// Appends the SGR parameters (no ESC [ and no m) that select a colour
// code from TerminalColour as foreground or background.
void AppendColourParameters(std::string& out, uint32_t code, bool background, ColourDepth depth);

}  // namespace pc
