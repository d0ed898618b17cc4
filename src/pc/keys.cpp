#include "pc/keys.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace pc {
namespace {

// Scan codes of the main block, US layout, for ASCII 32-126 (unshifted and
// shifted characters share their key's code).
const char* const ROWS[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
const char* const SHIFTED[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
const uint8_t FIRST[] = {0x02, 0x10, 0x1E, 0x2B};

char Shifted(char ch) {
    for (int r = 0; r < 4; ++r)
        if (const char* at = std::strchr(ROWS[r], ch); at && ch != 0) return SHIFTED[r][at - ROWS[r]];
    return ch;
}

uint8_t ScanCodeOf(char ch) {
    if (ch == ' ') return 0x39;
    for (int r = 0; r < 4; ++r) {
        if (const char* at = std::strchr(ROWS[r], ch); at && ch != 0)
            return static_cast<uint8_t>(FIRST[r] + (at - ROWS[r]));
        if (const char* at = std::strchr(SHIFTED[r], ch); at && ch != 0)
            return static_cast<uint8_t>(FIRST[r] + (at - SHIFTED[r]));
    }
    return 0;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Extended {
    KeyId id;
    uint8_t scan, shiftScan, ctrlScan, altScan;
};

// Keys without a character: 0 followed by these codes.
constexpr Extended EXTENDED[] = {
    {KeyId::UP, 72, 72, 141, 152},    {KeyId::DOWN, 80, 80, 145, 160},  {KeyId::LEFT, 75, 75, 115, 155},
    {KeyId::RIGHT, 77, 77, 116, 157}, {KeyId::HOME, 71, 71, 119, 151},  {KeyId::END, 79, 79, 117, 159},
    {KeyId::PGUP, 73, 73, 132, 153},  {KeyId::PGDN, 81, 81, 118, 161},  {KeyId::INS, 82, 82, 146, 162},
    {KeyId::DEL, 83, 83, 147, 163},   {KeyId::F11, 133, 135, 137, 139}, {KeyId::F12, 134, 136, 138, 140},
};

// As a key list is written; read in any case.
constexpr const char* NAMES[] = {"Up",    "Down", "Left",      "Right", "Home", "End", "PgUp",  "PgDn",
                                 "Ins",   "Del",  "F1",        "F2",    "F3",   "F4",  "F5",    "F6",
                                 "F7",    "F8",   "F9",        "F10",   "F11",  "F12", "Enter", "Esc",
                                 "Space", "Tab",  "Backspace", "comma", "Break"};
static_assert(std::size(NAMES) == static_cast<std::size_t>(KeyId::COUNT));

bool FunctionKey(KeyId id, unsigned modifiers, KeyEvent& key) {
    if (id < KeyId::F1 || id > KeyId::F10) return false;
    const int n = static_cast<int>(id) - static_cast<int>(KeyId::F1) + 1;
    int base = 59;
    if (modifiers & MOD_ALT)
        base = 104;
    else if (modifiers & MOD_CTRL)
        base = 94;
    else if (modifiers & MOD_SHIFT)
        base = 84;
    key = {0, static_cast<uint8_t>(base + n - 1), false};
    return true;
}

}  // namespace

bool CharacterKey(char ch, unsigned modifiers, KeyEvent& key) {
    if (ch < 32 || ch > 126) return false;
    const uint8_t scan = ScanCodeOf(ch);
    const bool letter = std::isalpha(static_cast<unsigned char>(ch));
    if (modifiers & MOD_ALT) {
        key = {0, scan, false};  // Alt+letter: the letter key's scan code
        if (std::isdigit(static_cast<unsigned char>(ch)))
            key.scanCode = static_cast<uint8_t>(ch == '0' ? 129 : 120 + (ch - '1'));
        if (ch == '-') key.scanCode = 130;
        if (ch == '=') key.scanCode = 131;
        return scan != 0;
    }
    if (modifiers & MOD_CTRL) {
        if (!letter) return false;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        key = {static_cast<uint8_t>(upper & 0x1F), scan, upper == 'C'};
        return true;
    }
    const char shown = (modifiers & MOD_SHIFT) ? Shifted(ch) : ch;
    key = {static_cast<uint8_t>(shown), scan, false};
    return true;
}

std::optional<KeyId> KeyIdByName(const std::string& name) {
    const std::string lower = Lower(name);
    for (std::size_t i = 0; i < std::size(NAMES); ++i)
        if (lower == Lower(NAMES[i])) return static_cast<KeyId>(i);
    return std::nullopt;
}

const char* KeyIdName(KeyId id) {
    return NAMES[static_cast<std::size_t>(id)];
}

bool NamedKey(KeyId id, unsigned modifiers, KeyEvent& key) {
    if (FunctionKey(id, modifiers, key)) return true;
    for (const Extended& n : EXTENDED) {
        if (id != n.id) continue;
        uint8_t scan = n.scan;
        if (modifiers & MOD_ALT)
            scan = n.altScan;
        else if (modifiers & MOD_CTRL)
            scan = n.ctrlScan;
        else if (modifiers & MOD_SHIFT)
            scan = n.shiftScan;
        key = {0, scan, false};
        return true;
    }
    const bool ctrl = modifiers & MOD_CTRL, alt = modifiers & MOD_ALT, shift = modifiers & MOD_SHIFT;
    if (id == KeyId::ENTER)
        key = alt ? KeyEvent{0, 0x1C} : KeyEvent{static_cast<uint8_t>(ctrl ? 10 : 13), 0x1C};
    else if (id == KeyId::ESC)
        key = alt ? KeyEvent{0, 0x01} : KeyEvent{27, 0x01};
    else if (id == KeyId::SPACE)
        key = alt ? KeyEvent{0, 0x39} : KeyEvent{32, 0x39};
    else if (id == KeyId::TAB)
        key = (shift || ctrl || alt) ? KeyEvent{0, static_cast<uint8_t>(ctrl  ? 148
                                                                        : alt ? 165
                                                                              : 15)}
                                     : KeyEvent{9, 0x0F};
    else if (id == KeyId::BACKSPACE)
        key = alt ? KeyEvent{0, 0x0E} : KeyEvent{static_cast<uint8_t>(ctrl ? 127 : 8), 0x0E};
    else if (id == KeyId::COMMA)
        return CharacterKey(shift ? '<' : ',', modifiers & ~MOD_SHIFT, key);
    else if (id == KeyId::BREAK && ctrl)
        key = {0, 0, true};
    else
        return false;
    return true;
}

}  // namespace pc
