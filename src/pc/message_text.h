// Text that goes into a message on stdout or stderr: a file name or a value
// the user typed may hold anything, and a terminal obeys control codes and
// a bidirectional override reorders what it shows. Such characters are
// written escaped, so a message can neither drive nor disguise itself.
#pragma once

#include <cstddef>
#include <string>

namespace pc {

// text with control characters (C0, DEL, C1), broken UTF-8 and Unicode
// format characters (category Cf: U+200B-U+200F, U+202A-U+202E, U+2066-U+2069,
// U+FEFF, ...) escaped as \xNN or \u{NNNN}; cut after limit characters with "…".
std::string EscapedForMessage(const std::string& text, std::size_t limit = std::string::npos);

// One line of a message on stderr: "glimmox: " and the line, escaped as above.
void PrintMessage(const std::string& line);

// Whether the code point is a Unicode format character (category Cf).
bool IsFormatCharacter(char32_t c);

}  // namespace pc
