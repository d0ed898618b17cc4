// Turning one line of UTF-8 source text into code page 437 bytes.
#pragma once

#include <string>
#include <string_view>

namespace articles {

// Converts one source line (no line end) into code page 437 bytes in out.
// Refuses, with a reason in error, a character the code page cannot hold,
// malformed UTF-8, a tab, the graphic forms of the codes 10, 13 and 26
// (LF, CR and Ctrl-Z), which would end a line or the text when the
// magazine reads the file back, and of 7 and 8, which its text output
// acts on (beep, backspace) instead of showing.
bool LineToCp437(std::string_view utf8, std::string& out, std::string& error);

}  // namespace articles
