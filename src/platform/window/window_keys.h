// X key presses as PC keys. A press's key symbol (after the layout, Shift
// and AltGr) gives either a named key (arrows, Home, F1, Enter, ...), a
// code that Ctrl or Alt make of a key, or a character.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/keys.h"

namespace platform {

// The PC key for a key without a character of its own, or one that Ctrl
// or Alt turn into a code; none when the press is a character (see
// KeySymCharacter). base is the key's unshifted symbol (Ctrl+Shift+A is
// Ctrl+A), state the X modifier mask.
std::optional<pc::KeyEvent> PressedKey(unsigned long keysym, unsigned long base, unsigned state);

// The Unicode character a key symbol types, or 0.
char32_t KeySymCharacter(unsigned long keysym);

// The PC keys for typed text (UTF-8): code page 437 characters, with the
// US layout's scan codes for ASCII.
std::vector<pc::KeyEvent> TypedKeys(std::string_view utf8);

// The PC key for one typed character, if code page 437 has it.
std::optional<pc::KeyEvent> TypedKey(char32_t ch);

}  // namespace platform
