/*
 * Finds the text of a key by search: it tries each item that could type the key until one gives
 * the same KeyEvent. KeyListItem does the search, AddToLink appends its result to the caller's
 * list, and LinkText joins that list in the order the keys were added.
 */
#include "platform/web/web_link.h"

#include <array>

namespace platform {
using namespace pc;
namespace {

constexpr std::array<std::pair<unsigned, const char*>, 4> PREFIXES = {
    {{MOD_NONE, ""}, {MOD_SHIFT, "Shift+"}, {MOD_CTRL, "Ctrl+"}, {MOD_ALT, "Alt+"}}};

bool Same(const KeyEvent& a, const KeyEvent& b) {
    return a.charCode == b.charCode && a.scanCode == b.scanCode && a.isBreak == b.isBreak;
}

}  // namespace

std::string KeyListItem(const KeyEvent& key) {
    KeyEvent typed;
    // Characters first: a plain "y" rather than a name that types the same.
    for (const auto& [modifiers, prefix] : PREFIXES)
        for (char ch = 32; ch <= 126; ++ch) {
            // A comma would split the list it is written in, and a shifted character is already a
            // character of its own, so neither is tried here.
            if (ch == ',' || (modifiers == MOD_SHIFT) || !CharacterKey(ch, modifiers, typed) ||
                !Same(typed, key))
                continue;
            return std::string(prefix) + (ch == ' ' ? std::string("Space") : std::string(1, ch));
        }
    for (const auto& [modifiers, prefix] : PREFIXES)
        for (int id = 0; id < static_cast<int>(KeyId::COUNT); ++id)
            if (NamedKey(static_cast<KeyId>(id), modifiers, typed) && Same(typed, key))
                return std::string(prefix) + KeyIdName(static_cast<KeyId>(id));
    return {};
}

void AddToLink(KeyLink& link, const KeyEvent& key) {
    if (std::string item = KeyListItem(key); !item.empty()) link.items.push_back(std::move(item));
}

std::string LinkText(const KeyLink& link) {
    std::string text;
    // Items y, y, Enter: run is 2 at i = 0, giving y*2, then 1 at i = 2, giving Enter without a
    // count.
    for (std::size_t i = 0; i < link.items.size();) {
        std::size_t run = 1;
        while (i + run < link.items.size() && link.items[i + run] == link.items[i]) ++run;
        if (!text.empty()) text += ',';
        text += link.items[i];
        if (run > 1) text += '*' + std::to_string(run);
        i += run;
    }
    return text;
}

}  // namespace platform
