// Reads a song source (see content/music/README.md for the format) into a
// Song, checking every value against what an S3M file can hold.
#pragma once

#include <string>

#include "song.h"

namespace s3mcompose {

// False with "FILE:LINE: message" in error when the source breaks a rule.
bool ParseSong(const std::string& text, const std::string& fileName, Song& song, std::string& error);

}  // namespace s3mcompose
