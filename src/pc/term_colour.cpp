/*
 * Turns 24-bit colours into the codes a terminal is told, and those codes into SGR parameters. The
 * depth, taken from the option or the environment, decides what a code is: the colour itself, an
 * index into 256 or an index into 16. Both kinds of index come from a search for the smallest
 * Distance, while legibility is judged separately, by luminance contrast. A code has meaning only
 * with its depth, so the mapping and the writing must be given the same one.
 */
#include "pc/term_colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "pc/vga_tables.h"

namespace pc {
namespace {

constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};

int Red(uint32_t rgb) {
    return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(uint32_t rgb) {
    return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(uint32_t rgb) {
    return static_cast<int>(rgb & 0xFF);
}

// Squared distance weighted for the eye ("redmean"), good enough to tell
// which of a few colours a DAC entry looks most like.
long Distance(uint32_t a, uint32_t b) {
    const long meanRed = (Red(a) + Red(b)) / 2;
    const long dr = Red(a) - Red(b), dg = Green(a) - Green(b), db = Blue(a) - Blue(b);
    // Red's weight rises from 2 to almost 3 with the mean red while blue's falls the other way.
    // The products are never negative, so the shifts only divide by 256.
    return (((512 + meanRed) * dr * dr) >> 8) + 4 * dg * dg + (((767 - meanRed) * db * db) >> 8);
}

// Returns the index, not the level. A tie keeps the lower one: 115 is 20 away from both 95 and 135
// and gives 1.
int NearestCubeLevel(int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(CUBE_LEVELS[i] - v) < std::abs(CUBE_LEVELS[best] - v)) best = i;
    return best;
}

uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

// sRGB component to linear light, for the relative luminance.
double Linear(int component) {
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb) {
    return 0.2126 * Linear(Red(rgb)) + 0.7152 * Linear(Green(rgb)) + 0.0722 * Linear(Blue(rgb));
}

double LuminanceContrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool Contains(const char* text, std::string_view word) {
    return text && std::string_view(text).find(word) != std::string_view::npos;
}

}  // namespace

// The option wins, but a value other than these three falls through to the environment. COLORTERM
// must match exactly, while TERM only has to contain the word, as xterm-256color does; either may
// be null.
ColourDepth ChooseColourDepth(const std::string& option, const char* colorterm, const char* term) {
    if (option == "24bit") return ColourDepth::TRUE_COLOUR;
    if (option == "256") return ColourDepth::PALETTE_256;
    if (option == "16") return ColourDepth::PALETTE_16;
    if (colorterm && (std::string_view(colorterm) == "truecolor" || std::string_view(colorterm) == "24bit"))
        return ColourDepth::TRUE_COLOUR;
    if (Contains(term, "256") || Contains(term, "direct")) return ColourDepth::PALETTE_256;
    return ColourDepth::PALETTE_16;
}

const char* ColourDepthName(ColourDepth depth) {
    switch (depth) {
    case ColourDepth::TRUE_COLOUR:
        return "24bit";
    case ColourDepth::PALETTE_256:
        return "256";
    case ColourDepth::PALETTE_16:
        return "16";
    }
    return "";
}

int Nearest256(uint32_t rgb) {
    const int r = NearestCubeLevel(Red(rgb)), g = NearestCubeLevel(Green(rgb)),
              b = NearestCubeLevel(Blue(rgb));
    // 0xAA5500 has its nearest levels at 3, 1 and 0, which gives 16 + 108 + 6 + 0 = 130.
    const int cube = 16 + 36 * r + 6 * g + b;
    const long cubeDistance = Distance(rgb, Rgb(CUBE_LEVELS[r], CUBE_LEVELS[g], CUBE_LEVELS[b]));
    const int mean = (Red(rgb) + Green(rgb) + Blue(rgb)) / 3;
    int step = (mean - 3) / 10;  // greys 232-255 are 8, 18, ..., 238
    // A mean of 243 or more gives step 24 or 25, past the last grey, so it is held at 23.
    step = step < 0 ? 0 : step > 23 ? 23 : step;
    int bestGrey = step;
    // The mean weighs the components equally and Distance does not, so a neighbouring grey can be
    // the closer one.
    for (int s : {step - 1, step + 1})
        if (s >= 0 && s <= 23 &&
            Distance(rgb, Rgb(8 + 10 * s, 8 + 10 * s, 8 + 10 * s)) <
                Distance(rgb, Rgb(8 + 10 * bestGrey, 8 + 10 * bestGrey, 8 + 10 * bestGrey)))
            bestGrey = s;
    const int g8 = 8 + 10 * bestGrey;
    // A tie goes to the cube. 0xAAAAAA is 5 off cube level 175 but 2 off grey 168 (step 16), so it
    // becomes 248.
    return Distance(rgb, Rgb(g8, g8, g8)) < cubeDistance ? 232 + bestGrey : cube;
}

int Nearest16(uint32_t rgb, const AnsiPalette& palette) {
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (Distance(rgb, palette[i]) < Distance(rgb, palette[best])) best = i;
    return best;
}

double ContrastRatio(uint32_t a, uint32_t b) {
    return LuminanceContrast(Luminance(a), Luminance(b));
}

uint32_t TerminalColour(uint32_t rgb, const TermColours& colours) {
    switch (colours.depth) {
    case ColourDepth::TRUE_COLOUR:
        return rgb & 0xFFFFFF;
    case ColourDepth::PALETTE_256:
        return static_cast<uint32_t>(Nearest256(rgb));
    case ColourDepth::PALETTE_16:
        return static_cast<uint32_t>(Nearest16(rgb, colours.palette));
    }
    return 0;
}

std::array<uint32_t, 2> SideBySideColours(uint32_t first, uint32_t second, const TermColours& colours) {
    std::array<uint32_t, 2> codes = {TerminalColour(first, colours), TerminalColour(second, colours)};
    // Past this point the codes are palette indices below 16, which the lookups in legible rely
    // on; a 24-bit code would run off the arrays.
    if (colours.depth != ColourDepth::PALETTE_16 || ContrastRatio(first, second) < LEGIBLE_CONTRAST)
        return codes;
    const AnsiPalette& p = colours.palette;
    // Each colour's luminance once: the search below compares every pair.
    std::array<double, 16> told{}, xterm{};
    for (int i = 0; i < 16; ++i) {
        told[i] = Luminance(p[i]);
        xterm[i] = Luminance(XTERM_ANSI_PALETTE[i]);
    }
    // VGA grey AAAAAA beside white has a contrast of about 2.3, but xterm's E5E5E5 beside white
    // only about 1.3, so with an untold palette the pair 7 and 15 is refused.
    const auto legible = [&](uint32_t i, uint32_t j) {
        return LuminanceContrast(told[i], told[j]) >= LEGIBLE_CONTRAST &&
               (colours.paletteTold || LuminanceContrast(xterm[i], xterm[j]) >= LEGIBLE_CONTRAST);
    };
    if (legible(codes[0], codes[1])) return codes;
    // Negative means no legible pair found yet. If the palette has none, the nearest codes from
    // above are returned unchanged.
    long best = -1;
    for (uint32_t i = 0; i < 16; ++i)
        for (uint32_t j = 0; j < 16; ++j) {
            if (!legible(i, j)) continue;
            const long distance = Distance(first, p[i]) + Distance(second, p[j]);
            if (best < 0 || distance < best) {
                best = distance;
                codes = {i, j};
            }
        }
    return codes;
}

void AppendColourParameters(std::string& out, uint32_t code, bool background, ColourDepth depth) {
    switch (depth) {
    case ColourDepth::TRUE_COLOUR:
        out += background ? "48;2;" : "38;2;";
        out +=
            std::to_string(Red(code)) + ';' + std::to_string(Green(code)) + ';' + std::to_string(Blue(code));
        return;
    case ColourDepth::PALETTE_256:
        out += background ? "48;5;" : "38;5;";
        out += std::to_string(code);
        return;
    case ColourDepth::PALETTE_16: {
        // Colours 0-7 use 30-37 or 40-47, the bright ones 90-97 or 100-107: code 12 as background
        // is 40 + 60 + 4 = 104.
        const int base = (background ? 40 : 30) + (code >= 8 ? 60 : 0);
        out += std::to_string(base + static_cast<int>(code & 7));
        return;
    }
    }
}

}  // namespace pc
