/*
 * Writes timestamped event lines, gathering palette writes to consecutive entries into one line.
 * TraceDac only extends the pending run in memory; a break in the entries, another event or
 * CloseTrace writes it out. Write failures are remembered along the way and reported by
 * CloseTrace. Without an open file the calls do nothing.
 */
#include "pc/trace.h"

#include <cerrno>

#include "pc/file_io.h"

namespace pc {
namespace {

// The first failure's reason is kept: a full disk says so, not "I/O error".
void Check(Trace& trace, int written) {
    if (written < 0 && !trace.out.error) trace.out.error = errno ? errno : EIO;
}

// A negative runFirst means no run is pending, so calling this twice is harmless.
void FlushDacRun(Trace& trace) {
    if (trace.runFirst < 0) return;
    Check(trace, std::fprintf(trace.out.file, "%lld dac %d %s\n", static_cast<long long>(trace.runMs),
                              trace.runFirst, trace.runHex.c_str()));
    trace.runFirst = -1;
    trace.runHex.clear();
}

}  // namespace

bool OpenTrace(Trace& trace, const std::string& path) {
    trace.path = path;
    return OpenOutput(trace.out, path);
}

void TraceLine(Trace& trace, int64_t ms, const std::string& text) {
    if (!trace.out.file) return;
    // The pending run happened earlier, so it must go out first to keep the lines in order.
    FlushDacRun(trace);
    Check(trace, std::fprintf(trace.out.file, "%lld %s\n", static_cast<long long>(ms), text.c_str()));
}

void TraceDac(Trace& trace, const Clock& clock, int entry, const uint8_t* rgb) {
    if (!trace.out.file) return;
    // Entries 5, 6, 7 share one line of 18 hex digits; a following write to entry 9, or to 7
    // again, starts a new one.
    if (trace.runFirst >= 0 && entry != trace.runNext) FlushDacRun(trace);
    if (trace.runFirst < 0) {
        // The line carries the time of the run's first write, even if later ones came after the
        // clock moved.
        trace.runFirst = entry;
        trace.runMs = ClockMs(clock);
    }
    // By hand: a formatted print per entry was most of a fade step's cost.
    static constexpr char DIGITS[] = "0123456789abcdef";
    for (int i = 0; i < 3; ++i) {
        trace.runHex += DIGITS[rgb[i] >> 4];
        trace.runHex += DIGITS[rgb[i] & 0x0F];
    }
    trace.runNext = entry + 1;
}

bool CloseTrace(Trace& trace, std::string& error) {
    if (!trace.out.file) return true;
    FlushDacRun(trace);
    // Catches a stream error that no fprintf result showed, before the file is finished.
    if (std::ferror(trace.out.file) && !trace.out.error) trace.out.error = EIO;
    if (FinishOutput(trace.out)) return true;
    error = OutputFailure(trace.out);
    return false;
}

}  // namespace pc
