// The window's input: SDL's keyboard, wheel and window events as PC keys
// in the queue, and the host keys carried out (the help and notices drawn
// over the picture, full screen, screenshot, copy, mute).
#include <SDL.h>

#include <cstdlib>

#include "pc/blink.h"
#include "pc/clock.h"
#include "pc/host_keys.h"
#include "pc/machine.h"
#include "pc/screen_print.h"
#include "pc/sound_device.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_shot.h"
#include "platform/window/window_state.h"

namespace platform {
using namespace pc;
namespace {

constexpr int64_t MS = 1'000'000;
constexpr int64_t TYPEMATIC_DELAY_NS = 500 * MS;                     // the BIOS's defaults: 500 ms,
constexpr int64_t TYPEMATIC_PERIOD_NS = 1'000'000'000LL * 10 / 109;  // then 10.9 keys a second
constexpr std::size_t TYPEMATIC_QUEUE_LIMIT = 15;                    // the BIOS buffer's room
constexpr int64_t NOTICE_NS = 1500 * MS;

}  // namespace

// The title names the help key, the last screenshot and music turned off;
// in ASCII, which SDL sets in any locale.
void UpdateTitle(WindowState& s) {
    std::string title = "glimmox";
    if (!s.titleNote.empty()) title += " (" + s.titleNote + ")";
    if (SoundMuted()) title += " - music off";
    title += " - F1 help";
    SDL_SetWindowTitle(s.window, title.c_str());
}

// The picture under an overlay that goes is drawn again at the next frame.
void CloseOverlay(WindowState& s) {
    s.shown.stale.Add(HideOverlay(s.overlay));
}

namespace {

void ToggleFullscreen(WindowState& s) {
    const bool full = SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    s.surfaceStale = true;
}

void TakeScreenshot(const Machine& m, WindowState& s) {
    const int64_t since = SteadyNowNs() - s.originNs;
    const std::string name =
        SaveScreenshot(m.device, BlinkShown(since, CURSOR_BLINK_NS), BlinkShown(since, CHARACTER_BLINK_NS));
    s.titleNote = name.empty() ? "screenshot failed" : name;
    UpdateTitle(s);
}

void OpenOverlay(WindowState& s, OverlayKind kind, std::vector<std::string> lines, int64_t untilNs) {
    CloseOverlay(s);
    ShowOverlay(s.overlay, kind, std::move(lines), untilNs);
    s.shown.stale.Add(s.overlay.box);
}

void DoHostAction(Machine& m, WindowState& s, HostAction action) {
    switch (action) {
    case HostAction::FULL_SCREEN:
        ToggleFullscreen(s);
        break;
    case HostAction::SCREENSHOT:
        TakeScreenshot(m, s);
        break;
    case HostAction::COPY_TEXT:
        SDL_SetClipboardText(ScreenText(m.device).c_str());
        break;
    case HostAction::MUTE:
        ToggleSoundMute();
        OpenOverlay(s, OverlayKind::NOTICE, {MuteNotice()}, SteadyNowNs() + NOTICE_NS);
        UpdateTitle(s);
        break;
    case HostAction::HELP:
        OpenOverlay(s, OverlayKind::HELP, HostHelpLines(true), 0);
        break;
    case HostAction::NONE:
        break;
    }
}

void Press(WindowState& s, const KeyEvent& key, SDL_Scancode scancode) {
    TypeKey(key);
    s.typematic = {true, key, scancode, SteadyNowNs() + TYPEMATIC_DELAY_NS};
}

bool IsModifier(SDL_Keycode key) {
    switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
        return true;
    default:
        return false;
    }
}

// The key after F1 closes the help and never reaches the magazine (its
// text is dropped with it); a break still breaks, and another host key
// (a screenshot, say) still does its work.
void CloseHelpByKey(Machine& m, WindowState& s, const SDL_KeyboardEvent& e) {
    if (IsModifier(e.keysym.sym)) return;
    s.ignoreText = true;
    CloseOverlay(s);
    const auto key = PressedKey(e.keysym);
    if (!key) return;
    const HostAction action = HostActionFor(*key, true);
    if (action != HostAction::NONE && action != HostAction::HELP)
        DoHostAction(m, s, action);
    else if (key->isBreak)
        RequestBreak();
}

void OnKeyDown(Machine& m, WindowState& s, const SDL_KeyboardEvent& e) {
    // The system's own repeat is not used: the typematic repeats with the
    // BIOS's timing. Its text follows and is dropped with it.
    s.ignoreText = e.repeat != 0;
    if (e.repeat) return;
    if (s.overlay.kind == OverlayKind::HELP) {
        CloseHelpByKey(m, s, e);
        return;
    }
    if (const auto key = PressedKey(e.keysym)) {
        s.ignoreText = true;
        if (const HostAction action = HostActionFor(*key, true); action != HostAction::NONE)
            DoHostAction(m, s, action);
        else if (key->isBreak)
            RequestBreak();
        else
            Press(s, *key, e.keysym.scancode);
        return;
    }
    s.textScancode = e.keysym.scancode;
}

void OnText(WindowState& s, const char* text) {
    if (s.ignoreText) {
        s.ignoreText = false;
        return;
    }
    const std::vector<KeyEvent> keys = TypedKeys(text);
    for (const KeyEvent& key : keys) TypeKey(key);
    if (keys.size() == 1) s.typematic = {true, keys[0], s.textScancode, SteadyNowNs() + TYPEMATIC_DELAY_NS};
}

// Each notch types Up or Down as the keyboard would; with the help shown,
// the wheel closes it like a key.
void OnWheel(WindowState& s, const SDL_MouseWheelEvent& e) {
    const int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (notches == 0) return;
    if (s.overlay.kind == OverlayKind::HELP) {
        CloseOverlay(s);
        return;
    }
    for (int i = 0; i < std::abs(notches); ++i) WheelNotch(notches > 0);
}

void OnWindowEvent(WindowState& s, const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        s.closing = true;
        RequestBreak();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        s.surfaceStale = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        s.exposed = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        s.typematic.held = false;
        break;
    default:
        break;
    }
}

}  // namespace

void DrainEvents(Machine& m, WindowState& s) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            s.closing = true;
            m.breakRequested = true;
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(s, e.window);
            break;
        case SDL_KEYDOWN:
            OnKeyDown(m, s, e.key);
            break;
        case SDL_KEYUP:
            if (e.key.keysym.scancode == s.typematic.scancode) s.typematic.held = false;
            break;
        case SDL_TEXTINPUT:
            OnText(s, e.text.text);
            break;
        case SDL_MOUSEWHEEL:
            OnWheel(s, e.wheel);
            break;
        default:
            break;
        }
    }
    if (s.exposed && !s.surfaceStale) SDL_UpdateWindowSurface(s.window);
    s.exposed = false;
}

void RunTypematic(Machine& m, Typematic& t, int64_t now) {
    if (!t.held || now < t.nextNs) return;
    if (m.keys.size() < TYPEMATIC_QUEUE_LIMIT) TypeKey(t.key);
    t.nextNs += TYPEMATIC_PERIOD_NS;
    if (t.nextNs < now) t.nextNs = now + TYPEMATIC_PERIOD_NS;
}

}  // namespace platform
