// The --trace file: one line per event, the clock's milliseconds first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

struct Trace {
    std::FILE* file = nullptr;
    std::string path;
    // A run of DAC writes to consecutive entries, written as one line.
    int runFirst = -1;
    int runNext = -1;
    int64_t runMs = 0;
    std::string runHex;
};

// Opens path's temporary file; false when it cannot be written.
bool OpenTrace(Trace& trace, const std::string& path);

// One event line: "T text".
void TraceLine(Trace& trace, int64_t ms, const std::string& text);

// One DAC entry written (r, g, b 0-63).
void TraceDac(Trace& trace, int64_t ms, int entry, const uint8_t* rgb);

// Flushes and moves the file into place.
void CloseTrace(Trace& trace);

}  // namespace pc
