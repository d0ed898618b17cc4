// Lays out a Scream Tracker 3.20 module: the header with its channel
// settings and pan table, the order list, the parapointers (offsets in
// 16-byte paragraphs), the sample headers, the packed patterns and the
// unsigned 8-bit sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song.h"
#include "synth.h"

namespace s3mcompose {

constexpr std::uint16_t TRACKER_VERSION = 0x1320;  // Scream Tracker 3.20

// False with a message when the song does not fit the format.
bool WriteS3m(const Song& song, const std::vector<SampleData>& samples, std::vector<std::uint8_t>& file,
              std::string& problem);

// One pattern's rows in the format's packed form, without the length word.
std::vector<std::uint8_t> PackPattern(const Pattern& pattern);

}  // namespace s3mcompose
