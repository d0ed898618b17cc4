// The window presenter: the adapter's frame in an SDL window, drawn on the
// program's thread inside the host's waits and key reads. Only the cells
// that changed are drawn and scaled again, into the window's own pixel
// surface: no GPU context, so the window is up at once and a blinking
// cursor costs next to nothing.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "pc/blink.h"
#include "pc/host_keys.h"
#include "pc/machine.h"
#include "pc/render.h"
#include "pc/screen_print.h"
#include "pc/sound_device.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_scaler.h"
#include "platform/window/window_shot.h"

namespace platform {
using namespace pc;
namespace {

constexpr int64_t MS = 1'000'000;
constexpr int64_t TYPEMATIC_DELAY_NS = 500 * MS;                     // the BIOS's defaults: 500 ms,
constexpr int64_t TYPEMATIC_PERIOD_NS = 1'000'000'000LL * 10 / 109;  // then 10.9 keys a second
constexpr std::size_t TYPEMATIC_QUEUE_LIMIT = 15;                    // the BIOS buffer's room
constexpr int64_t IDLE_REST_NS = 20 * MS;  // between polls; an event ends the rest at once
constexpr int64_t PRESENT_OVERHEAD_NS = MS / 5;

struct Typematic {
    bool held = false;
    KeyEvent key;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    int64_t nextNs = 0;
};

struct WindowState {
    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the window's pixels
    SDL_Surface* canvas = nullptr;   // 0x00RRGGBB pixels when the window's are of another format
    bool surfaceStale = true;
    bool exposed = false;
    PictureRect picture;
    Scaler scaler;
    std::vector<uint32_t> frame;
    ShownFrame shown;
    uint64_t presentedVersion = 0;
    int64_t originNs = 0;
    int64_t lastPresentNs = 0;
    int64_t refreshNs = 1'000'000'000LL / 60;
    double nsPerPixel = 3.0;
    bool closing = false;
    bool ignoreText = false;
    SDL_Scancode textScancode = SDL_SCANCODE_UNKNOWN;
    Typematic typematic;
};

WindowState state;

void SetHints() {
    // The magazine reads no composed characters, and parsing the system's
    // compose table is a third of the window's start-up.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // With no session bus, SDL's D-Bus client would try to start one for
    // the display (dbus-launch --autolaunch); the magazine needs none.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");        // the host handles SIGINT and SIGTERM
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the plain window surface, no GL
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

bool StartVideo() {
    if (state.videoUp) return true;
    SetHints();
    state.videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return state.videoUp;
}

bool Available() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    return StartVideo();
}

bool CellsMatchWindow(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 && f->Bmask == 0x0000FF;
}

// Black around the picture; the picture itself is drawn over anyway.
void FillBorders(SDL_Surface* target, const PictureRect& p) {
    const SDL_Rect bars[] = {{0, 0, target->w, p.y},
                             {0, p.y + p.height, target->w, target->h - p.y - p.height},
                             {0, p.y, p.x, p.height},
                             {p.x + p.width, p.y, target->w - p.x - p.width, p.height}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, 0);
}

// The window's surface after a resize, and the picture's place in it.
bool PrepareSurface(Machine& m, WindowState& s) {
    s.surface = SDL_GetWindowSurface(s.window);
    if (!s.surface) return false;
    if (s.canvas) SDL_FreeSurface(s.canvas);
    s.canvas = CellsMatchWindow(s.surface) ? nullptr
                                           : SDL_CreateRGBSurfaceWithFormat(0, s.surface->w, s.surface->h, 32,
                                                                            SDL_PIXELFORMAT_RGB888);
    SDL_Surface* target = s.canvas ? s.canvas : s.surface;
    const int frameWidth = FrameWidth(m.device.cellWidth);
    s.picture = PictureLayout(target->w, target->h, frameWidth, FRAME_HEIGHT, m.options.squarePixels,
                              m.options.integerScale);
    FillBorders(target, s.picture);
    PrepareScaler(s.scaler, frameWidth, FRAME_HEIGHT, s.picture.width, s.picture.height);
    s.shown.valid = false;
    s.surfaceStale = false;
    return true;
}

void Present(Machine& m, WindowState& s, int64_t now, int64_t deadlineNs) {
    const TextDevice& device = m.device;
    const bool fullUpdate = s.surfaceStale || FrameWidth(device.cellWidth) != s.scaler.sourceWidth;
    if (fullUpdate && !PrepareSurface(m, s)) return;
    const bool cursorOn = BlinkShown(now - s.originNs, CURSOR_BLINK_NS);
    const bool blinkOn = BlinkShown(now - s.originNs, CHARACTER_BLINK_NS);
    const uint64_t version = m.videoVersion;
    const CellBox box = ChangedCells(device, s.shown, cursorOn, blinkOn);
    if (box.Empty()) {  // looked at for this refresh: nothing to show
        s.presentedVersion = version;
        s.lastPresentNs = now;
        return;
    }
    int x0, x1, y0, y1;
    DestSpan(s.scaler.x, box.column0 * device.cellWidth, box.column1 * device.cellWidth, x0, x1);
    DestSpan(s.scaler.y, box.row0 * GLYPH_HEIGHT, box.row1 * GLYPH_HEIGHT, y0, y1);
    const double area = static_cast<double>(x1 - x0) * (y1 - y0);
    if (now + PRESENT_OVERHEAD_NS + static_cast<int64_t>(area * s.nsPerPixel) > deadlineNs) return;
    RenderRows(device, box.row0, box.row1, cursorOn, blinkOn, s.frame);
    SDL_Surface* target = s.canvas ? s.canvas : s.surface;
    const int pitch = target->pitch / 4;
    uint32_t* origin = static_cast<uint32_t*>(target->pixels) + s.picture.y * pitch + s.picture.x;
    ScaleRegion(s.scaler, s.frame.data(), origin, pitch, x0, y0, x1, y1);
    SDL_Rect rect{s.picture.x + x0, s.picture.y + y0, x1 - x0, y1 - y0};
    if (s.canvas) {
        SDL_Rect to = fullUpdate ? SDL_Rect{0, 0, target->w, target->h} : rect;
        SDL_BlitSurface(s.canvas, &to, s.surface, &to);
    }
    if (fullUpdate)
        SDL_UpdateWindowSurface(s.window);
    else
        SDL_UpdateWindowSurfaceRects(s.window, &rect, 1);
    RememberShown(s.shown, device, cursorOn, blinkOn);
    s.presentedVersion = version;
    s.lastPresentNs = now;
    const int64_t spent = SteadyNowNs() - now;
    if (area > 10000) s.nsPerPixel = 0.75 * s.nsPerPixel + 0.25 * (static_cast<double>(spent) / area);
    TraceLine(m.trace, ClockMs(m.clock), "frame");
}

// Closing the window mid-wait: the break the console would notice at its
// next write, noticed now, with its "^C" at the cursor.
[[noreturn]] void EndAsBreak(Machine& m) {
    TextDevice& d = m.device;
    auto lineFeed = [&] {
        if (d.cursorRow < SCREEN_ROWS) {
            ++d.cursorRow;
            return;
        }
        std::memmove(d.cells.data(), d.cells.data() + ROW_BYTES, SCREEN_BYTES - ROW_BYTES);
        for (int i = SCREEN_BYTES - ROW_BYTES; i < SCREEN_BYTES; i += 2) {
            d.cells[i] = ' ';
            d.cells[i + 1] = m.textAttribute;
        }
    };
    for (uint8_t ch : {'^', 'C'}) {
        const int at = (d.cursorRow - 1) * ROW_BYTES + (d.cursorColumn - 1) * 2;
        d.cells[at] = ch;
        d.cells[at + 1] = m.textAttribute;
        if (++d.cursorColumn > SCREEN_COLUMNS) {
            d.cursorColumn = 1;
            lineFeed();
        }
    }
    d.cursorColumn = 1;
    lineFeed();
    m.keys.clear();
    ++m.videoVersion;
    EndRun(false, 255);
}

void ToggleFullscreen(WindowState& s) {
    const bool full = SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    s.surfaceStale = true;
}

void TakeScreenshot(const Machine& m, WindowState& s) {
    const int64_t since = SteadyNowNs() - s.originNs;
    const std::string name =
        SaveScreenshot(m.device, BlinkShown(since, CURSOR_BLINK_NS), BlinkShown(since, CHARACTER_BLINK_NS));
    SDL_SetWindowTitle(s.window,
                       name.empty() ? "glimmox (screenshot failed)" : ("glimmox (" + name + ")").c_str());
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
        break;
    case HostAction::HELP:
    case HostAction::NONE:
        break;
    }
}

void Press(WindowState& s, const KeyEvent& key, SDL_Scancode scancode) {
    TypeKey(key);
    s.typematic = {true, key, scancode, SteadyNowNs() + TYPEMATIC_DELAY_NS};
}

void OnKeyDown(Machine& m, WindowState& s, const SDL_KeyboardEvent& e) {
    // The system's own repeat is not used: the typematic repeats with the
    // BIOS's timing. Its text follows and is dropped with it.
    s.ignoreText = e.repeat != 0;
    if (e.repeat) return;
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

// The next moment something may need doing: a cursor blink, a frame that
// had to wait for the display's refresh, a typematic repeat.
int64_t NextWake(const Machine& m, const WindowState& s, int64_t now) {
    int64_t wake = s.originNs + NextBlinkTurn(now - s.originNs, CURSOR_BLINK_NS);
    if (m.videoVersion != s.presentedVersion || s.surfaceStale)
        wake = std::min(wake, s.lastPresentNs + s.refreshNs);
    if (s.typematic.held) wake = std::min(wake, s.typematic.nextNs);
    return wake;
}

bool Open(Machine& m, std::string& error) {
    WindowState& s = state;
    if (!StartVideo()) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    int width = 0, height = 0;
    ComfortableWindowSize(usable.w, usable.h, FrameWidth(m.device.cellWidth), FRAME_HEIGHT,
                          m.options.squarePixels, width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window =
        SDL_CreateWindow("glimmox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!s.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, 160, 100);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(s.window, &mode) == 0 && mode.refresh_rate > 0)
        s.refreshNs = 1'000'000'000LL / mode.refresh_rate;
    SDL_StartTextInput();
    s.originNs = SteadyNowNs();
    Present(m, s, s.originNs, LLONG_MAX);
    return true;
}

void Pump(Machine& m, int64_t deadlineNs, bool untilKey) {
    WindowState& s = state;
    for (;;) {
        DrainEvents(m, s);
        if (s.closing) {
            if (!untilKey) EndAsBreak(m);
            return;
        }
        int64_t now = SteadyNowNs();
        RunTypematic(m, s.typematic, now);
        if (PendingSignal()) return;
        if (untilKey && (m.breakRequested || !m.keys.empty())) return;
        const bool changed = m.videoVersion != s.presentedVersion || s.surfaceStale ||
                             now >= s.originNs + NextBlinkTurn(s.lastPresentNs - s.originNs, CURSOR_BLINK_NS);
        if (changed && now >= s.lastPresentNs + s.refreshNs)
            Present(m, s, now, untilKey ? LLONG_MAX : deadlineNs);
        now = SteadyNowNs();
        if (now >= deadlineNs) return;
        const int64_t wake = std::min(deadlineNs, NextWake(m, s, now));
        int64_t waitMs = std::max<int64_t>(1, (wake - now) / MS);
        if (now + waitMs * MS > deadlineNs) waitMs = (deadlineNs - now) / MS;
        if (waitMs <= 0) return;  // the host sleeps the last fraction of a millisecond exactly
        SDL_WaitEventTimeout(nullptr, static_cast<int>(waitMs));
    }
}

// The window takes the last screen with it: print it where the program
// was started.
void Close(Machine& m) {
    WindowState& s = state;
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.canvas) SDL_FreeSurface(s.canvas);
    s.window = nullptr;
    s.canvas = nullptr;
    // The release hooks have closed the sound device: all of SDL can go,
    // its D-Bus connection included.
    if (s.videoUp) SDL_Quit();
    s.videoUp = false;
    const bool colour = isatty(STDOUT_FILENO);
    const ColourDepth depth =
        ChooseColourDepth(m.options.colors, std::getenv("COLORTERM"), std::getenv("TERM"));
    std::fputs(PrintableScreen(m.device, colour, depth).c_str(), stdout);
}

const bool registered = [] {
    Presenter presenter;
    presenter.name = "window";
    presenter.available = Available;
    presenter.open = Open;
    presenter.pump = Pump;
    presenter.idleRestNs = IDLE_REST_NS;
    presenter.close = Close;
    RegisterPresenter(presenter);
    return true;
}();

}  // namespace
}  // namespace platform
