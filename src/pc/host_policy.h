// The presenters' one policy for the host keys and what they lay over the
// frame: a break always breaks; a host key closes the help and acts; any
// other key closes the help and goes no further, or with no help shown goes
// to the magazine. A notice (F9's) shows for a moment. Each platform brings
// only its own actions and draws the help and the notice its own way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pc/host_keys.h"

namespace pc {

constexpr int64_t NOTICE_NS = 1'500'000'000;

// What the presenter lays over the frame.
struct HostOverlay {
    bool helpShown = false;
    std::string notice;  // shown until noticeUntilNs (steady clock), when not empty
    int64_t noticeUntilNs = 0;
};

// A platform's own part of the host keys. Unset actions do nothing;
// deliver defaults to the key queue.
struct HostActions {
    std::function<void()> fullScreen;
    std::function<void()> screenshot;
    std::function<void(const std::string& text)> copyText;
    // A key for the magazine (a window starts its typematic here).
    std::function<void(const KeyEvent& key)> deliver;
    // The help or the notice came or went, or the music was muted: draw
    // the overlay and the title anew.
    std::function<void()> changed;
};

// A key press on the platform, at nowNs; none for a key the PC has no code
// for (it only closes the help). A lone modifier is no press.
void TakeKeyPress(HostOverlay& overlay, HostPlatform platform, const std::optional<KeyEvent>& key,
                  const HostActions& actions, int64_t nowNs);

// One notch of the wheel: Up or Down, or with the help shown its close.
void TakeWheelNotch(HostOverlay& overlay, bool up, const HostActions& actions);

// Ends a notice whose time is up; true when it ended (draw anew).
bool ExpireNotice(HostOverlay& overlay, int64_t nowNs);

// When the shown notice ends; 0 with none.
int64_t NoticeEndNs(const HostOverlay& overlay);

// What F9 says it did.
std::string MuteNotice();

}  // namespace pc
