#include "pc/vga_tables.h"

namespace pc {
namespace {

// EGA colour i: bits 2,1,0 are red, green, blue at 2/3; bits 5,4,3 add 1/3.
constexpr std::array<uint8_t, DAC_BYTES> BuildDefaultDac() {
    std::array<uint8_t, DAC_BYTES> dac{};
    for (int i = 0; i < 64; ++i) {
        const int red = ((i >> 2) & 1) * 42 + ((i >> 5) & 1) * 21;
        const int green = ((i >> 1) & 1) * 42 + ((i >> 4) & 1) * 21;
        const int blue = (i & 1) * 42 + ((i >> 3) & 1) * 21;
        dac[i * 3] = static_cast<uint8_t>(red);
        dac[i * 3 + 1] = static_cast<uint8_t>(green);
        dac[i * 3 + 2] = static_cast<uint8_t>(blue);
    }
    return dac;
}

}  // namespace

const std::array<uint8_t, DAC_BYTES> VGA_DEFAULT_DAC = BuildDefaultDac();

}  // namespace pc
