// A browser's keyboard events as PC keys. Keys without a character come
// from KeyboardEvent.code (where the key sits); characters come from
// KeyboardEvent.key, which follows the user's keyboard layout.
#pragma once

#include <optional>
#include <string_view>

#include "pc/keys.h"

namespace platform {

// The modifier bits the page sends with each key.
enum BrowserModifier : unsigned {
    BROWSER_SHIFT = 1,
    BROWSER_CTRL = 2,
    BROWSER_ALT = 4,
    BROWSER_ALT_GRAPH = 8
};

// The PC key for a keydown with this code, key and modifiers; none for a
// key the magazine has no code for (a lone Shift, a dead key, Meta).
std::optional<pc::KeyEvent> BrowserKey(std::string_view code, std::string_view key, unsigned modifiers);

}  // namespace platform
