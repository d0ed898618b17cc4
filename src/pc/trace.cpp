#include "pc/trace.h"

#include "pc/file_io.h"

namespace pc {
namespace {

void FlushDacRun(Trace& trace) {
    if (trace.runFirst < 0) return;
    std::fprintf(trace.file, "%lld dac %d %s\n", static_cast<long long>(trace.runMs), trace.runFirst,
                 trace.runHex.c_str());
    trace.runFirst = -1;
    trace.runHex.clear();
}

}  // namespace

bool OpenTrace(Trace& trace, const std::string& path) {
    trace.path = path;
    trace.file = std::fopen(StagingPath(path).c_str(), "w");
    return trace.file != nullptr;
}

void TraceLine(Trace& trace, int64_t ms, const std::string& text) {
    if (!trace.file) return;
    FlushDacRun(trace);
    std::fprintf(trace.file, "%lld %s\n", static_cast<long long>(ms), text.c_str());
}

void TraceDac(Trace& trace, int64_t ms, int entry, const uint8_t* rgb) {
    if (!trace.file) return;
    if (trace.runFirst >= 0 && entry != trace.runNext) FlushDacRun(trace);
    if (trace.runFirst < 0) {
        trace.runFirst = entry;
        trace.runMs = ms;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    trace.runHex += hex;
    trace.runNext = entry + 1;
}

void CloseTrace(Trace& trace) {
    if (!trace.file) return;
    FlushDacRun(trace);
    const bool ok = std::fclose(trace.file) == 0;
    trace.file = nullptr;
    const std::string staging = StagingPath(trace.path);
    if (ok)
        CommitStaged(staging, trace.path);
    else
        DiscardStaged(staging, trace.path);
}

}  // namespace pc
