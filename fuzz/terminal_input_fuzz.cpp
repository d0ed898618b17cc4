// The terminal presenter's input decoder on any byte stream, arriving in
// pieces at any times.
#include <cstdint>
#include <string_view>

#include "platform/terminal/term_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::InputDecoder decoder;
    int64_t now = 0;
    std::size_t at = 0;
    // Each piece: a length byte, a time step byte, then that many bytes.
    while (at + 2 <= size) {
        const std::size_t length = data[at];
        now += static_cast<int64_t>(data[at + 1]) * 1'000'000;
        at += 2;
        const std::size_t take = std::min(length, size - at);
        platform::DecodeInput(decoder, std::string_view(reinterpret_cast<const char*>(data) + at, take), now);
        at += take;
        if (decoder.pending.size() > 64) __builtin_trap();  // nothing is held without end
    }
    const int64_t deadline = platform::InputDeadlineNs(decoder);
    if (deadline) platform::DecodeInput(decoder, {}, deadline);
    if (!decoder.pending.empty()) __builtin_trap();  // everything resolves after the timeout
    return 0;
}
