// Fixed tables of the VGA's 80 x 25 colour text mode.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;
constexpr int ROW_BYTES = SCREEN_COLUMNS * 2;
constexpr int SCREEN_BYTES = SCREEN_ROWS * ROW_BYTES;
constexpr int GLYPH_COUNT = 256;
constexpr int GLYPH_HEIGHT = 16;
constexpr int FONT_BYTES = GLYPH_COUNT * GLYPH_HEIGHT;
constexpr int DAC_ENTRIES = 256;
constexpr int DAC_BYTES = DAC_ENTRIES * 3;
constexpr int FRAME_HEIGHT = SCREEN_ROWS * GLYPH_HEIGHT;  // 400 scan lines

// The DAC after a text-mode set: entries 0-63 the EGA-compatible colours
// (each of r, g, b at 0, 21, 42 or 63), the rest black.
extern const std::array<uint8_t, DAC_BYTES> VGA_DEFAULT_DAC;

// The console-data VGA font in code page 437 order, built in at compile time.
extern const uint8_t DEFAULT_FONT[FONT_BYTES];

// The attribute controller's text-mode mapping: text colour -> DAC entry.
constexpr uint8_t TEXT_COLOUR_TO_DAC[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// A 6-bit DAC component as 8 bits, rounded: v * 255 / 63.
constexpr uint8_t Expand6To8(uint8_t v) {
    return static_cast<uint8_t>((v * 255 + 31) / 63);
}

// A DAC entry's colour as 0x00RRGGBB.
constexpr uint32_t DacColour(const uint8_t* dac, int entry) {
    const uint8_t* e = dac + entry * 3;
    return static_cast<uint32_t>(Expand6To8(e[0])) << 16 | static_cast<uint32_t>(Expand6To8(e[1])) << 8 |
           Expand6To8(e[2]);
}

// The 16 text colours as 0x00RRGGBB, through the attribute mapping.
constexpr std::array<uint32_t, 16> TextColours(const uint8_t* dac) {
    std::array<uint32_t, 16> colours{};
    for (int c = 0; c < 16; ++c) colours[c] = DacColour(dac, TEXT_COLOUR_TO_DAC[c]);
    return colours;
}

}  // namespace pc
