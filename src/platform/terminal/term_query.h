// Asking the terminal what it can show before the first frame: its
// capabilities (XTGETTCAP RGB and Co), whether it keeps a direct colour
// (DECRQSS of an SGR), the 16 colours it shows (OSC 4), then the primary
// device attributes (DA1), which every terminal answers and which answer
// in order: when that reply comes, whatever did not answer is unknown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/term_colour.h"
#include "platform/terminal/term_input.h"

namespace platform {

// How long a terminal that answers not even DA1 is waited for.
constexpr int64_t QUERY_BOUND_NS = 100'000'000;

// The queries, the sentinel last.
std::string TerminalQueries();

// What the terminal said; nothing for a question it did not answer.
struct TermAnswers {
    bool attributes = false;                          // DA1 came: every other reply is in
    std::optional<bool> rgb;                          // XTGETTCAP RGB: direct colours
    std::optional<int> colours;                       // XTGETTCAP Co: how many palette colours
    std::optional<bool> directSgr;                    // DECRQSS: the direct colour SGR was kept
    std::array<std::optional<uint32_t>, 16> palette;  // OSC 4: 0xRRGGBB
};

// Takes one reply (a REPLY event's sequence) into answers; a reply to no
// question of these is ignored.
void TakeReply(TermAnswers& answers, std::string_view reply);

// The colours to send: --colors first, then the terminal's answers, then
// COLORTERM and TERM as hints; the palette as far as the terminal told it
// (the VGA's for the rest, and for the Linux console, which tells nothing).
pc::TermColours ChooseTermColours(const TermAnswers& answers, const std::string& option,
                                  const char* colorterm, const char* term);

// One line for the trace: what answered.
std::string DescribeAnswers(const TermAnswers& answers);

// Sends the queries and reads the replies until DA1 or the bound; keys
// typed meanwhile are decoded into typed, to be taken afterwards. Ends
// early when stop() says so (a signal to end).
TermAnswers AskTerminal(InputDecoder& decoder, std::vector<TermEvent>& typed, bool (*stop)());

}  // namespace platform
