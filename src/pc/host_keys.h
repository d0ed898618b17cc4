// The keys the host keeps for itself: one table for every platform and for
// --help. A platform turns its own key events into a KeyId and modifiers,
// asks HostActionFor, and carries out the action it gets, or hands the key
// on to the magazine (DeliverKey).
#pragma once

#include <string>
#include <vector>

#include "pc/keys.h"

namespace pc {

enum class HostAction { NONE, HELP, MUTE, FULL_SCREEN, SCREENSHOT, COPY_TEXT };

// Where a host key works: the keyboard's platforms, or the window only.
enum class HostKeyScope { WINDOW_AND_TERMINAL, WINDOW };

struct HostKey {
    HostAction action;
    KeyId key;
    unsigned modifiers;
    HostKeyScope scope;
    const char* name;  // as --help writes it
    const char* what;
};

extern const HostKey HOST_KEYS[];
extern const int HOST_KEY_COUNT;

// The action of a decoded key on a platform that offers the window's keys
// (window true) or only the shared ones; NONE for a key of the magazine's.
HostAction HostActionFor(const KeyEvent& key, bool window);

// The host keys as lines of --help, each key once.
std::string HostKeysHelp();

// The help a platform shows over the frame for F1, one string a line
// (ASCII, at most 60 characters): the magazine's keys, then the host keys.
std::vector<std::string> HostHelpLines(bool window);

// What F9 says it did, for a platform's short notice over the frame.
std::string MuteNotice();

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
