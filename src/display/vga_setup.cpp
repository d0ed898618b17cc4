#include "display/vga_setup.h"

#include "assets/glyphs.h"
#include "pc/host.h"

namespace display {
namespace {

constexpr uint16_t PORT_MISC_OUTPUT = 0x3C2;
constexpr uint16_t PORT_SEQUENCER_INDEX = 0x3C4;
constexpr uint16_t PORT_SEQUENCER_DATA = 0x3C5;
constexpr uint8_t CLOCKING_MODE = 1;
constexpr uint8_t EIGHT_DOT_CLOCK = 0x01;
// Colour I/O, RAM on, 25 MHz dot clock, 400 lines: 640 pixels a line.
constexpr uint8_t MISC_640_BY_400 = 0x63;

}  // namespace

void LoadGaugeGlyphs() {
    pc::LoadUserFont(assets::GaugeGlyphs, assets::GAUGE_GLYPH_HEIGHT, 0, assets::GAUGE_GLYPH_COUNT,
                     GLYPH_BAR);
}

void SetEightDotCells() {
    pc::WritePort(PORT_SEQUENCER_INDEX, CLOCKING_MODE);
    uint8_t clocking = pc::ReadPort(PORT_SEQUENCER_DATA);
    clocking |= EIGHT_DOT_CLOCK;
    pc::WritePort(PORT_SEQUENCER_INDEX, CLOCKING_MODE);
    pc::WritePort(PORT_SEQUENCER_DATA, clocking);
    pc::WritePort(PORT_MISC_OUTPUT, MISC_640_BY_400);
}

}  // namespace display
