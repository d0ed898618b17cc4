// Code page 437, the PC's character set, and its Unicode forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The Unicode character each code shows as, graphic forms of 1-31 and 127
// included (the VGA font draws them as symbols). Code 0 shows as a blank.
extern const char32_t CP437_TO_UNICODE[256];

// The code page 437 code of a Unicode character, or -1 when it has none.
// Code 0 is never returned: U+0020 is 32.
int UnicodeToCp437(char32_t ch);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t ch);

// Decodes one UTF-8 character from text at pos and advances pos; returns
// U+FFFD for a malformed sequence (consuming one byte).
char32_t NextUtf8(std::string_view text, std::size_t& pos);

}  // namespace pc
