#include "platform/web/web_keys.h"

#include <iterator>

#include "pc/cp437.h"

namespace platform {
using namespace pc;
namespace {

struct Named {
    std::string_view name;
    KeyId id;
};

// KeyboardEvent.code of the keys that have a name rather than a character.
constexpr Named CODES[] = {
    {"ArrowUp", KeyId::UP},
    {"ArrowDown", KeyId::DOWN},
    {"ArrowLeft", KeyId::LEFT},
    {"ArrowRight", KeyId::RIGHT},
    {"Home", KeyId::HOME},
    {"End", KeyId::END},
    {"PageUp", KeyId::PGUP},
    {"PageDown", KeyId::PGDN},
    {"Insert", KeyId::INS},
    {"Delete", KeyId::DEL},
    {"Enter", KeyId::ENTER},
    {"NumpadEnter", KeyId::ENTER},
    {"Escape", KeyId::ESC},
    {"Tab", KeyId::TAB},
    {"Backspace", KeyId::BACKSPACE},
    {"F1", KeyId::F1},
    {"F2", KeyId::F2},
    {"F3", KeyId::F3},
    {"F4", KeyId::F4},
    {"F5", KeyId::F5},
    {"F6", KeyId::F6},
    {"F7", KeyId::F7},
    {"F8", KeyId::F8},
    {"F9", KeyId::F9},
    {"F10", KeyId::F10},
    {"F11", KeyId::F11},
    {"F12", KeyId::F12},
    {"Pause", KeyId::BREAK},
};

// KeyboardEvent.key of the keypad's keys with Num Lock off: the cursor block.
constexpr Named KEYPAD_KEYS[] = {
    {"ArrowUp", KeyId::UP},       {"ArrowDown", KeyId::DOWN}, {"ArrowLeft", KeyId::LEFT},
    {"ArrowRight", KeyId::RIGHT}, {"Home", KeyId::HOME},      {"End", KeyId::END},
    {"PageUp", KeyId::PGUP},      {"PageDown", KeyId::PGDN},  {"Insert", KeyId::INS},
    {"Delete", KeyId::DEL},
};

std::optional<KeyId> Find(const Named* table, std::size_t count, std::string_view name) {
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].name == name) return table[i].id;
    return std::nullopt;
}

unsigned PcModifiers(unsigned browser) {
    // AltGr types a character of its own: its Ctrl and Alt are not the PC's.
    if (browser & BROWSER_ALT_GRAPH) return browser & BROWSER_SHIFT ? MOD_SHIFT : MOD_NONE;
    unsigned modifiers = MOD_NONE;
    if (browser & BROWSER_SHIFT) modifiers |= MOD_SHIFT;
    if (browser & BROWSER_CTRL) modifiers |= MOD_CTRL;
    if (browser & BROWSER_ALT) modifiers |= MOD_ALT;
    return modifiers;
}

// The one character a key types, or 0 when key names no single character.
char32_t SingleCharacter(std::string_view key) {
    std::size_t at = 0;
    const char32_t ch = key.empty() ? 0 : NextUtf8(key, at);
    return at == key.size() ? ch : 0;
}

std::optional<KeyEvent> CharacterPress(char32_t ch, unsigned modifiers) {
    KeyEvent key;
    if (ch >= 32 && ch <= 126) {
        // The layout has applied Shift already; Ctrl and Alt make codes.
        if (CharacterKey(static_cast<char>(ch), modifiers & (MOD_CTRL | MOD_ALT), key)) return key;
        return std::nullopt;
    }
    if (modifiers & (MOD_CTRL | MOD_ALT)) return std::nullopt;
    const int code = UnicodeToCp437(ch);
    if (code <= 0) return std::nullopt;
    return KeyEvent{static_cast<uint8_t>(code), 0, false};
}

}  // namespace

std::optional<KeyEvent> BrowserKey(std::string_view code, std::string_view key, unsigned browserModifiers) {
    const unsigned modifiers = PcModifiers(browserModifiers);
    std::optional<KeyId> id = Find(CODES, std::size(CODES), code);
    if (!id && code.substr(0, 6) == "Numpad") id = Find(KEYPAD_KEYS, std::size(KEYPAD_KEYS), key);
    KeyEvent pressed;
    if (id) return NamedKey(*id, modifiers, pressed) ? std::optional(pressed) : std::nullopt;
    const char32_t ch = SingleCharacter(key);
    // With Ctrl or Alt some browsers and layouts give no letter in key (a
    // control character, a symbol): then the letter of the key's place.
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if ((modifiers & (MOD_CTRL | MOD_ALT)) && !letter && code.size() == 4 && code.substr(0, 3) == "Key")
        return CharacterPress(static_cast<char32_t>(code[3] - 'A' + 'a'), modifiers);
    if (ch) return CharacterPress(ch, modifiers);
    return std::nullopt;
}

}  // namespace platform
