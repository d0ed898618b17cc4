// What the user typed, as a message may quote it: cut to about 60
// characters with "…", control characters and broken UTF-8 shown escaped,
// so a long or hostile value cannot flood or drive the terminal.
#pragma once

#include <string>
#include <vector>

namespace app {

constexpr std::size_t QUOTE_LIMIT = 60;  // characters

std::string QuotedForMessage(const std::string& text);

// "a, b" then last then "c": a list in a sentence.
std::string Joined(const std::vector<std::string>& items, const char* last);

}  // namespace app
