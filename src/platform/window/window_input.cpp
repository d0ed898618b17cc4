// The window's input: the X server's key, wheel and window events as PC
// keys in the queue, and the host keys carried out (the help and notices
// drawn over the picture, full screen, screenshot, copy, mute).
#include <cstdlib>

#include "pc/blink.h"
#include "pc/clock.h"
#include "pc/host_policy.h"
#include "pc/machine.h"
#include "pc/screen_print.h"
#include "pc/sound_device.h"
#include "platform/window/window_clipboard.h"
#include "platform/window/window_display.h"
#include "platform/window/window_image.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_shot.h"
#include "platform/window/window_state.h"
// After the host's headers: Xlib's macros (KeyPress) must not meet its names.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace platform {
using namespace pc;
namespace {

constexpr int64_t MS = 1'000'000;
constexpr int64_t TYPEMATIC_DELAY_NS = 500 * MS;                     // the BIOS's defaults: 500 ms,
constexpr int64_t TYPEMATIC_PERIOD_NS = 1'000'000'000LL * 10 / 109;  // then 10.9 keys a second
constexpr std::size_t TYPEMATIC_QUEUE_LIMIT = 15;                    // the BIOS buffer's room

}  // namespace

// The title names the help key, the last screenshot and music turned off;
// in ASCII, which every window manager shows alike.
void UpdateTitle(WindowState& s) {
    std::string title = "glimmox";
    if (!s.titleNote.empty()) title += " (" + s.titleNote + ")";
    if (SoundMuted()) title += " - music off";
    title += " - F1 help";
    SetTitle(s, title);
}

// The picture under an overlay that goes is drawn again at the next frame.
void CloseOverlay(WindowState& s) {
    s.shown.stale.Add(HideOverlay(s.overlay));
}

namespace {

void ToggleFullscreen(WindowState& s) {
    SetFullscreen(s, !s.fullscreen);
}

void TakeScreenshot(const Machine& m, WindowState& s) {
    const int64_t since = SteadyNowNs() - s.originNs;
    const std::string name =
        SaveScreenshot(m.device, BlinkShown(since, CURSOR_BLINK_NS), BlinkShown(since, CHARACTER_BLINK_NS));
    s.titleNote = name.empty() ? "screenshot failed" : name;
    UpdateTitle(s);
}

void OpenOverlay(WindowState& s, OverlayKind kind, std::vector<std::string> lines) {
    CloseOverlay(s);
    ShowOverlay(s.overlay, kind, std::move(lines));
    s.shown.stale.Add(s.overlay.box);
}

// The help or the notice as the host's policy has it now.
void ShowHostOverlay(WindowState& s) {
    const HostOverlay& host = s.hostOverlay;
    if (host.helpShown) {
        if (s.overlay.kind != OverlayKind::HELP)
            OpenOverlay(s, OverlayKind::HELP, HostHelpLines(HostPlatform::WINDOW));
    } else if (!host.notice.empty()) {
        OpenOverlay(s, OverlayKind::NOTICE, {host.notice});
    } else {
        CloseOverlay(s);
    }
    UpdateTitle(s);
}

HostActions Actions(Machine& m, WindowState& s, const XKeyEvent* e) {
    HostActions actions;
    actions.fullScreen = [&s] { ToggleFullscreen(s); };
    actions.screenshot = [&m, &s] { TakeScreenshot(m, s); };
    const Time time = e ? e->time : CurrentTime;
    actions.copyText = [&s, time](const std::string& text) { OfferClipboard(s, text, time); };
    const unsigned keycode = e ? e->keycode : 0;
    actions.deliver = [&s, keycode](const KeyEvent& key) {
        TypeKey(key);
        s.typematic = {true, key, keycode, SteadyNowNs() + TYPEMATIC_DELAY_NS};
    };
    actions.changed = [&s] { ShowHostOverlay(s); };
    return actions;
}

// The system's own repeat is not used: the typematic repeats with the
// BIOS's timing, so a press of a key that is down already is dropped.
void OnKeyPress(Machine& m, WindowState& s, XKeyEvent& e) {
    const bool repeat = e.keycode < s.keysDown.size() && s.keysDown[e.keycode];
    if (e.keycode < s.keysDown.size()) s.keysDown[e.keycode] = true;
    if (repeat) return;
    char text[16];
    KeySym keysym = NoSymbol;
    XLookupString(&e, text, sizeof text, &keysym, nullptr);
    if (IsModifierKey(keysym)) return;
    // A named key or a code, else the character its symbol types.
    std::optional<KeyEvent> key = PressedKey(keysym, XLookupKeysym(&e, 0), e.state);
    if (!key) key = TypedKey(KeySymCharacter(keysym));
    TakeKeyPress(s.hostOverlay, HostPlatform::WINDOW, key, Actions(m, s, &e), SteadyNowNs());
}

void OnKeyRelease(WindowState& s, const XKeyEvent& e) {
    if (e.keycode < s.keysDown.size()) s.keysDown[e.keycode] = false;
    if (e.keycode == s.typematic.keycode) s.typematic.held = false;
}

// Each notch types Up or Down as the keyboard would; with the help shown,
// the wheel closes it like a key.
void OnButton(Machine& m, WindowState& s, const XButtonEvent& e) {
    if (e.button != Button4 && e.button != Button5) return;
    TakeWheelNotch(s.hostOverlay, e.button == Button4, Actions(m, s, nullptr));
}

void OnConfigure(WindowState& s, const XConfigureEvent& e) {
    if (e.width == s.width && e.height == s.height) return;
    s.width = e.width;
    s.height = e.height;
    s.surfaceStale = true;
}

// The window manager says whether the window is full screen now.
void OnState(WindowState& s) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool full = false;
    if (XGetWindowProperty(s.display, s.window, s.atoms.state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            full |= reinterpret_cast<const Atom*>(data)[i] == s.atoms.fullscreen;
    if (data) XFree(data);
    s.fullscreen = full;
}

void OnClientMessage(WindowState& s, const XClientMessageEvent& e) {
    if (e.message_type != s.atoms.protocols || static_cast<Atom>(e.data.l[0]) != s.atoms.deleteWindow) return;
    s.closing = true;
    RequestBreak();
}

// Another client destroyed the window (xdotool windowclose, a killed
// frame): the same ending as its close button, with nothing more drawn.
void OnDestroyed(WindowState& s, const XDestroyWindowEvent& e) {
    if (e.window != s.window) return;
    s.window = 0;
    s.closing = true;
    RequestBreak();
}

void OnFocusOut(WindowState& s) {
    s.typematic.held = false;
    s.keysDown.reset();
}

void OnEvent(Machine& m, WindowState& s, XEvent& e) {
    switch (e.type) {
    case KeyPress:
        OnKeyPress(m, s, e.xkey);
        break;
    case KeyRelease:
        OnKeyRelease(s, e.xkey);
        break;
    case ButtonPress:
        OnButton(m, s, e.xbutton);
        break;
    case Expose:  // what the server lost of the window, from our pixels
        if (!s.surfaceStale) SendImageRect(s, e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height);
        break;
    case ConfigureNotify:
        OnConfigure(s, e.xconfigure);
        break;
    case MapNotify:
        s.mapped = true;
        break;
    case DestroyNotify:
        OnDestroyed(s, e.xdestroywindow);
        break;
    case PropertyNotify:
        if (e.xproperty.atom == s.atoms.state) OnState(s);
        break;
    case ClientMessage:
        OnClientMessage(s, e.xclient);
        break;
    case FocusOut:
        OnFocusOut(s);
        break;
    case SelectionRequest:
        AnswerClipboardRequest(s, e.xselectionrequest);
        break;
    case MappingNotify:
        XRefreshKeyboardMapping(&e.xmapping);
        break;
    default:
        break;
    }
}

}  // namespace

void DrainEvents(Machine& m, WindowState& s) {
    while (XPending(s.display)) {
        XEvent e;
        XNextEvent(s.display, &e);
        OnEvent(m, s, e);
    }
}

void RunTypematic(Machine& m, Typematic& t, int64_t now) {
    if (!t.held || now < t.nextNs) return;
    if (m.keys.size() < TYPEMATIC_QUEUE_LIMIT) TypeKey(t.key);
    t.nextNs += TYPEMATIC_PERIOD_NS;
    if (t.nextNs < now) t.nextNs = now + TYPEMATIC_PERIOD_NS;
}

}  // namespace platform
