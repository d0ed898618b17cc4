// The DAC palette: entry writes, the saved copy, whole-screen fades and the
// glows of single entries (the menus' two colours).
#pragma once

#include <array>
#include <cstdint>

namespace display {

constexpr uint8_t FULL_LEVEL = 63;

struct DacColour {
    uint8_t red = 0, green = 0, blue = 0;
};

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
DacColour GetDacEntry(uint8_t index);

// The captured copy that fades scale: 256 x (r, g, b).
const std::array<uint8_t, 768>& SavedPalette();

void SavePalette();
void SetPaletteLevel(uint8_t level);
void FadeOut(uint16_t delayMs);
void FadeIn(uint16_t delayMs);
void GlowDown(uint8_t entry, uint16_t delayMs);
void GlowUp(uint8_t entry, uint16_t delayMs);

}  // namespace display
