#include "platform/window/window_keys.h"

#include "pc/cp437.h"

namespace platform {
using namespace pc;
namespace {

unsigned Modifiers(Uint16 mod) {
    unsigned modifiers = MOD_NONE;
    if (mod & KMOD_SHIFT) modifiers |= MOD_SHIFT;
    if (mod & KMOD_CTRL) modifiers |= MOD_CTRL;
    if (mod & KMOD_LALT) modifiers |= MOD_ALT;  // right Alt is AltGr on many layouts: its text counts
    return modifiers;
}

// Keypad keys with Num Lock off act as the cursor block.
std::optional<KeyId> KeypadName(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_KP_8:
        return KeyId::UP;
    case SDLK_KP_2:
        return KeyId::DOWN;
    case SDLK_KP_4:
        return KeyId::LEFT;
    case SDLK_KP_6:
        return KeyId::RIGHT;
    case SDLK_KP_7:
        return KeyId::HOME;
    case SDLK_KP_1:
        return KeyId::END;
    case SDLK_KP_9:
        return KeyId::PGUP;
    case SDLK_KP_3:
        return KeyId::PGDN;
    case SDLK_KP_0:
        return KeyId::INS;
    case SDLK_KP_PERIOD:
        return KeyId::DEL;
    default:
        return std::nullopt;
    }
}

std::optional<KeyId> KeyName(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_UP:
        return KeyId::UP;
    case SDLK_DOWN:
        return KeyId::DOWN;
    case SDLK_LEFT:
        return KeyId::LEFT;
    case SDLK_RIGHT:
        return KeyId::RIGHT;
    case SDLK_HOME:
        return KeyId::HOME;
    case SDLK_END:
        return KeyId::END;
    case SDLK_PAGEUP:
        return KeyId::PGUP;
    case SDLK_PAGEDOWN:
        return KeyId::PGDN;
    case SDLK_INSERT:
        return KeyId::INS;
    case SDLK_DELETE:
        return KeyId::DEL;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyId::ENTER;
    case SDLK_ESCAPE:
        return KeyId::ESC;
    case SDLK_TAB:
        return KeyId::TAB;
    case SDLK_BACKSPACE:
        return KeyId::BACKSPACE;
    case SDLK_F1:
        return KeyId::F1;
    case SDLK_F2:
        return KeyId::F2;
    case SDLK_F3:
        return KeyId::F3;
    case SDLK_F4:
        return KeyId::F4;
    case SDLK_F5:
        return KeyId::F5;
    case SDLK_F6:
        return KeyId::F6;
    case SDLK_F7:
        return KeyId::F7;
    case SDLK_F8:
        return KeyId::F8;
    case SDLK_F9:
        return KeyId::F9;
    case SDLK_F10:
        return KeyId::F10;
    case SDLK_F11:
        return KeyId::F11;
    case SDLK_F12:
        return KeyId::F12;
    case SDLK_PAUSE:
        return KeyId::BREAK;  // with Ctrl only
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<KeyEvent> PressedKey(const SDL_Keysym& keysym) {
    const unsigned modifiers = Modifiers(keysym.mod);
    std::optional<KeyId> id = KeyName(keysym.sym);
    if (!id && !(keysym.mod & KMOD_NUM)) id = KeypadName(keysym.sym);
    KeyEvent key;
    if (id) return NamedKey(*id, modifiers, key) ? std::optional(key) : std::nullopt;
    const bool printable = keysym.sym >= 32 && keysym.sym <= 126;
    if (printable && (modifiers & (MOD_CTRL | MOD_ALT))) {
        if (CharacterKey(static_cast<char>(keysym.sym), modifiers, key)) return key;
    }
    return std::nullopt;
}

std::vector<KeyEvent> TypedKeys(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t ch = NextUtf8(utf8, at);
        KeyEvent key;
        if (ch >= 32 && ch <= 126 && CharacterKey(static_cast<char>(ch), MOD_NONE, key)) {
            keys.push_back(key);
            continue;
        }
        const int code = UnicodeToCp437(ch);
        if (code > 0) keys.push_back({static_cast<uint8_t>(code), 0, false});
    }
    return keys;
}

}  // namespace platform
