#include "support/tiny_modules.h"

#include <cstdint>

namespace testing_support {
namespace {

constexpr int SAMPLE_BYTES = 64;

void Put16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

void Put32(std::string& s, std::size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

void PutBig16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v >> 8 & 0xFF);
    s[at + 1] = static_cast<char>(v & 0xFF);
}

void PadTo16(std::string& s) {
    while (s.size() % 16) s += '\0';
}

}  // namespace

std::string TinyS3m() {
    std::string m(0x60, '\0');
    m.replace(0, 9, "tiny tune");
    m[0x1C] = 0x1A;
    m[0x1D] = 16;       // ST3 module
    Put16(m, 0x20, 2);  // orders (even, the last one the end mark)
    Put16(m, 0x22, 1);  // instruments
    Put16(m, 0x24, 1);  // patterns
    Put16(m, 0x28, 0x1320);
    Put16(m, 0x2A, 2);  // unsigned samples
    m.replace(0x2C, 4, "SCRM");
    m[0x30] = 64;                       // global volume
    m[0x31] = 6;                        // speed
    m[0x32] = 125;                      // tempo
    m[0x33] = static_cast<char>(0xB0);  // stereo, master volume 48
    for (int c = 0; c < 32; ++c) m[0x40 + c] = static_cast<char>(c == 0 ? 0 : c == 1 ? 8 : 0xFF);
    m += std::string{'\0', static_cast<char>(0xFF)};  // orders: pattern 0, end
    const std::size_t insPointer = m.size();
    m += std::string(2, '\0');
    const std::size_t patPointer = m.size();
    m += std::string(2, '\0');
    PadTo16(m);

    const std::size_t ins = m.size();
    Put16(m, insPointer, static_cast<unsigned>(ins / 16));
    m += std::string(0x50, '\0');
    m[ins] = 1;  // a sample
    m.replace(ins + 1, 10, "SQUARE.SMP");
    Put32(m, ins + 0x10, SAMPLE_BYTES);
    Put32(m, ins + 0x14, 0);
    Put32(m, ins + 0x18, SAMPLE_BYTES);
    m[ins + 0x1C] = 64;
    m[ins + 0x1F] = 1;  // loops
    Put32(m, ins + 0x20, 8363);
    m.replace(ins + 0x4C, 4, "SCRS");

    const std::size_t pat = m.size();
    Put16(m, patPointer, static_cast<unsigned>(pat / 16));
    std::string rows = {0x60, 0x40, 1, 64, 0};  // channel 0: C-4, instrument 1, volume 64
    rows += std::string(63, '\0');              // 63 empty rows
    m += std::string(2, '\0');
    Put16(m, pat, static_cast<unsigned>(rows.size() + 2));
    m += rows;
    PadTo16(m);

    const std::size_t sample = m.size();
    m[ins + 0x0D] = static_cast<char>(sample / 16 >> 16);
    Put16(m, ins + 0x0E, static_cast<unsigned>(sample / 16 & 0xFFFF));
    for (int i = 0; i < SAMPLE_BYTES; ++i) m += static_cast<char>(i < SAMPLE_BYTES / 2 ? 0x30 : 0xD0);
    return m;
}

std::string TinyMod(const std::string& tag, int channels) {
    std::string m(1084, '\0');
    m.replace(0, 9, "tiny tune");
    for (int s = 0; s < 31; ++s) PutBig16(m, 20 + s * 30 + 28, 1);  // no loop
    const std::size_t first = 20;
    m.replace(first, 6, "square");
    PutBig16(m, first + 22, SAMPLE_BYTES / 2);
    m[first + 25] = 64;
    PutBig16(m, first + 26, 0);
    PutBig16(m, first + 28, SAMPLE_BYTES / 2);
    m[950] = 1;  // song length
    m[951] = 127;
    m.replace(1080, 4, tag);
    std::string pattern(static_cast<std::size_t>(64 * channels * 4), '\0');
    pattern[0] = static_cast<char>(428 >> 8);  // sample 1, period 428
    pattern[1] = static_cast<char>(428 & 0xFF);
    pattern[2] = 0x10;
    m += pattern;
    for (int i = 0; i < SAMPLE_BYTES; ++i) m += static_cast<char>(i < SAMPLE_BYTES / 2 ? 0x50 : -0x50);
    return m;
}

}  // namespace testing_support
