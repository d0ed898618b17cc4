// Keys as PC keyboard codes, and the --keys list that types them ahead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct KeyEvent {
    uint8_t charCode = 0;
    uint8_t scanCode = 0;
    bool isBreak = false;  // Ctrl+C or Ctrl+Break: a break request
};

// Parses a comma-separated key list ("Down*5,Enter,Shift+F6,q"). On failure
// returns false and sets error to a line naming the bad item.
bool ParseKeyList(const std::string& list, std::vector<KeyEvent>& keys, std::string& error);

// The PC key for a named key with optional modifiers; false if unknown.
enum Modifier : unsigned { MOD_NONE = 0, MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };
bool NamedKey(const std::string& name, unsigned modifiers, KeyEvent& key);

// The PC key for a typed character (ASCII 32-126) with modifiers.
bool CharacterKey(char ch, unsigned modifiers, KeyEvent& key);

}  // namespace host
