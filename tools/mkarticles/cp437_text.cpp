/*
 * Converts one line of UTF-8 to code page 437, one byte per character, and refuses what the
 * article file cannot carry. LineToCp437 decodes a character, looks up its code and asks
 * ReasonAgainstCode whether that code may be stored. It stops at the first refusal, with out
 * holding the characters converted so far.
 */
#include "cp437_text.h"

#include <cstdio>

#include "pc/cp437.h"

namespace articles {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

std::string CodePointName(char32_t ch) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(ch));
    return buffer;
}

// Why the code page byte cannot go into the file, or empty when it can.
std::string ReasonAgainstCode(int code) {
    switch (code) {
    case 7:
        return "becomes code 7, which the magazine's text output sounds as a beep";
    case 8:
        return "becomes code 8, which the magazine's text output takes as a backspace";
    case 10:
        return "becomes code 10 (LF), which the magazine reads as part of a line end";
    case 13:
        return "becomes code 13 (CR), which the magazine reads as a line end";
    case 26:
        return "becomes code 26 (Ctrl-Z), which the magazine reads as the end of the file";
    default:
        return {};
    }
}

// Tells a replacement character really written in the source (the bytes EF BF BD) from one the
// decoder gave for bad input.
bool IsEncodedReplacement(std::string_view utf8, std::size_t start, std::size_t end) {
    return end - start == 3 && utf8.substr(start, 3) == "\xEF\xBF\xBD";
}

}  // namespace

bool LineToCp437(std::string_view utf8, std::string& out, std::string& error) {
    out.clear();
    std::size_t pos = 0;
    // Counts characters, not bytes, so the column in a message matches what an editor shows even
    // after multi-byte characters.
    int column = 1;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t ch = pc::NextUtf8(utf8, pos);
        const std::string where = "column " + std::to_string(column) + ": ";
        if (ch == REPLACEMENT && !IsEncodedReplacement(utf8, start, pos)) {
            error = where + "malformed UTF-8";
            return false;
        }
        // Tested before the code page lookup, so a tab gets advice of its own.
        if (ch == U'\t') {
            error = where + "tab character; use blanks";
            return false;
        }
        const int code = pc::UnicodeToCp437(ch);
        if (code < 0) {
            error = where + "character " + CodePointName(ch) + " has no code page 437 form";
            return false;
        }
        const std::string reason = ReasonAgainstCode(code);
        if (!reason.empty()) {
            error = where + "character " + CodePointName(ch) + " " + reason;
            return false;
        }
        out += static_cast<char>(code);
        ++column;
    }
    return true;
}

}  // namespace articles
