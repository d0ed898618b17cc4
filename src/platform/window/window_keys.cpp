#include "platform/window/window_keys.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

#include "pc/cp437.h"

namespace platform {
using namespace pc;
namespace {

// Mod1 is Alt on every common layout; AltGr is a level shift, whose
// characters come through as key symbols of their own.
unsigned Modifiers(unsigned state) {
    unsigned modifiers = MOD_NONE;
    if (state & ShiftMask) modifiers |= MOD_SHIFT;
    if (state & ControlMask) modifiers |= MOD_CTRL;
    if (state & Mod1Mask) modifiers |= MOD_ALT;
    return modifiers;
}

struct Named {
    unsigned long keysym;
    KeyId id;
};

// With Num Lock off the keypad's symbols are the cursor block's own.
constexpr Named NAMED_KEYS[] = {
    {XK_Up, KeyId::UP},
    {XK_KP_Up, KeyId::UP},
    {XK_Down, KeyId::DOWN},
    {XK_KP_Down, KeyId::DOWN},
    {XK_Left, KeyId::LEFT},
    {XK_KP_Left, KeyId::LEFT},
    {XK_Right, KeyId::RIGHT},
    {XK_KP_Right, KeyId::RIGHT},
    {XK_Home, KeyId::HOME},
    {XK_KP_Home, KeyId::HOME},
    {XK_End, KeyId::END},
    {XK_KP_End, KeyId::END},
    {XK_Prior, KeyId::PGUP},
    {XK_KP_Prior, KeyId::PGUP},
    {XK_Next, KeyId::PGDN},
    {XK_KP_Next, KeyId::PGDN},
    {XK_Insert, KeyId::INS},
    {XK_KP_Insert, KeyId::INS},
    {XK_Delete, KeyId::DEL},
    {XK_KP_Delete, KeyId::DEL},
    {XK_Return, KeyId::ENTER},
    {XK_KP_Enter, KeyId::ENTER},
    {XK_Escape, KeyId::ESC},
    {XK_Tab, KeyId::TAB},
    {XK_ISO_Left_Tab, KeyId::TAB},
    {XK_BackSpace, KeyId::BACKSPACE},
    {XK_F1, KeyId::F1},
    {XK_F2, KeyId::F2},
    {XK_F3, KeyId::F3},
    {XK_F4, KeyId::F4},
    {XK_F5, KeyId::F5},
    {XK_F6, KeyId::F6},
    {XK_F7, KeyId::F7},
    {XK_F8, KeyId::F8},
    {XK_F9, KeyId::F9},
    {XK_F10, KeyId::F10},
    {XK_F11, KeyId::F11},
    {XK_F12, KeyId::F12},
    {XK_Pause, KeyId::BREAK},  // with Ctrl only
    {XK_Break, KeyId::BREAK},
};

std::optional<KeyId> KeyName(unsigned long keysym) {
    for (const Named& named : NAMED_KEYS)
        if (named.keysym == keysym) return named.id;
    return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> PressedKey(unsigned long keysym, unsigned long base, unsigned state) {
    const unsigned modifiers = Modifiers(state);
    KeyEvent key;
    if (const std::optional<KeyId> id = KeyName(keysym))
        return NamedKey(*id, modifiers, key) ? std::optional(key) : std::nullopt;
    const bool printable = base >= 32 && base <= 126;
    if (printable && (modifiers & (MOD_CTRL | MOD_ALT)) &&
        CharacterKey(static_cast<char>(base), modifiers, key))
        return key;
    return std::nullopt;
}

char32_t KeySymCharacter(unsigned long keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<char32_t>(keysym);                             // Latin-1 as it is
    if ((keysym & 0xFF000000) == 0x01000000) return keysym & 0x00FFFFFF;  // Unicode key symbols
    switch (keysym) {
    case XK_KP_0:
    case XK_KP_1:
    case XK_KP_2:
    case XK_KP_3:
    case XK_KP_4:
    case XK_KP_5:
    case XK_KP_6:
    case XK_KP_7:
    case XK_KP_8:
    case XK_KP_9:
        return U'0' + static_cast<char32_t>(keysym - XK_KP_0);
    case XK_KP_Decimal:
        return U'.';
    case XK_KP_Add:
        return U'+';
    case XK_KP_Subtract:
        return U'-';
    case XK_KP_Multiply:
        return U'*';
    case XK_KP_Divide:
        return U'/';
    case XK_KP_Space:
        return U' ';
    case XK_EuroSign:
        return U'€';
    default:
        return 0;
    }
}

std::optional<KeyEvent> TypedKey(char32_t ch) {
    KeyEvent key;
    if (ch >= 32 && ch <= 126 && CharacterKey(static_cast<char>(ch), MOD_NONE, key)) return key;
    const int code = UnicodeToCp437(ch);
    if (code > 0) return KeyEvent{static_cast<uint8_t>(code), 0, false};
    return std::nullopt;
}

std::vector<KeyEvent> TypedKeys(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    for (std::size_t at = 0; at < utf8.size();)
        if (const auto key = TypedKey(NextUtf8(utf8, at))) keys.push_back(*key);
    return keys;
}

}  // namespace platform
