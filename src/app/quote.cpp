#include "app/quote.h"

#include "pc/message_text.h"

namespace app {

std::string QuotedForMessage(const std::string& text) {
    return pc::EscapedForMessage(text, QUOTE_LIMIT);
}

std::string Joined(const std::vector<std::string>& items, const char* last) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? last : ", ";
        out += items[i];
    }
    return out;
}

}  // namespace app
