/*
 * Turns key names and characters into pairs of character code and scan code. ParseKeyList splits
 * the list at commas, takes a repeat count off the end of each item and modifier prefixes off its
 * front, then hands single characters to CharacterKey and longer names to NamedKey. NamedKey tries
 * the function keys, then the table of keys without a character, then the keys that have one.
 * Where several modifiers are held, Alt wins over Ctrl and Ctrl over Shift, apart from a few keys
 * that treat them alike.
 */
#include "host/keylist.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace host {
namespace {

// Scan codes of the main block, US layout, for ASCII 32-126 (unshifted and
// shifted characters share their key's code).
const char* const ROWS[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
// Must line up with ROWS column by column, since a character's position alone gives its partner
// and its scan code.
const char* const SHIFTED[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
// The scan code of each row's first key; the rest follow by position. 'e' is at index 2 of the
// second row: 0x10 + 2 = 0x12.
const uint8_t FIRST[] = {0x02, 0x10, 0x1E, 0x2B};

// Characters outside ROWS, such as capitals, blanks and signs that are already shifted, come back
// unchanged.
char Shifted(char ch) {
    for (int r = 0; r < 4; ++r)
        if (const char* at = std::strchr(ROWS[r], ch); at && ch != 0) return SHIFTED[r][at - ROWS[r]];
    return ch;
}

uint8_t ScanCodeOf(char ch) {
    if (ch == ' ') return 0x39;
    for (int r = 0; r < 4; ++r) {
        // strchr also finds the terminating zero of a string, so without the test for 0 a zero
        // character would get a scan code.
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

struct Named {
    const char* name;
    uint8_t charCode;
    uint8_t scan, shiftScan, ctrlScan, altScan;  // for keys without a character
};

// Keys without a character: 0 followed by these codes.
constexpr Named EXTENDED[] = {
    {"up", 0, 72, 72, 141, 152},    {"down", 0, 80, 80, 145, 160},  {"left", 0, 75, 75, 115, 155},
    {"right", 0, 77, 77, 116, 157}, {"home", 0, 71, 71, 119, 151},  {"end", 0, 79, 79, 117, 159},
    {"pgup", 0, 73, 73, 132, 153},  {"pgdn", 0, 81, 81, 118, 161},  {"ins", 0, 82, 82, 146, 162},
    {"del", 0, 83, 83, 147, 163},   {"f11", 0, 133, 135, 137, 139}, {"f12", 0, 134, 136, 138, 140},
};

// Expects a lower-case name. F11 and F12 are turned down here and found in EXTENDED, because their
// codes do not follow on from F10. The length limit keeps the number small enough for stoi.
// Ctrl+F3 gives 94 + 3 - 1 = 96.
bool FunctionKey(const std::string& name, unsigned modifiers, KeyEvent& key) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'f' ||
        !std::all_of(name.begin() + 1, name.end(), ::isdigit))
        return false;
    const int n = std::stoi(name.substr(1));
    if (n < 1 || n > 10) return false;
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
    // Tested before Ctrl, so Ctrl+Alt counts as Alt. The character code is 0 and the scan code
    // alone names the key.
    if (modifiers & MOD_ALT) {
        key = {0, scan, false};  // Alt+letter: the letter key's scan code
        // The digit row has its own Alt codes, running on from '1' at 120 through '9' at 128 to
        // '0' at 129, then '-' and '='.
        if (std::isdigit(static_cast<unsigned char>(ch)))
            key.scanCode = static_cast<uint8_t>(ch == '0' ? 129 : 120 + (ch - '1'));
        if (ch == '-') key.scanCode = 130;
        if (ch == '=') key.scanCode = 131;
        return scan != 0;
    }
    if (modifiers & MOD_CTRL) {
        if (!letter) return false;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The low five bits of a capital are its control code: 'C' is 0x43, which gives 3 and also
        // marks a break request.
        key = {static_cast<uint8_t>(upper & 0x1F), scan, upper == 'C'};
        return true;
    }
    const char shown = (modifiers & MOD_SHIFT) ? Shifted(ch) : ch;
    key = {static_cast<uint8_t>(shown), scan, false};
    return true;
}

// Names match in any letter case. key is left as it was when the name is unknown.
bool NamedKey(const std::string& rawName, unsigned modifiers, KeyEvent& key) {
    const std::string name = Lower(rawName);
    if (FunctionKey(name, modifiers, key)) return true;
    for (const Named& n : EXTENDED) {
        if (name != n.name) continue;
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
    // A comma needs a name because ParseKeyList splits at the character itself. "break" counts
    // only together with Ctrl.
    const bool ctrl = modifiers & MOD_CTRL, alt = modifiers & MOD_ALT, shift = modifiers & MOD_SHIFT;
    if (name == "enter")
        key = alt ? KeyEvent{0, 0x1C} : KeyEvent{static_cast<uint8_t>(ctrl ? 10 : 13), 0x1C};
    else if (name == "esc")
        key = alt ? KeyEvent{0, 0x01} : KeyEvent{27, 0x01};
    else if (name == "space")
        key = alt ? KeyEvent{0, 0x39} : KeyEvent{32, 0x39};
    else if (name == "tab")
        key = (shift || ctrl || alt) ? KeyEvent{0, static_cast<uint8_t>(ctrl  ? 148
                                                                        : alt ? 165
                                                                              : 15)}
                                     : KeyEvent{9, 0x0F};
    else if (name == "backspace")
        key = alt ? KeyEvent{0, 0x0E} : KeyEvent{static_cast<uint8_t>(ctrl ? 127 : 8), 0x0E};
    else if (name == "comma")
        return CharacterKey(shift ? '<' : ',', modifiers & ~MOD_SHIFT, key);
    else if (name == "break" && ctrl)
        key = {0, 0, true};
    else
        return false;
    return true;
}

// Appends to keys, so the keys of items before a bad one stay in it on failure. An empty list is
// valid and adds nothing.
bool ParseKeyList(const std::string& list, std::vector<KeyEvent>& keys, std::string& error) {
    std::size_t start = 0;
    // The test lets start equal the size, so a trailing comma yields one more, empty item and is
    // reported as an error.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        const std::string original = item;
        start = end + 1;
        if (item.empty()) {
            if (end == list.size() && list.empty()) break;
            error = "--keys: empty item in '" + list + "'";
            return false;
        }
        int repeat = 1;
        // The last star counts, and only with something before it and digits alone after it. "*"
        // is therefore the star key itself, and "**3" is three stars.
        const std::size_t star = item.rfind('*');
        if (star != std::string::npos && star > 0 && star + 1 < item.size() &&
            std::all_of(item.begin() + static_cast<long>(star) + 1, item.end(), ::isdigit)) {
            // More than six digits become a number just over the limit, which fails below without
            // stoi having to read a number too large for it.
            repeat = item.size() - star - 1 > 6 ? 1000001 : std::stoi(item.substr(star + 1));
            item.resize(star);
        }
        unsigned modifiers = MOD_NONE;
        // Takes one prefix per pass, so prefixes may come in any order. At least one character is
        // left over: "shift++" becomes Shift with "+".
        for (bool more = true; more && item.size() > 1;) {
            const std::string lower = Lower(item);
            more = false;
            for (auto [prefix, mod] :
                 {std::pair{"shift+", MOD_SHIFT}, {"ctrl+", MOD_CTRL}, {"alt+", MOD_ALT}}) {
                if (lower.rfind(prefix, 0) == 0 && item.size() > std::strlen(prefix)) {
                    modifiers |= mod;
                    item.erase(0, std::strlen(prefix));
                    more = true;
                }
            }
        }
        KeyEvent key;
        const bool ok =
            item.size() == 1 ? CharacterKey(item[0], modifiers, key) : NamedKey(item, modifiers, key);
        if (!ok || repeat < 1 || repeat > 1000000) {
            error = "--keys: unknown key '" + original + "'";
            return false;
        }
        keys.insert(keys.end(), static_cast<std::size_t>(repeat), key);
        if (end == list.size()) break;
    }
    return true;
}

}  // namespace host
