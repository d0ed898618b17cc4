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
#include <optional>

#include "pc/blink.h"
#include "pc/host_keys.h"
#include "pc/machine.h"
#include "pc/render.h"
#include "pc/screen_print.h"
#include "pc/sound_device.h"
#include "platform/window/window_quick_update.h"
#include "platform/window/window_state.h"
#include "platform/window/window_wait.h"

namespace platform {
using namespace pc;
namespace {

constexpr int64_t MS = 1'000'000;
// A polling loop with nothing to do rests this long at most; a key ends
// the rest at once, and what changes meanwhile is shown.
constexpr int64_t IDLE_REST_NS = 500 * MS;
constexpr int64_t PRESENT_OVERHEAD_NS = MS / 5;
// Larger updates go through SDL's shared memory rather than the socket.
constexpr double QUICK_UPDATE_PIXELS = 256 * 256;

WindowState state;

}  // namespace

WindowState& TheWindow() {
    return state;
}

namespace {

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
    DrawOverlay(s.overlay, device.cellWidth, s.scaler, origin, pitch, x0, y0, x1, y1);
    SDL_Rect rect{s.picture.x + x0, s.picture.y + y0, x1 - x0, y1 - y0};
    if (s.canvas) {
        SDL_Rect to = fullUpdate ? SDL_Rect{0, 0, target->w, target->h} : rect;
        SDL_BlitSurface(s.canvas, &to, s.surface, &to);
    }
    if (fullUpdate)
        SDL_UpdateWindowSurface(s.window);
    else if (area > QUICK_UPDATE_PIXELS || !QuickUpdate(s, rect))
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

bool FrameOwed(const Machine& m, const WindowState& s) {
    return m.videoVersion != s.presentedVersion || s.surfaceStale || !s.shown.stale.Empty();
}

// The next moment something may need doing: a cursor blink, a frame that
// had to wait for the display's refresh, a typematic repeat, a notice's end.
int64_t NextWake(const Machine& m, const WindowState& s, int64_t now) {
    int64_t wake = s.originNs + NextBlinkTurn(now - s.originNs, CURSOR_BLINK_NS);
    if (FrameOwed(m, s)) wake = std::min(wake, s.lastPresentNs + s.refreshNs);
    if (s.typematic.held) wake = std::min(wake, s.typematic.nextNs);
    if (s.overlay.kind == OverlayKind::NOTICE) wake = std::min(wake, s.overlay.untilNs);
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
    UpdateTitle(s);
    SDL_StartTextInput();
    StartEventWait(s);
    StartQuickUpdates(s);
    s.originNs = SteadyNowNs();
    Present(m, s, s.originNs, LLONG_MAX);
    return true;
}

void Pump(Machine& m, int64_t deadlineNs, bool untilKey) {
    WindowState& s = state;
    bool eventsWaiting = EventsWaiting(s);
    for (;;) {
        if (eventsWaiting) DrainEvents(m, s);
        if (s.closing) {
            if (!untilKey) EndAsBreak(m);
            return;
        }
        int64_t now = SteadyNowNs();
        RunTypematic(m, s.typematic, now);
        if (s.overlay.kind == OverlayKind::NOTICE && now >= s.overlay.untilNs) CloseOverlay(s);
        if (PendingSignal()) return;
        if (untilKey && (m.breakRequested || !m.keys.empty())) return;
        const bool changed = FrameOwed(m, s) ||
                             now >= s.originNs + NextBlinkTurn(s.lastPresentNs - s.originNs, CURSOR_BLINK_NS);
        if (changed && now >= s.lastPresentNs + s.refreshNs)
            Present(m, s, now, untilKey ? LLONG_MAX : deadlineNs);
        now = SteadyNowNs();
        if (now >= deadlineNs) return;
        const std::optional<bool> woken = WaitForEvents(s, NextWake(m, s, now), deadlineNs);
        if (!woken) return;
        eventsWaiting = *woken;
    }
}

// The window takes the last screen with it: print it where the program
// was started.
void Close(Machine& m) {
    WindowState& s = state;
    StopQuickUpdates(s);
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
