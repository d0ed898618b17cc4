#include "display/palette.h"

#include "display/console.h"
#include "pc/host.h"

namespace display {
namespace {

constexpr uint16_t PORT_DAC_READ_INDEX = 0x3C7;
constexpr uint16_t PORT_DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t PORT_DAC_DATA = 0x3C9;

std::array<uint8_t, 768> savedPalette{};

struct GreyRange {
    uint8_t lit;
    uint8_t dimmed;
};

// Entry 1 (a whole menu list) glows between 42 and 1, so that the list can
// go practically black; every other entry between 63 and 42.
constexpr uint8_t DEEP_GLOW_ENTRY = 1;

GreyRange GlowRange(uint8_t entry) {
    return entry == DEEP_GLOW_ENTRY ? GreyRange{42, 1} : GreyRange{63, 42};
}

}  // namespace

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    pc::WritePort(PORT_DAC_WRITE_INDEX, index);
    pc::WritePort(PORT_DAC_DATA, red);
    pc::WritePort(PORT_DAC_DATA, green);
    pc::WritePort(PORT_DAC_DATA, blue);
}

DacColour GetDacEntry(uint8_t index) {
    pc::WritePort(PORT_DAC_READ_INDEX, index);
    DacColour colour;
    colour.red = pc::ReadPort(PORT_DAC_DATA);
    colour.green = pc::ReadPort(PORT_DAC_DATA);
    colour.blue = pc::ReadPort(PORT_DAC_DATA);
    return colour;
}

const std::array<uint8_t, 768>& SavedPalette() {
    return savedPalette;
}

void SavePalette() {
    for (int i = 0; i < 256; ++i) {
        const DacColour c = GetDacEntry(static_cast<uint8_t>(i));
        savedPalette[i * 3] = c.red;
        savedPalette[i * 3 + 1] = c.green;
        savedPalette[i * 3 + 2] = c.blue;
    }
}

void SetPaletteLevel(uint8_t level) {
    for (int i = 0; i < 256; ++i) {
        const auto scale = [level](uint8_t saved) { return static_cast<uint8_t>(level * saved / 63); };
        SetDacEntry(static_cast<uint8_t>(i), scale(savedPalette[i * 3]), scale(savedPalette[i * 3 + 1]),
                    scale(savedPalette[i * 3 + 2]));
    }
}

void FadeOut(uint16_t delayMs) {
    for (int level = FULL_LEVEL; level >= 0; --level) {
        SetPaletteLevel(static_cast<uint8_t>(level));
        WaitMilliseconds(delayMs);
    }
}

void FadeIn(uint16_t delayMs) {
    for (int level = 0; level <= FULL_LEVEL; ++level) {
        SetPaletteLevel(static_cast<uint8_t>(level));
        WaitMilliseconds(delayMs);
    }
}

void GlowDown(uint8_t entry, uint16_t delayMs) {
    const GreyRange range = GlowRange(entry);
    for (int grey = range.lit; grey >= range.dimmed; --grey) {
        WaitMilliseconds(delayMs);
        SetDacEntry(entry, static_cast<uint8_t>(grey), static_cast<uint8_t>(grey),
                    static_cast<uint8_t>(grey));
    }
}

void GlowUp(uint8_t entry, uint16_t delayMs) {
    const GreyRange range = GlowRange(entry);
    for (int grey = range.dimmed; grey <= range.lit; ++grey) {
        WaitMilliseconds(delayMs);
        SetDacEntry(entry, static_cast<uint8_t>(grey), static_cast<uint8_t>(grey),
                    static_cast<uint8_t>(grey));
    }
}

}  // namespace display
