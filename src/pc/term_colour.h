// Colours for a terminal: the adapter's 6-bit DAC colours as 24-bit, the
// nearest of xterm's 256 or the nearest of the 16 ANSI colours.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

enum class ColourDepth { TRUE_COLOUR, PALETTE_256, PALETTE_16 };

// The --colors value when given ("24bit", "256", "16"), else what the
// terminal says: COLORTERM truecolor or 24bit, a TERM naming 256 colours.
ColourDepth ChooseColourDepth(const std::string& option, const char* colorterm, const char* term);

// A colour as the terminal will be told it: 0xRRGGBB for 24-bit, else the
// palette index. Equal codes look equal, so only a changed code is sent.
uint32_t TerminalColour(uint32_t rgb, ColourDepth depth);

// The 256-colour index nearest to rgb among the colour cube and the greys.
int Nearest256(uint32_t rgb);

// The ANSI colour 0-15 nearest to rgb (red, green, yellow... in ANSI order).
int Nearest16(uint32_t rgb);

// Appends the SGR parameters (no ESC [ and no m) that select a colour
// code from TerminalColour as foreground or background.
void AppendColourParameters(std::string& out, uint32_t code, bool background, ColourDepth depth);

}  // namespace pc
