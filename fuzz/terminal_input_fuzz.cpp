// The terminal presenter's input decoder and the parser of the terminal's
// replies on any byte stream, arriving in pieces at any times.
#include <cstdint>
#include <string_view>

#include "platform/terminal/term_input.h"
#include "platform/terminal/term_query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::InputDecoder decoder;
    platform::TermAnswers answers;
    int64_t now = 0;
    std::size_t at = 0;
    auto take = [&](const std::vector<platform::TermEvent>& events) {
        for (const platform::TermEvent& event : events)
            if (event.kind == platform::TermEvent::Kind::REPLY) platform::TakeReply(answers, event.reply);
    };
    // Each piece: a length byte, a time step byte, then that many bytes.
    while (at + 2 <= size) {
        const std::size_t length = data[at];
        now += static_cast<int64_t>(data[at + 1]) * 1'000'000;
        at += 2;
        const std::size_t piece = std::min(length, size - at);
        take(platform::DecodeInput(decoder, std::string_view(reinterpret_cast<const char*>(data) + at, piece),
                                   now));
        at += piece;
        if (decoder.pending.size() > platform::LONGEST_HELD_BYTES)
            __builtin_trap();  // nothing is held without end
    }
    const int64_t deadline = platform::InputDeadlineNs(decoder);
    if (deadline) take(platform::DecodeInput(decoder, {}, deadline));
    if (!decoder.pending.empty()) __builtin_trap();  // everything resolves after the timeout
    for (const auto& colour : answers.palette)
        if (colour && *colour > 0xFFFFFF) __builtin_trap();
    const pc::TermColours colours = platform::ChooseTermColours(answers, "", nullptr, "xterm");
    for (uint32_t c : colours.palette)
        if (c > 0xFFFFFF) __builtin_trap();
    return 0;
}
