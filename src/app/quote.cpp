#include "app/quote.h"

#include "pc/message_text.h"

namespace app {

std::string QuotedForMessage(const std::string& text) {
    return pc::EscapedForMessage(text, QUOTE_LIMIT);
}

}  // namespace app
