#include "pc/host_keys.h"

#include "pc/machine.h"
#include "pc/sound_device.h"

namespace pc {

const HostKey HOST_KEYS[] = {
    {HostAction::HELP, KeyId::F1, MOD_NONE, HostKeyScope::WINDOW_AND_TERMINAL, "F1",
     "show these keys over the page (the next key closes them)"},
    {HostAction::MUTE, KeyId::F9, MOD_NONE, HostKeyScope::WINDOW_AND_TERMINAL, "F9", "music on/off"},
    {HostAction::FULL_SCREEN, KeyId::F11, MOD_NONE, HostKeyScope::WINDOW, "F11", "full screen on/off"},
    {HostAction::FULL_SCREEN, KeyId::ENTER, MOD_ALT, HostKeyScope::WINDOW, "Alt+Enter", "full screen on/off"},
    {HostAction::SCREENSHOT, KeyId::F12, MOD_NONE, HostKeyScope::WINDOW, "F12",
     "screenshot (glimmox-NNN.png in the current directory)"},
    {HostAction::COPY_TEXT, KeyId::INS, MOD_CTRL, HostKeyScope::WINDOW, "Ctrl+Insert",
     "copy the screen's text"},
};
const int HOST_KEY_COUNT = static_cast<int>(sizeof HOST_KEYS / sizeof HOST_KEYS[0]);

HostAction HostActionFor(const KeyEvent& key, bool window) {
    if (key.isBreak || key.charCode != 0) return HostAction::NONE;  // host keys have no character
    for (const HostKey& k : HOST_KEYS) {
        KeyEvent pressed;
        if (!NamedKey(k.key, k.modifiers, pressed) || pressed.scanCode != key.scanCode) continue;
        if (k.scope == HostKeyScope::WINDOW && !window) continue;
        return k.action;
    }
    return HostAction::NONE;
}

std::string HostKeysHelp() {
    std::string out;
    for (const HostKey& k : HOST_KEYS) {
        std::string line = std::string("  ") + k.name;
        line.resize(16, ' ');
        line += k.what;
        if (k.scope == HostKeyScope::WINDOW) line += " (window)";
        out += line + "\n";
    }
    out += "  Ctrl+C, Ctrl+Break\n                end the magazine at once (so does closing the window)\n";
    return out;
}

std::vector<std::string> HostHelpLines(bool window) {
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
        if (k.scope == HostKeyScope::WINDOW && !window) continue;
        std::string line = k.name;
        line.resize(16, ' ');
        lines.push_back(line + k.what);
    }
    lines.push_back("Ctrl+C          end the magazine at once");
    lines.push_back("mouse wheel     Up and Down");
    lines.push_back("");
    lines.push_back("any key closes this help");
    return lines;
}

std::string MuteNotice() {
    return SoundMuted() ? "music off (F9 turns it on)" : "music on";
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
