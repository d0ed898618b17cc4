/*
 * Finds out which colours the terminal can show by asking it, and settles on a colour depth and
 * palette. AskTerminal sends all the queries at once and feeds the incoming bytes through
 * DecodeInput; TakeReply sorts each reply by its introducer and body into TermAnswers. Answers
 * that never came, or could not be read, stay empty, which is different from a no.
 * ChooseTermColours relies on that difference to decide when the environment's hints may speak
 * instead.
 */
#include "platform/terminal/term_query.h"

#include <algorithm>
#include <cstdlib>

#include "pc/clock.h"
#include "platform/terminal/term_tty.h"

namespace platform {
using namespace pc;
namespace {

constexpr std::string_view ST = "\x1B\\";
// A background only a terminal that keeps direct colours reports back as
// it was set.
constexpr std::string_view PROBE_SGR = "48;2;1;2;3";

std::string Hex(std::string_view text) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // The cast comes before the shift because char may be signed, and a negative value would
        // index outside DIGITS.
        out += DIGITS[static_cast<unsigned char>(c) >> 4];
        out += DIGITS[c & 15];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex-encoded text as XTGETTCAP writes names and values; nothing when it is
// not hex.
std::optional<std::string> Unhex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        text += static_cast<char>(high * 16 + low);
    }
    return text;
}

std::optional<int> Number(std::string_view text) {
    // Nine digits at most, so the value cannot overflow an int.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The body of a string reply: after its introducer, without its ending.
std::string_view Body(std::string_view reply) {
    // Needs at least the two introducer bytes, which TakeReply checks. A reply cut off by another
    // escape sequence has no ending, and then nothing is removed from its end.
    reply.remove_prefix(2);
    if (reply.ends_with(ST))
        reply.remove_suffix(2);
    else if (reply.ends_with('\a') || reply.ends_with('\x1B'))  // BEL, rxvt-unicode's lone ESC
        reply.remove_suffix(1);
    return reply;
}

// "1+r" NAME[=VALUE] (known) or "0+r" NAME (not known), the name and value
// in hex.
void TakeCapability(TermAnswers& answers, std::string_view body) {
    const bool known = body[0] == '1';
    body.remove_prefix(3);
    // Without an equals sign find gives npos, and the substr below then takes the whole body as
    // the name.
    const std::size_t equals = body.find('=');
    const auto name = Unhex(body.substr(0, equals));
    if (!name) return;
    if (*name == "RGB") answers.rgb = known;
    if (*name == "Co" && known && equals != std::string_view::npos)
        if (const auto value = Unhex(body.substr(equals + 1)))
            if (const auto count = Number(*value)) answers.colours = *count;
}

// "1$r" with the SGR in force (either separator; xterm leaves the colour
// space empty: 48:2::1:2:3), or "0$r".
void TakeSgr(TermAnswers& answers, std::string_view body) {
    std::string sgr;
    for (const char c : body.substr(3)) {
        const char d = c == ':' ? ';' : c;
        // Runs of separators shrink to one, so 48:2::1:2:3 becomes 48;2;1;2;3 and matches the
        // probe.
        if (d == ';' && !sgr.empty() && sgr.back() == ';') continue;
        sgr += d;
    }
    // Searches rather than compares, as the reply may carry other attributes and the final m. A
    // refusal is stored as false, not left empty.
    answers.directSgr = body[0] == '1' && sgr.find(PROBE_SGR) != std::string::npos;
}

// One component of X11's rgb:R/G/B, 1 to 4 hex digits, as 8 bits.
std::optional<uint32_t> Component(std::string_view hex) {
    if (hex.empty() || hex.size() > 4) return std::nullopt;
    uint32_t value = 0;
    for (const char c : hex) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    // Scales by the largest value that this many digits can hold, rounding to nearest: "8" is 8 of
    // 15 and gives 136, "ff" gives 255, "8080" gives 128.
    const uint32_t top = (1u << (4 * hex.size())) - 1;
    return (value * 255 + top / 2) / top;
}

// "4;N;rgb:R/G/B". A reply without the index (tmux 3.3 writes one) cannot
// be told from the others and is ignored.
void TakePaletteColour(TermAnswers& answers, std::string_view body) {
    body.remove_prefix(2);
    const std::size_t semicolon = body.find(';');
    const auto index = Number(body.substr(0, semicolon));
    // A reply without the index fails here, because the text up to the next semicolon is then not
    // a number.
    if (!index || *index > 15 || semicolon == std::string_view::npos) return;
    std::string_view colour = body.substr(semicolon + 1);
    if (!colour.starts_with("rgb:")) return;
    colour.remove_prefix(4);
    uint32_t rgb = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t slash = colour.find('/');
        // The first two parts must be followed by a slash and the third must not, so fewer or more
        // than three components are rejected.
        if ((part < 2) == (slash == std::string_view::npos)) return;
        const auto value = Component(colour.substr(0, slash));
        if (!value) return;
        rgb = rgb << 8 | *value;
        colour.remove_prefix(part < 2 ? slash + 1 : colour.size());
    }
    // Stored only once all three components have parsed, so a malformed reply leaves the entry as
    // it was.
    answers.palette[static_cast<std::size_t>(*index)] = rgb;
}

std::string YesNo(const std::optional<bool>& value) {
    return !value ? "-" : *value ? "yes" : "no";
}

}  // namespace

std::string TerminalQueries() {
    std::string q;
    for (const char* capability : {"RGB", "Co"}) q += "\x1BP+q" + Hex(capability) + std::string(ST);
    // The probe background must be in force when the terminal is asked for its SGR state; the
    // closing reset takes it off again so that it does not colour later output.
    q += "\x1B[" + std::string(PROBE_SGR) + "m\x1BP$qm" + std::string(ST) + "\x1B[m";
    for (int i = 0; i < 16; ++i) q += "\x1B]4;" + std::to_string(i) + ";?" + std::string(ST);
    // Device attributes are asked for last because terminals answer in order: once this reply
    // arrives, the earlier queries have been answered or passed over, and waiting longer is
    // pointless.
    return q + "\x1B[c";
}

void TakeReply(TermAnswers& answers, std::string_view reply) {
    if (reply.starts_with("\x1B[?") && reply.ends_with('c')) {
        answers.attributes = true;
        return;
    }
    if (reply.size() < 2) return;
    const std::string_view body = Body(reply);
    // TakeCapability and TakeSgr read the first byte and skip three without checking, so the
    // length is tested here.
    const bool valid = body.size() >= 3 && (body[0] == '0' || body[0] == '1');
    if (reply[1] == 'P' && valid && body.substr(1, 2) == "+r") TakeCapability(answers, body);
    if (reply[1] == 'P' && valid && body.substr(1, 2) == "$r") TakeSgr(answers, body);
    if (reply[1] == ']' && body.starts_with("4;")) TakePaletteColour(answers, body);
}

TermColours ChooseTermColours(const TermAnswers& answers, const std::string& option, const char* colorterm,
                              const char* term) {
    TermColours colours;
    // Entries the terminal did not report keep the default palette's colour.
    for (std::size_t i = 0; i < colours.palette.size(); ++i)
        if (answers.palette[i]) colours.palette[i] = *answers.palette[i];
    // The Linux console tells nothing, but its palette is the VGA's.
    colours.paletteTold = std::any_of(answers.palette.begin(), answers.palette.end(),
                                      [](const auto& colour) { return colour.has_value(); }) ||
                          (term && std::string_view(term) == "linux");
    // An explicit option overrides the depth only; the palette gathered above is still returned.
    if (!option.empty()) {
        colours.depth = ChooseColourDepth(option, colorterm, term);
        return colours;
    }
    // What the terminal said first; COLORTERM and TERM for what it did not.
    const bool direct = answers.directSgr || answers.rgb
                            ? answers.directSgr.value_or(false) || answers.rgb.value_or(false)
                            : ChooseColourDepth("", colorterm, nullptr) == ColourDepth::TRUE_COLOUR;
    // Either answer being yes is enough. If one said no and the other is empty, direct is false
    // and COLORTERM is not consulted: RGB refused with Co at 256 ends as PALETTE_256. TERM alone
    // decides when there is no colour count either.
    if (direct)
        colours.depth = ColourDepth::TRUE_COLOUR;
    else if (answers.colours)
        colours.depth = *answers.colours >= 256 ? ColourDepth::PALETTE_256 : ColourDepth::PALETTE_16;
    else
        colours.depth = ChooseColourDepth("", nullptr, term);
    return colours;
}

std::string DescribeAnswers(const TermAnswers& answers) {
    const auto told = std::count_if(answers.palette.begin(), answers.palette.end(),
                                    [](const auto& colour) { return colour.has_value(); });
    // A dash stands for a question that got no usable answer, as opposed to a no.
    return std::string("terminal answers: attributes ") + (answers.attributes ? "yes" : "no") + ", RGB " +
           YesNo(answers.rgb) + ", Co " + (answers.colours ? std::to_string(*answers.colours) : "-") +
           ", direct SGR " + YesNo(answers.directSgr) + ", palette " + std::to_string(told) + " of 16";
}

TermAnswers AskTerminal(InputDecoder& decoder, std::vector<TermEvent>& typed, bool (*stop)()) {
    TermAnswers answers;
    TtyWrite(TerminalQueries());
    // One deadline covers the whole exchange, so a stream of keys or partial replies cannot
    // prolong the wait.
    const int64_t deadline = SteadyNowNs() + QUERY_BOUND_NS;
    // Stops at the device attributes reply, at the deadline or when stop says so; whatever was
    // learned until then is returned.
    for (int64_t now = SteadyNowNs(); !answers.attributes && now < deadline && !stop(); now = SteadyNowNs()) {
        if (!TtyWait(deadline - now)) break;  // hung up: the first pump says so
        // A reply split across reads stays in the decoder until its remaining bytes arrive. The
        // decoder belongs to the caller, so bytes still held at the end are not lost.
        for (TermEvent& event : DecodeInput(decoder, TtyRead(), SteadyNowNs())) {
            if (event.kind == TermEvent::Kind::REPLY)
                TakeReply(answers, event.reply);
            else
                typed.push_back(std::move(event));
        }
    }
    return answers;
}

}  // namespace platform
