#include "pc/host_keys.h"

#include "pc/machine.h"

namespace pc {
namespace {

constexpr unsigned WINDOWED = ON_WINDOW | ON_WEB;  // the keys of a surface the host draws itself

bool OnPlatform(const HostKey& k, HostPlatform platform) {
    return (k.platforms & (1u << static_cast<unsigned>(platform))) != 0;
}

// The key a row stands for, as the keyboard decoders produce it.
bool RowKey(const HostKey& k, KeyEvent& key) {
    return k.character ? CharacterKey(k.character, k.modifiers, key) : NamedKey(k.key, k.modifiers, key);
}

}  // namespace

const HostKey HOST_KEYS[] = {
    {HostAction::HELP, KeyId::F1, 0, MOD_NONE, ON_ALL, "F1",
     "show these keys over the page (the next key closes them)"},
    {HostAction::MUTE, KeyId::F9, 0, MOD_NONE, ON_ALL, "F9", "music on/off"},
    {HostAction::FULL_SCREEN, KeyId::F11, 0, MOD_NONE, WINDOWED, "F11", "full screen on/off"},
    {HostAction::FULL_SCREEN, KeyId::ENTER, 0, MOD_ALT, WINDOWED, "Alt+Enter", "full screen on/off"},
    {HostAction::SCREENSHOT, KeyId::F12, 0, MOD_NONE, ON_WINDOW, "F12",
     "screenshot (glimmox-NNN.png in the current directory)"},
    {HostAction::SCREENSHOT, KeyId::F12, 0, MOD_NONE, ON_WEB, "F12",
     "screenshot (downloads glimmox-NNN.png)"},
    {HostAction::COPY_TEXT, KeyId::INS, 0, MOD_CTRL, WINDOWED, "Ctrl+Insert", "copy the screen's text"},
    // A page's Ctrl+C copies, as everywhere else on the web; Ctrl+Break breaks there.
    {HostAction::COPY_TEXT, KeyId::COUNT, 'c', MOD_CTRL, ON_WEB, "Ctrl+C", "copy the screen's text"},
};
const int HOST_KEY_COUNT = static_cast<int>(sizeof HOST_KEYS / sizeof HOST_KEYS[0]);

HostAction HostActionFor(const KeyEvent& key, HostPlatform platform) {
    for (const HostKey& k : HOST_KEYS) {
        KeyEvent row;
        if (!OnPlatform(k, platform) || !RowKey(k, row)) continue;
        if (row.charCode == key.charCode && row.scanCode == key.scanCode && row.isBreak == key.isBreak)
            return k.action;
    }
    return HostAction::NONE;
}

std::string HostKeysHelp() {
    std::string out;
    for (const HostKey& k : HOST_KEYS) {
        if (!(k.platforms & (ON_WINDOW | ON_TERMINAL))) continue;
        std::string line = std::string("  ") + k.name;
        line.resize(16, ' ');
        line += k.what;
        if (!(k.platforms & ON_TERMINAL)) line += " (window)";
        out += line + "\n";
    }
    out += "  Ctrl+C, Ctrl+Break\n                end the magazine at once (so does closing the window)\n";
    out +=
        "In the browser edition Ctrl+C copies the screen's text as on any page, F12\n"
        "downloads the screenshot, and Ctrl+Break alone ends the magazine.\n";
    return out;
}

std::vector<std::string> HostHelpLines(HostPlatform platform) {
    std::vector<std::string> lines = {
        "glimmox keys",
        "",
        "Up, Down        move in a menu, scroll a page",
        "Enter           open",
        "Esc             back; in the main menu: the end",
        "PgUp, PgDn, Home, End   in the reader",
        "y, n            the music question",
        "",
    };
    for (const HostKey& k : HOST_KEYS) {
        if (!OnPlatform(k, platform)) continue;
        std::string line = k.name;
        line.resize(16, ' ');
        lines.push_back(line + k.what);
    }
    lines.push_back(platform == HostPlatform::WEB ? "Ctrl+Break      end the magazine at once"
                                                  : "Ctrl+C          end the magazine at once");
    lines.push_back("mouse wheel     Up and Down");
    if (platform == HostPlatform::WEB) {
        lines.push_back("a finger        on the picture moves the text with it");
        lines.push_back("Tab             the page's buttons (Enter, Space press one)");
    }
    lines.push_back("");
    lines.push_back("any key closes this help");
    return lines;
}

void WheelNotch(bool up) {
    Machine& m = TheMachine();
    if (m.keys.size() >= 2) return;
    KeyEvent key;
    if (NamedKey(up ? KeyId::UP : KeyId::DOWN, MOD_NONE, key)) TypeKey(key);
}

void DeliverKey(const KeyEvent& key) {
    if (key.isBreak)
        RequestBreak();
    else
        TypeKey(key);
}

void RequestBreak() {
    TheMachine().breakRequested = true;
}

}  // namespace pc
