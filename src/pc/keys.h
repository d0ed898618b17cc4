// Keys as PC keyboard codes: what every keyboard decoder (window, terminal,
// the --keys list) hands to the key queue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc {

struct KeyEvent {
    uint8_t charCode = 0;
    uint8_t scanCode = 0;
    bool isBreak = false;  // Ctrl+C or Ctrl+Break: a break request
};

// The keys that have a name rather than a character.
enum class KeyId {
    UP,
    DOWN,
    LEFT,
    RIGHT,
    HOME,
    END,
    PGUP,
    PGDN,
    INS,
    DEL,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ENTER,
    ESC,
    SPACE,
    TAB,
    BACKSPACE,
    COMMA,
    BREAK,
    COUNT
};

enum Modifier : unsigned { MOD_NONE = 0, MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };

// The PC key for a named key with modifiers; false when that combination
// gives no key (Break without Ctrl).
bool NamedKey(KeyId id, unsigned modifiers, KeyEvent& key);

// A key's name as the --keys list writes it ("PgUp", "f5"), any case.
std::optional<KeyId> KeyIdByName(const std::string& name);

// The name a key list writes for it ("PgUp").
const char* KeyIdName(KeyId id);

// The PC key for a typed character (ASCII 32-126) with modifiers.
bool CharacterKey(char ch, unsigned modifiers, KeyEvent& key);

}  // namespace pc
