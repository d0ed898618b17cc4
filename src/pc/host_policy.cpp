/*
 * Turns a key press or wheel notch into a change of the overlay, a platform action, a break or a
 * key for the magazine. TakeKeyPress looks up the host action, closes a shown help, then hands
 * over to Act, RequestBreak or Deliver. The overlay belongs to the caller, who also supplies the
 * time and polls ExpireNotice to end what Act has put up.
 */
#include "pc/host_policy.h"

#include "pc/machine.h"
#include "pc/screen_print.h"
#include "pc/sound_device.h"

namespace pc {
namespace {

void Changed(const HostActions& a) {
    if (a.changed) a.changed();
}

void Deliver(const HostActions& a, const KeyEvent& key) {
    if (a.deliver)
        a.deliver(key);
    else
        TypeKey(key);
}

void Act(HostOverlay& o, HostAction action, const HostActions& a, int64_t now) {
    switch (action) {
    case HostAction::HELP:
        o.helpShown = true;
        o.notice.clear();
        Changed(a);
        break;
    case HostAction::MUTE:
        if (MusicCanPlay()) ToggleSoundMute();
        // Read after the toggle, so that the notice tells the new state.
        o.notice = MuteNotice();
        o.noticeUntilNs = now + NOTICE_NS;
        Changed(a);
        break;
    case HostAction::FULL_SCREEN:
        if (a.fullScreen) a.fullScreen();
        break;
    case HostAction::SCREENSHOT:
        if (a.screenshot) a.screenshot();
        break;
    case HostAction::COPY_TEXT:
        if (a.copyText) a.copyText(ScreenText(TheMachine().device));
        break;
    case HostAction::NONE:
        break;
    }
}

}  // namespace

void TakeKeyPress(HostOverlay& o, HostPlatform platform, const std::optional<KeyEvent>& key,
                  const HostActions& a, int64_t nowNs) {
    const HostAction action = key ? HostActionFor(*key, platform) : HostAction::NONE;
    const bool helpWasShown = o.helpShown;
    if (helpWasShown) {
        o.helpShown = false;
        Changed(a);
    }
    // Without this return F1 would close the help and Act would open it again at once.
    if (!key || (action == HostAction::HELP && helpWasShown)) return;
    // The action is tested before isBreak, which lets Ctrl+C on the web copy although its event is
    // also marked as a break.
    if (action != HostAction::NONE)
        Act(o, action, a, nowNs);
    else if (key->isBreak)
        RequestBreak();
    else if (!helpWasShown)
        Deliver(a, *key);
}

void TakeWheelNotch(HostOverlay& o, bool up, const HostActions& a) {
    if (o.helpShown)
        TakeKeyPress(o, HostPlatform::WINDOW, std::nullopt, a, 0);
    else
        WheelNotch(up);
}

bool ExpireNotice(HostOverlay& o, int64_t nowNs) {
    // A notice set at 10 s ends at 11.5 s exactly, and true is returned just once, because the
    // text is then empty.
    if (o.notice.empty() || nowNs < o.noticeUntilNs) return false;
    o.notice.clear();
    return true;
}

int64_t NoticeEndNs(const HostOverlay& o) {
    return o.notice.empty() ? 0 : o.noticeUntilNs;
}

std::string MuteNotice() {
    if (!MusicCanPlay()) return "no music this run";
    return SoundMuted() ? "music off (F9 turns it on)" : "music on";
}

}  // namespace pc
