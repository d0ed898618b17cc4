#include "pc/message_text.h"

#include <cstdio>
#include <utility>

namespace pc {
namespace {

// The length of the well-formed UTF-8 sequence at text[at] (C1 controls,
// overlong forms and surrogates are not), or 0.
std::size_t SequenceLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // The size is checked before the following bytes are read, so a sequence cut off by the end of
    // the text gives 0.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    if (lead == 0xC2 && byte(at + 1) < 0xA0) return 0;   // C1 controls
    if (lead == 0xE0 && byte(at + 1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(at + 1) >= 0xA0) return 0;  // surrogates
    // A smaller second byte would encode a value below U+10000, which has a shorter form.
    if (lead == 0xF0 && byte(at + 1) < 0x90) return 0;
    // F4 90 80 80 would be 0x110000, one past the last Unicode code point.
    if (lead == 0xF4 && byte(at + 1) >= 0x90) return 0;
    return length;
}

// Needs a length that SequenceLength accepted, since it indexes the mask with it and checks
// nothing. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
char32_t CodePoint(const std::string& text, std::size_t at, std::size_t length) {
    static constexpr unsigned char LEAD_MASK[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(text[at]) & LEAD_MASK[length];
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return c;
}

// Unicode 15's category Cf, as ranges.
constexpr std::pair<char32_t, char32_t> FORMAT_RANGES[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

}  // namespace

bool IsFormatCharacter(char32_t c) {
    for (const auto& [first, last] : FORMAT_RANGES)
        if (c >= first && c <= last) return true;
    return false;
}

std::string EscapedForMessage(const std::string& text, std::size_t limit) {
    std::string out;
    std::size_t characters = 0;
    char escape[16];
    for (std::size_t at = 0; at < text.size(); ++characters) {
        // Tested only while text remains, so with limit 3 "abc" stays whole and "abcd" becomes
        // "abc…". The count is of characters read: an escape counts as one, however long it is.
        if (characters == limit) return out + "…";
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++at;
            continue;
        }
        // Control codes and DEL get length 0 as well, so a newline inside the text becomes \x0a
        // and the message stays on one line.
        const std::size_t length = c >= 0x80 ? SequenceLength(text, at) : 0;
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
            // Only one byte is skipped, so the next is judged afresh: C3 41 becomes \xc3 followed
            // by "A".
            ++at;
        } else if (const char32_t point = CodePoint(text, at, length); IsFormatCharacter(point)) {
            std::snprintf(escape, sizeof escape, "\\u{%04x}", static_cast<unsigned>(point));
            out += escape;
            at += length;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

void PrintMessage(const std::string& line) {
    // A line that already begins with the program's prefix, nine characters long, loses it here,
    // so it is not printed twice.
    const std::string text = line.rfind("glimmox: ", 0) == 0 ? line.substr(9) : line;
    std::fprintf(stderr, "glimmox: %s\n", EscapedForMessage(text).c_str());
}

}  // namespace pc
