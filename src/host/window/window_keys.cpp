/*
 * Turns SDL key presses and typed text into key events. PressedKey takes the named keys and the
 * Ctrl and Alt combinations; it returns nothing for plain characters, which come through TypedKeys
 * as text, so that one key stroke does not count twice.
 */
#include "host/window/window_keys.h"

#include "host/cp437.h"

namespace host {
namespace {

unsigned Modifiers(Uint16 mod) {
    unsigned modifiers = MOD_NONE;
    if (mod & KMOD_SHIFT) modifiers |= MOD_SHIFT;
    if (mod & KMOD_CTRL) modifiers |= MOD_CTRL;
    if (mod & KMOD_LALT) modifiers |= MOD_ALT;  // right Alt is AltGr on many layouts: its text counts
    return modifiers;
}

// Keypad keys with Num Lock off act as the cursor block.
const char* KeypadName(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_KP_8:
        return "up";
    case SDLK_KP_2:
        return "down";
    case SDLK_KP_4:
        return "left";
    case SDLK_KP_6:
        return "right";
    case SDLK_KP_7:
        return "home";
    case SDLK_KP_1:
        return "end";
    case SDLK_KP_9:
        return "pgup";
    case SDLK_KP_3:
        return "pgdn";
    case SDLK_KP_0:
        return "ins";
    case SDLK_KP_PERIOD:
        return "del";
    default:
        return nullptr;
    }
}

// The names returned here and by KeypadName must be ones that NamedKey knows, or the key is
// dropped.
const char* KeyName(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_HOME:
        return "home";
    case SDLK_END:
        return "end";
    case SDLK_PAGEUP:
        return "pgup";
    case SDLK_PAGEDOWN:
        return "pgdn";
    case SDLK_INSERT:
        return "ins";
    case SDLK_DELETE:
        return "del";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "enter";
    case SDLK_ESCAPE:
        return "esc";
    case SDLK_TAB:
        return "tab";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_F1:
        return "f1";
    case SDLK_F2:
        return "f2";
    case SDLK_F3:
        return "f3";
    case SDLK_F4:
        return "f4";
    case SDLK_F5:
        return "f5";
    case SDLK_F6:
        return "f6";
    case SDLK_F7:
        return "f7";
    case SDLK_F8:
        return "f8";
    case SDLK_F9:
        return "f9";
    case SDLK_F10:
        return "f10";
    case SDLK_F11:
        return "f11";
    case SDLK_F12:
        return "f12";
    default:
        return nullptr;
    }
}

}  // namespace

std::optional<KeyEvent> PressedKey(const SDL_Keysym& keysym) {
    const unsigned modifiers = Modifiers(keysym.mod);
    const char* name = KeyName(keysym.sym);
    // With Num Lock on, the keypad's digits get no name and are left to arrive as text.
    if (!name && !(keysym.mod & KMOD_NUM)) name = KeypadName(keysym.sym);
    KeyEvent key;
    if (name) return NamedKey(name, modifiers, key) ? std::optional(key) : std::nullopt;
    // The range test comes before the cast to char: SDL codes for keys without a character are far
    // larger and would be cut down to unrelated characters.
    const bool printable = keysym.sym >= 32 && keysym.sym <= 126;
    // Shift alone is not enough to pass, since the text input already carries its effect. A
    // combination that CharacterKey refuses, such as Ctrl with a digit, gives no key.
    if (printable && (modifiers & (MOD_CTRL | MOD_ALT))) {
        if (CharacterKey(static_cast<char>(keysym.sym), modifiers, key)) return key;
    }
    return std::nullopt;
}

std::vector<KeyEvent> TypedKeys(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    // The loop has no step of its own; NextUtf8 moves at past the character it reads.
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t ch = NextUtf8(utf8, at);
        KeyEvent key;
        // Passes no modifiers because the text is already shifted: 'A' arrives as a capital and
        // CharacterKey finds scan code 0x1E for it.
        if (ch >= 32 && ch <= 126 && CharacterKey(static_cast<char>(ch), MOD_NONE, key)) {
            keys.push_back(key);
            continue;
        }
        // Other characters are sent by their code page 437 code with scan code 0. A result of 0 or
        // below adds no key.
        const int code = UnicodeToCp437(ch);
        if (code > 0) keys.push_back({static_cast<uint8_t>(code), 0, false});
    }
    return keys;
}

}  // namespace host
