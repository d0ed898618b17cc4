// The --trace file: one line per event, the clock's milliseconds first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "pc/clock.h"
#include "pc/file_io.h"

namespace pc {

struct Trace {
    OutputFile out;
    std::string path;
    // A run of DAC writes to consecutive entries, written as one line.
    int runFirst = -1;
    int runNext = -1;
    int64_t runMs = 0;
    std::string runHex;
};

// Opens the trace for writing; false when it cannot be.
bool OpenTrace(Trace& trace, const std::string& path);

// One event line: "T text".
void TraceLine(Trace& trace, int64_t ms, const std::string& text);

// One DAC entry written (r, g, b 0-63). The clock is read only where a run
// starts: a fade writes 256 entries a step, and in a browser each reading
// is a call out of the wasm.
void TraceDac(Trace& trace, const Clock& clock, int entry, const uint8_t* rgb);

// Flushes and moves the file into place; false with a one-line reason
// when it could not be written whole.
bool CloseTrace(Trace& trace, std::string& error);

}  // namespace pc
