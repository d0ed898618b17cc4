#include "support/wav_file.h"

#include <gtest/gtest.h>

#include "support/run_glimmox.h"

namespace testing_support {
namespace {

uint32_t Le(const std::string& s, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

Wav ReadWav(const std::string& path) {
    const std::string f = ReadFile(path);
    Wav w;
    if (f.size() < 44 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 8, "WAVEfmt ") != 0 ||
        f.compare(36, 4, "data") != 0)
        return w;
    EXPECT_EQ(Le(f, 4, 4), f.size() - 8);
    EXPECT_EQ(Le(f, 20, 2), 1u);  // PCM
    w.channels = static_cast<int>(Le(f, 22, 2));
    w.rate = static_cast<int>(Le(f, 24, 4));
    w.bits = static_cast<int>(Le(f, 34, 2));
    EXPECT_EQ(Le(f, 40, 4), f.size() - 44);
    w.data = f.substr(44);
    return w;
}

}  // namespace testing_support
