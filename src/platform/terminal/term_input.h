// Terminal input bytes as PC keys, wheel notches and the terminal's replies
// to queries: a pure decoder, so that it can be tested with tables and
// fuzzed. Escape sequences that arrive in pieces are held until they
// complete or until the escape timeout passes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keys.h"

namespace platform {

// An Esc with nothing after it for this long is the Esc key itself.
constexpr int64_t ESCAPE_TIMEOUT_NS = 25'000'000;

// No sequence is held longer than this (a reply string); past it the bytes
// are junk.
constexpr std::size_t LONGEST_HELD_BYTES = 256;

struct InputDecoder {
    std::string pending;         // bytes of an incomplete sequence
    int64_t pendingSinceNs = 0;  // when its first byte arrived
};

// What the terminal reported: a key, one notch of the mouse wheel (from
// SGR mouse reports; every other mouse report is swallowed), or a reply to
// a query: a device control string (ESC P), an operating system command
// (ESC ]) or the primary device attributes (ESC [ ? ... c).
struct TermEvent {
    enum class Kind { KEY, WHEEL_UP, WHEEL_DOWN, REPLY };
    Kind kind = Kind::KEY;
    pc::KeyEvent key;   // for KEY
    std::string reply;  // for REPLY: the whole sequence
};

// Takes the bytes that arrived at nowNs (possibly none) and returns the
// events that are complete now, in order. A held sequence older than the
// timeout is resolved: a lone Esc becomes the Esc key.
std::vector<TermEvent> DecodeInput(InputDecoder& decoder, std::string_view bytes, int64_t nowNs);

// When DecodeInput must be called again to resolve held bytes; 0 if none.
int64_t InputDeadlineNs(const InputDecoder& decoder);

}  // namespace platform
