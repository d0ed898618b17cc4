// Small valid modules built in memory for the sound kit's tests: one
// looping square-wave sample sounding from the first row on.
#pragma once

#include <string>

namespace testing_support {

// A Scream Tracker 3 module: one pattern, one order, one instrument.
std::string TinyS3m();

// A ProTracker-style module with this tag at 1080 and this many channels.
std::string TinyMod(const std::string& tag = "M.K.", int channels = 4);

}  // namespace testing_support
