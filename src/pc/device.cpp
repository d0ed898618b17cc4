#include "pc/device.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

int CellWidthOf(const TextDevice& device) {
    return (device.sequencer[SEQUENCER_CLOCKING_MODE] & CLOCKING_EIGHT_DOTS) ? 8 : 9;
}

void UpdateCellWidth(TextDevice& device, const DeviceEvents& events) {
    const int width = CellWidthOf(device);
    if (width == device.cellWidth) return;
    device.cellWidth = width;
    if (events.cellWidthChanged) events.cellWidthChanged(width);
}

void WriteDacData(TextDevice& device, uint8_t value, const DeviceEvents& events) {
    device.dacLatch[device.dacWriteComponent] = value & 0x3F;
    if (++device.dacWriteComponent < 3) return;
    const int entry = device.dacWriteIndex;
    std::memcpy(&device.dac[entry * 3], device.dacLatch.data(), 3);
    device.dacWriteComponent = 0;
    ++device.dacWriteIndex;  // wraps at 256, as the hardware does
    if (events.dacWritten) events.dacWritten(entry);
}

}  // namespace

void SetTextMode(TextDevice& device) {
    for (int i = 0; i < SCREEN_BYTES; i += 2) {
        device.cells[i] = ' ';
        device.cells[i + 1] = 0x07;
    }
    device.dac = VGA_DEFAULT_DAC;
    std::memcpy(device.font.data(), DEFAULT_FONT, FONT_BYTES);
    device.sequencer = {0x03, MODE3_CLOCKING_MODE, 0x03, 0x00, 0x02};
    device.sequencerIndex = 0;
    device.miscOutput = MODE3_MISC_OUTPUT;
    device.cellWidth = 9;
    device.cursorColumn = 1;
    device.cursorRow = 1;
    device.dacWriteIndex = 0;
    device.dacWriteComponent = 0;
    device.dacReadIndex = 0;
    device.dacReadComponent = 0;
}

void WritePort(TextDevice& device, uint16_t port, uint8_t value, const DeviceEvents& events) {
    switch (port) {
    case PORT_MISC_OUTPUT:
        device.miscOutput = value;
        break;
    case PORT_SEQUENCER_INDEX:
        device.sequencerIndex = value;
        break;
    case PORT_SEQUENCER_DATA:
        if (device.sequencerIndex < device.sequencer.size()) {
            device.sequencer[device.sequencerIndex] = value;
            UpdateCellWidth(device, events);
        }
        break;
    case PORT_DAC_WRITE_INDEX:
        device.dacWriteIndex = value;
        device.dacWriteComponent = 0;
        break;
    case PORT_DAC_READ_INDEX:
        device.dacReadIndex = value;
        device.dacReadComponent = 0;
        break;
    case PORT_DAC_DATA:
        WriteDacData(device, value, events);
        break;
    default:
        break;
    }
}

uint8_t ReadPort(TextDevice& device, uint16_t port) {
    switch (port) {
    case PORT_SEQUENCER_DATA:
        return device.sequencerIndex < device.sequencer.size() ? device.sequencer[device.sequencerIndex]
                                                               : 0xFF;
    case PORT_SEQUENCER_INDEX:
        return device.sequencerIndex;
    case PORT_MISC_OUTPUT_READ:
        return device.miscOutput;
    case PORT_DAC_DATA: {
        const uint8_t value = device.dac[device.dacReadIndex * 3 + device.dacReadComponent];
        if (++device.dacReadComponent == 3) {
            device.dacReadComponent = 0;
            ++device.dacReadIndex;
        }
        return value;
    }
    default:
        return 0xFF;
    }
}

void LoadUserFont(TextDevice& device, const uint8_t* table, int bytesPerGlyph, int count, int first) {
    for (int i = 0; i < count && first + i < GLYPH_COUNT; ++i) {
        uint8_t* glyph = device.font.data() + (first + i) * GLYPH_HEIGHT;
        std::memset(glyph, 0, GLYPH_HEIGHT);
        std::memcpy(glyph, table + i * bytesPerGlyph, std::min(bytesPerGlyph, GLYPH_HEIGHT));
    }
}

}  // namespace pc
