#include "platform/terminal/term_input.h"

#include <optional>

#include "pc/cp437.h"

namespace platform {
using namespace pc;
namespace {

constexpr char ESC = 0x1B;
constexpr std::size_t LONGEST_SEQUENCE = 64;  // no key's sequence is longer: past it, junk

// Complete without an event means the bytes were understood or broken but give nothing, and are
// dropped. A complete step must use at least one byte, or DecodeInput's loop would not end.
struct Step {
    bool complete = true;  // false: the sequence needs more bytes
    std::size_t used = 0;
    std::optional<TermEvent> event;
};

Step Done(std::size_t used, std::optional<KeyEvent> key = std::nullopt) {
    if (!key) return {true, used, std::nullopt};
    return {true, used, TermEvent{TermEvent::Kind::KEY, *key, {}}};
}

// A mouse report's button code: the wheel's notches are kept, every other
// report (buttons, motion, the horizontal wheel) is swallowed.
Step MouseReport(std::size_t used, int button) {
    if ((button & 0xC3) == 0x40) return {true, used, TermEvent{TermEvent::Kind::WHEEL_UP, {}, {}}};
    if ((button & 0xC3) == 0x41) return {true, used, TermEvent{TermEvent::Kind::WHEEL_DOWN, {}, {}}};
    return {true, used, std::nullopt};
}

Step NeedMore() {
    return {false, 0, std::nullopt};
}

Step Reply(std::string_view sequence) {
    return {true, sequence.size(), TermEvent{TermEvent::Kind::REPLY, {}, std::string(sequence)}};
}

std::optional<KeyEvent> Named(KeyId id, unsigned modifiers = MOD_NONE) {
    KeyEvent key;
    if (!NamedKey(id, modifiers, key)) return std::nullopt;
    return key;
}

std::optional<KeyEvent> Character(char ch, unsigned modifiers = MOD_NONE) {
    KeyEvent key;
    if (!CharacterKey(ch, modifiers, key)) return std::nullopt;
    return key;
}

// The xterm modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
unsigned ModifiersOf(int parameter) {
    // An absent parameter arrives as 0 and means the same as 1, no modifiers. For example 6 gives
    // bits 5, Shift and Ctrl.
    if (parameter < 2) return MOD_NONE;
    const int bits = parameter - 1;
    unsigned modifiers = MOD_NONE;
    if (bits & 1) modifiers |= MOD_SHIFT;
    if (bits & (2 | 8)) modifiers |= MOD_ALT;
    if (bits & 4) modifiers |= MOD_CTRL;
    return modifiers;
}

// Arrows, Home, End and F1-F4 by their final letter (CSI and SS3 alike).
std::optional<KeyId> LetterKeyName(char final) {
    switch (final) {
    case 'A':
        return KeyId::UP;
    case 'B':
        return KeyId::DOWN;
    case 'C':
        return KeyId::RIGHT;
    case 'D':
        return KeyId::LEFT;
    case 'H':
        return KeyId::HOME;
    case 'F':
        return KeyId::END;
    case 'P':
        return KeyId::F1;
    case 'Q':
        return KeyId::F2;
    case 'R':
        return KeyId::F3;
    case 'S':
        return KeyId::F4;
    default:
        return std::nullopt;
    }
}

// The vt220 "CSI n ~" keys.
std::optional<KeyId> TildeKeyName(int n) {
    // Home and End each have two numbers, as terminals differ. Numbers without a case, such as 16
    // and 22, give no key.
    switch (n) {
    case 1:
    case 7:
        return KeyId::HOME;
    case 2:
        return KeyId::INS;
    case 3:
        return KeyId::DEL;
    case 4:
    case 8:
        return KeyId::END;
    case 5:
        return KeyId::PGUP;
    case 6:
        return KeyId::PGDN;
    case 11:
        return KeyId::F1;
    case 12:
        return KeyId::F2;
    case 13:
        return KeyId::F3;
    case 14:
        return KeyId::F4;
    case 15:
        return KeyId::F5;
    case 17:
        return KeyId::F6;
    case 18:
        return KeyId::F7;
    case 19:
        return KeyId::F8;
    case 20:
        return KeyId::F9;
    case 21:
        return KeyId::F10;
    case 23:
        return KeyId::F11;
    case 24:
        return KeyId::F12;
    default:
        return std::nullopt;
    }
}

// A key reported by its code point (kitty's CSI u, xterm's modifyOtherKeys).
std::optional<KeyEvent> CodePointKey(int code, unsigned modifiers) {
    switch (code) {
    case 9:
        return Named(KeyId::TAB, modifiers);
    case 13:
        return Named(KeyId::ENTER, modifiers);
    case 27:
        return Named(KeyId::ESC, modifiers);
    case 127:
        return Named(KeyId::BACKSPACE, modifiers);
    default:
        break;
    }
    // Only printable ASCII goes through as a character; other code points are dropped.
    if (code >= 32 && code <= 126) return Character(static_cast<char>(code), modifiers);
    return std::nullopt;
}

std::vector<int> Parameters(std::string_view text) {
    // Starts with one zero, so element 0 exists even for empty text: "" gives {0}, and ";5" gives
    // {0, 5}. A number takes no more digits once it reaches 100000, so it stays below 1000000 and
    // cannot overflow.
    std::vector<int> numbers(1, 0);
    for (char c : text) {
        if (c == ';' || c == ':')
            numbers.push_back(0);
        else if (c >= '0' && c <= '9' && numbers.back() < 100000)
            numbers.back() = numbers.back() * 10 + (c - '0');
    }
    return numbers;
}

std::optional<KeyEvent> CsiKey(std::string_view parameters, char final) {
    if (!parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?') return std::nullopt;  // reports
    const std::vector<int> p = Parameters(parameters);
    // The second parameter holds the modifiers: "1;5" before A is Ctrl+Up.
    const unsigned modifiers = ModifiersOf(p.size() > 1 ? p[1] : 0);
    if (const auto id = LetterKeyName(final)) return Named(*id, modifiers);
    if (final == 'Z') return Named(KeyId::TAB, MOD_SHIFT);
    if (final == '~') {
        // The modifyOtherKeys form, 27 ; modifiers ; code: "27;5;9~" is Ctrl+Tab.
        if (p[0] == 27 && p.size() > 2) return CodePointKey(p[2], modifiers);
        if (const auto id = TildeKeyName(p[0])) return Named(*id, modifiers);
    }
    if (final == 'u') return CodePointKey(p[0], modifiers);
    return std::nullopt;
}

// ESC [ ...: parameter bytes 0x30-0x3F, intermediates 0x20-0x2F, a final
// byte 0x40-0x7E. The Linux console sends F1-F5 as ESC [ [ A-E.
Step ParseCsi(std::string_view in) {
    if (in.size() < 3) return NeedMore();
    if (in[2] == 'M') {  // a mouse report in the old form: three bytes of button and place
        if (in.size() < 6) return NeedMore();
        return MouseReport(6, static_cast<unsigned char>(in[3]) - 32);
    }
    if (in[2] == '[') {
        if (in.size() < 4) return NeedMore();
        if (in[3] >= 'A' && in[3] <= 'E') {
            return Done(4, Named(static_cast<KeyId>(static_cast<int>(KeyId::F1) + (in[3] - 'A'))));
        }
        return Done(4);
    }
    std::size_t at = 2;
    while (at < in.size() && in[at] >= 0x30 && in[at] <= 0x3F) ++at;
    const std::string_view parameters = in.substr(2, at - 2);
    while (at < in.size() && in[at] >= 0x20 && in[at] <= 0x2F) ++at;
    if (at >= LONGEST_SEQUENCE) return Done(at);
    if (at >= in.size()) return NeedMore();
    const char final = in[at];
    if (final < 0x40 || final > 0x7E) return Done(at);  // broken: drop it, read the byte anew
    const bool plain = at == 2 + parameters.size();
    if (plain && (final == 'M' || final == 'm') && !parameters.empty() && parameters[0] == '<')
        // SGR: ESC [ < b ; x ; y M, m for a release (the wheel has none)
        return MouseReport(at + 1, final == 'M' ? Parameters(parameters.substr(1))[0] : 0);
    if (plain && final == 'c' && !parameters.empty() && parameters[0] == '?')
        return Reply(in.substr(0, at + 1));
    return Done(at + 1, plain ? CsiKey(parameters, final) : std::nullopt);
}

// ESC O x, optionally with a modifier digit before x (older xterms).
Step ParseSs3(std::string_view in) {
    std::size_t at = 2;
    while (at < in.size() && in[at] >= '0' && in[at] <= '9') ++at;
    if (at >= LONGEST_SEQUENCE) return Done(at);
    if (at >= in.size()) return NeedMore();
    const char final = in[at];
    // Only the digit just before the final byte counts: ESC O 5 A is Ctrl+Up.
    const unsigned modifiers = ModifiersOf(at > 2 ? in[at - 1] - '0' : 0);
    if (final == 'M') return Done(at + 1, Named(KeyId::ENTER, modifiers));
    if (const auto id = LetterKeyName(final)) return Done(at + 1, Named(*id, modifiers));
    return Done(at + 1);
}

// ESC P (a device control string) or ESC ] (an operating system command),
// ended by ST (ESC \) or, the form of the older terminals, BEL; CAN or SUB
// cancel it. rxvt-unicode ends its replies with a lone ESC, which the next
// reply's ESC follows; any other escape sequence ends it where it starts.
Step ParseString(std::string_view in) {
    for (std::size_t at = 2; at < in.size() && at < LONGEST_HELD_BYTES; ++at) {
        const char c = in[at];
        if (c == '\a') return Reply(in.substr(0, at + 1));
        if (c == 0x18 || c == 0x1A) return Done(at + 1);
        if (c != ESC) continue;
        if (at + 1 >= in.size()) return NeedMore();
        if (in[at + 1] == '\\') return Reply(in.substr(0, at + 2));
        return Reply(in.substr(0, in[at + 1] == ESC ? at + 1 : at));
    }
    return in.size() >= LONGEST_HELD_BYTES ? Done(LONGEST_HELD_BYTES) : NeedMore();
}

std::optional<KeyEvent> AltKey(char ch) {
    if (ch == '\r') return Named(KeyId::ENTER, MOD_ALT);
    if (ch == 0x7F || ch == 0x08) return Named(KeyId::BACKSPACE, MOD_ALT);
    if (ch == '\t') return Named(KeyId::TAB, MOD_ALT);
    return Character(ch, MOD_ALT);
}

Step ParseEscape(std::string_view in) {
    if (in.size() < 2) return NeedMore();
    if (in[1] == '[') return ParseCsi(in);
    if (in[1] == 'O') return in.size() < 3 ? NeedMore() : ParseSs3(in);
    if (in[1] == 'P' || in[1] == ']') return in.size() < 3 ? NeedMore() : ParseString(in);
    if (in[1] == ESC) return Done(1, Named(KeyId::ESC));
    const auto c = static_cast<unsigned char>(in[1]);
    if (c >= 0x80) return Done(1, Named(KeyId::ESC));  // Esc, then a character
    return Done(2, AltKey(static_cast<char>(c)));
}

std::optional<KeyEvent> ControlKey(unsigned char c) {
    switch (c) {
    case 0x00:
        return KeyEvent{0, 0x03, false};
    case '\r':
        return Named(KeyId::ENTER);
    case '\n':
        return Named(KeyId::ENTER, MOD_CTRL);
    case '\t':
        return Named(KeyId::TAB);
    case 0x08:
    case 0x7F:
        return Named(KeyId::BACKSPACE);
    case 0x1C:
        return KeyEvent{0x1C, 0x2B, false};
    case 0x1D:
        return KeyEvent{0x1D, 0x1B, false};
    case 0x1E:
        return KeyEvent{0x1E, 0x07, false};
    case 0x1F:
        return KeyEvent{0x1F, 0x0C, false};
    default:
        // Byte 0x03 gives 'a' + 2, Ctrl+C. The sum yields letters only up to 0x1A, so 0x1C to 0x1F
        // have cases above; ParseOne takes 0x1B before it gets here.
        return Character(static_cast<char>('a' + c - 1), MOD_CTRL);  // Ctrl+C is the break
    }
}

Step ParseUtf8(std::string_view in) {
    const auto lead = static_cast<unsigned char>(in[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (in.size() < length) {
        // A character cut off between reads is held, but not if a byte so far cannot continue it:
        // for E2 41 only E2 is dropped, and 41 is then read as A.
        for (std::size_t i = 1; i < in.size(); ++i)
            if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) return Done(i);  // broken
        return NeedMore();
    }
    std::size_t at = 0;
    const char32_t ch = NextUtf8(in, at);
    // Characters that code page 437 lacks use up their bytes without an event.
    const int code = UnicodeToCp437(ch);
    if (ch == 0xFFFD || code < 0) return Done(at);
    return Done(at, KeyEvent{static_cast<uint8_t>(code), 0, false});
}

Step ParseOne(std::string_view in) {
    const auto c = static_cast<unsigned char>(in[0]);
    if (c == ESC) return ParseEscape(in);
    if (c < 0x20 || c == 0x7F) return Done(1, ControlKey(c));
    if (c < 0x80) return Done(1, Character(static_cast<char>(c)));
    return ParseUtf8(in);
}

// Held bytes whose time is up: a lone Esc is the key, ESC [ and ESC O are
// Alt+[ and Alt+O, anything longer was a broken sequence.
void ResolveTimedOut(std::string& pending, std::vector<TermEvent>& events) {
    if (pending == "\x1B") {
        events.push_back({TermEvent::Kind::KEY, *Named(KeyId::ESC), {}});
    } else if (pending.size() == 2 && pending[0] == ESC) {
        if (auto key = AltKey(pending[1])) events.push_back({TermEvent::Kind::KEY, *key, {}});
    }
    pending.clear();
}

}  // namespace

std::vector<TermEvent> DecodeInput(InputDecoder& decoder, std::string_view bytes, int64_t nowNs) {
    std::vector<TermEvent> events;
    // Expired bytes are settled before the new ones are appended, so a [ typed well after Esc does
    // not join it into a sequence.
    if (!decoder.pending.empty() && nowNs - decoder.pendingSinceNs >= ESCAPE_TIMEOUT_NS)
        ResolveTimedOut(decoder.pending, events);
    const bool wasEmpty = decoder.pending.empty();
    decoder.pending.append(bytes);
    // A view into pending, which must not change until the loop is done and the rest has been
    // measured.
    std::string_view in = decoder.pending;
    while (!in.empty()) {
        const Step step = ParseOne(in);
        if (!step.complete) break;
        if (step.event) events.push_back(*step.event);
        in.remove_prefix(step.used);
    }
    const std::size_t held = in.size();
    // The clock starts when bytes are first held, and again when something before them was used
    // up. More bytes of the same unfinished sequence do not extend its time.
    if (held && (wasEmpty || held != decoder.pending.size())) decoder.pendingSinceNs = nowNs;
    decoder.pending.erase(0, decoder.pending.size() - held);
    return events;
}

// Zero means nothing is held and there is no deadline. A call exactly at the returned time already
// counts as expired.
int64_t InputDeadlineNs(const InputDecoder& decoder) {
    return decoder.pending.empty() ? 0 : decoder.pendingSinceNs + ESCAPE_TIMEOUT_NS;
}

}  // namespace platform
