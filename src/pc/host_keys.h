// The keys the host keeps for itself: one table for every platform and for
// --help. A platform turns its own key events into a KeyEvent and hands it
// to the presenter policy (pc/host_policy.h), which asks HostActionFor.
#pragma once

#include <string>
#include <vector>

#include "pc/keys.h"

namespace pc {

enum class HostAction { NONE, HELP, MUTE, FULL_SCREEN, SCREENSHOT, COPY_TEXT };

// The platforms that show the magazine and take its keys.
enum class HostPlatform { WINDOW, TERMINAL, WEB };

// Where a host key works: a set of platforms.
enum HostPlatformSet : unsigned {
    ON_WINDOW = 1u << static_cast<unsigned>(HostPlatform::WINDOW),
    ON_TERMINAL = 1u << static_cast<unsigned>(HostPlatform::TERMINAL),
    ON_WEB = 1u << static_cast<unsigned>(HostPlatform::WEB),
    ON_ALL = ON_WINDOW | ON_TERMINAL | ON_WEB,
};

struct HostKey {
    HostAction action;
    KeyId key;       // a named key, unless character is set
    char character;  // a character key (with Ctrl: its control code), or 0
    unsigned modifiers;
    unsigned platforms;  // HostPlatformSet bits
    const char* name;    // as --help writes it
    const char* what;
};

extern const HostKey HOST_KEYS[];
extern const int HOST_KEY_COUNT;

// The action of a decoded key on a platform; NONE for a key of the
// magazine's (a break is one too, unless the platform's table takes it).
HostAction HostActionFor(const KeyEvent& key, HostPlatform platform);

// The host keys of the window and the terminal as lines of --help, each
// key once.
std::string HostKeysHelp();

// The help a platform shows over the frame for F1, one string a line
// (ASCII, at most 76 characters: a framed box on the screen): the
// magazine's keys, then the host keys.
std::vector<std::string> HostHelpLines(HostPlatform platform);

// One notch of a mouse wheel: an Up or Down into the key queue, as the
// keyboard would type it, dropped while two or more keys already wait so
// that a spun wheel never piles keys up behind a slow screen.
void WheelNotch(bool up);

// A key from a keyboard: a break item asks for a break at once, any other
// key joins the queue.
void DeliverKey(const KeyEvent& key);

// The break request of Ctrl+C, Ctrl+Break or a closed window, noticed by
// the console at its next key read or write.
void RequestBreak();

}  // namespace pc
