// The emulated VGA in its 80 x 25 colour text mode: plain state, and the
// port and BIOS operations that change it. Rendering is a pure function of
// this state (host/render.h).
#pragma once

#include <array>
#include <cstdint>

#include "pc/vga_tables.h"

namespace pc {

constexpr uint16_t PORT_MISC_OUTPUT = 0x3C2;
constexpr uint16_t PORT_SEQUENCER_INDEX = 0x3C4;
constexpr uint16_t PORT_SEQUENCER_DATA = 0x3C5;
constexpr uint16_t PORT_DAC_READ_INDEX = 0x3C7;
constexpr uint16_t PORT_DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t PORT_DAC_DATA = 0x3C9;
constexpr uint16_t PORT_MISC_OUTPUT_READ = 0x3CC;

constexpr uint8_t SEQUENCER_CLOCKING_MODE = 1;
constexpr uint8_t CLOCKING_EIGHT_DOTS = 0x01;
constexpr uint8_t MODE3_CLOCKING_MODE = 0x00;  // 9-dot cells
constexpr uint8_t MODE3_MISC_OUTPUT = 0x67;    // 28 MHz dot clock, 720 pixels

struct TextDevice {
    std::array<uint8_t, SCREEN_BYTES> cells{};
    std::array<uint8_t, DAC_BYTES> dac{};
    std::array<uint8_t, FONT_BYTES> font{};
    int cellWidth = 9;
    int cursorColumn = 1;  // 1-based
    int cursorRow = 1;
    std::array<uint8_t, 5> sequencer{};
    uint8_t sequencerIndex = 0;
    uint8_t miscOutput = MODE3_MISC_OUTPUT;
    // DAC port state: index and which of r, g, b comes next.
    uint8_t dacWriteIndex = 0;
    uint8_t dacWriteComponent = 0;
    std::array<uint8_t, 3> dacLatch{};
    uint8_t dacReadIndex = 0;
    uint8_t dacReadComponent = 0;
};

// Events the device reports to whoever watches it (the trace).
struct DeviceEvents {
    void (*dacWritten)(int entry) = nullptr;  // an entry's blue arrived
    void (*cellWidthChanged)(int cellWidth) = nullptr;
};

// Mode 3 as a text-mode set leaves it: blank screen in attribute 0x07,
// default font and DAC, 9-dot cells, cursor at the home position.
void SetTextMode(TextDevice& device);

void WritePort(TextDevice& device, uint16_t port, uint8_t value, const DeviceEvents& events);
uint8_t ReadPort(TextDevice& device, uint16_t port);

// The video BIOS's user-font load: count glyphs of bytesPerGlyph lines from
// first on; only block 0 and 16-line glyphs are shown by this adapter.
void LoadUserFont(TextDevice& device, const uint8_t* table, int bytesPerGlyph, int count, int first);

}  // namespace pc
