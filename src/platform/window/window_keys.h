// SDL's keyboard events as PC keys. Characters come from SDL's text input,
// which follows the user's keyboard layout; keys without a character, and
// Ctrl or Alt with a letter, come from the key events.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "pc/keys.h"

namespace platform {

// The PC key for a key press that has no character of its own (arrows,
// Home, F1, Enter, ...) or that a modifier turns into a code (Ctrl+A,
// Alt+X); none when the key's character will arrive as text input.
std::optional<pc::KeyEvent> PressedKey(const SDL_Keysym& keysym);

// The PC keys for text input (UTF-8): code page 437 characters, with the
// US layout's scan codes for ASCII.
std::vector<pc::KeyEvent> TypedKeys(std::string_view utf8);

}  // namespace platform
