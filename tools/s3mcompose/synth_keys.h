// The instrument keys that set synthesis parameters, with their ranges.
#pragma once

#include <string>

#include "song.h"

namespace s3mcompose {

// False with a message when the key is unknown or the value out of range.
bool SetSynthValue(SynthParams& synth, const std::string& key, const std::string& value,
                   std::string& problem);

}  // namespace s3mcompose
