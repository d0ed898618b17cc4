// Reading the WAV files the --audio recording writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace testing_support {

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::string data;  // the PCM bytes
    std::size_t Frames() const { return data.size() / static_cast<std::size_t>(channels * bits / 8); }
    // True when no sample of frames [first, last) differs from silence.
    bool Silent(std::size_t first, std::size_t last) const {
        const std::size_t frameBytes = static_cast<std::size_t>(channels * bits / 8);
        const char silence = bits == 8 ? static_cast<char>(0x80) : 0;
        last = std::min(last, Frames());
        return std::all_of(data.begin() + static_cast<std::ptrdiff_t>(first * frameBytes),
                           data.begin() + static_cast<std::ptrdiff_t>(last * frameBytes),
                           [&](char c) { return c == silence; });
    }
};

// The WAV at path; a Wav with no channels when it is not one. Checks the
// header's sizes against the file.
Wav ReadWav(const std::string& path);

}  // namespace testing_support
