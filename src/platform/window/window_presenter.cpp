// The window presenter: the adapter's frame in an X window, drawn on the
// program's thread inside the host's waits and key reads. Only the cells
// that changed are drawn and scaled again, into the window's own image:
// no GPU context and no toolkit, so the window is up at once and a
// blinking cursor costs next to nothing.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/blink.h"
#include "pc/host_keys.h"
#include "pc/machine.h"
#include "pc/message_text.h"
#include "pc/render.h"
#include "pc/screen_print.h"
#include "pc/sound_device.h"
#include "platform/window/window_blink.h"
#include "platform/window/window_display.h"
#include "platform/window/window_image.h"
#include "platform/window/window_platform.h"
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
constexpr int MAX_FRAMES_HELD = 2;
// A window manager that is itself starting may drop the request to show
// the window: it is asked again until the window shows.
constexpr int64_t REMAP_NS = 250 * MS;

WindowState state;

[[noreturn]] void EndAsBreak(Machine& m);

void DisplayLost() {
    Machine& m = TheMachine();
    m.laterProblems.push_back("the connection to the X display was lost");
    state.display = nullptr;  // nothing more is sent on it
    EndAsBreak(m);
}

// Asked when the program picks where to show itself: a display that is
// named but cannot be used is said, before another presenter takes over.
bool Available() {
    std::string error;
    if (ConnectDisplay(state, error, DisplayLost)) return true;
    const char* name = std::getenv("DISPLAY");
    if (name && *name) PrintMessage("no window: " + error);
    return false;
}

// Black around the picture; the picture itself is drawn over anyway.
void FillBorders(WindowImage& image, const PictureRect& p) {
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = image.pixels + static_cast<std::size_t>(y) * image.width;
        if (y < p.y || y >= p.y + p.height) {
            std::fill(row, row + image.width, 0u);
            continue;
        }
        std::fill(row, row + p.x, 0u);
        std::fill(row + p.x + p.width, row + image.width, 0u);
    }
}

// The image after a resize, and the picture's place in it. A new window
// is black on both sides: then only what is not black need be sent.
bool PrepareSurface(Machine& m, WindowState& s, bool& blank) {
    blank = !s.image.image;
    if ((s.image.width != s.width || s.image.height != s.height) && !CreateImage(s, s.width, s.height))
        return false;
    const int frameWidth = FrameWidth(m.device.cellWidth);
    s.picture = PictureLayout(s.width, s.height, frameWidth, FRAME_HEIGHT, m.options.squarePixels,
                              m.options.integerScale);
    if (!blank) FillBorders(s.image, s.picture);
    PrepareScaler(s.scaler, frameWidth, FRAME_HEIGHT, s.picture.width, s.picture.height);
    s.shown.valid = false;
    s.surfaceStale = false;
    return true;
}

// The output pixels a cell box covers, in the picture's coordinates.
void OutputSpan(const WindowState& s, int cellWidth, const CellBox& box, int& x0, int& y0, int& x1, int& y1) {
    DestSpan(s.scaler.x, box.column0 * cellWidth, box.column1 * cellWidth, x0, x1);
    DestSpan(s.scaler.y, box.row0 * GLYPH_HEIGHT, box.row1 * GLYPH_HEIGHT, y0, y1);
}

// Rows of the box that show anything but black in colours, full width.
CellBox LitRows(const ShownFrame& shown, const std::array<uint32_t, 16>& colours, const CellBox& box) {
    unsigned black = 0;
    for (int c = 0; c < 16; ++c)
        if (colours[c] == 0) black |= 1u << c;
    CellBox lit;
    for (int row = box.row0; row < box.row1; ++row)
        if (shown.rowColours[row] & ~black) {
            lit.Add(0, row);
            lit.Add(SCREEN_COLUMNS - 1, row);
        }
    return lit;
}

// What the window must show anew: the cells drawn anew, the rows whose
// colours changed and what an overlay uncovered.
CellBox Outdated(const TextDevice& device, const WindowState& s, const std::array<uint32_t, 16>& colours,
                 bool cursorOn, bool blinkOn, CellBox& drawn) {
    drawn = ChangedCells(device, s.shown, cursorOn, blinkOn);
    CellBox box = drawn;
    if (s.shown.valid) box.Add(RecolouredRows(s.shown, colours));
    box.Add(s.shown.stale);
    return box;
}

void Present(Machine& m, WindowState& s, int64_t now, int64_t deadlineNs) {
    const TextDevice& device = m.device;
    bool blank = false;
    const bool fullUpdate = s.surfaceStale || FrameWidth(device.cellWidth) != s.scaler.sourceWidth;
    if (fullUpdate && !PrepareSurface(m, s, blank)) return;
    // While the server blinks the cursor, its phase is the server's.
    bool cursorOn = s.blink.armed ? s.shown.cursorOn : BlinkShown(now - s.originNs, CURSOR_BLINK_NS);
    const bool blinkOn = BlinkShown(now - s.originNs, CHARACTER_BLINK_NS);
    const uint64_t version = m.videoVersion;
    const auto colours = TextColours(device.dac.data());
    CellBox drawn;
    CellBox box = Outdated(device, s, colours, cursorOn, blinkOn, drawn);
    if (!box.Empty() && s.blink.armed) {  // something else to draw: the blink comes back first
        CancelServerBlink(s);
        s.shown.stale.Add(device.cursorColumn - 1, device.cursorRow - 1);
        cursorOn = BlinkShown(now - s.originNs, CURSOR_BLINK_NS);
        box = Outdated(device, s, colours, cursorOn, blinkOn, drawn);
    }
    int x0, x1, y0, y1;
    OutputSpan(s, device.cellWidth, box, x0, y0, x1, y1);
    const double area = box.Empty() ? 0 : static_cast<double>(x1 - x0) * (y1 - y0);
    // A frame that would overrun the wait is shown after it, not polled for
    // until then; one held twice in a row is shown anyway (a fade whose
    // every wait is too short for it still moves on screen).
    if (!box.Empty() && s.framesHeld < MAX_FRAMES_HELD &&
        now + PRESENT_OVERHEAD_NS + static_cast<int64_t>(area * s.nsPerPixel) > deadlineNs) {
        s.heldUntilNs = deadlineNs;
        ++s.framesHeld;
        return;
    }
    s.framesHeld = 0;
    RenderRows(device, drawn.row0, drawn.row1, cursorOn, blinkOn, s.numbers);
    NoteRowColours(s.shown, s.numbers, device.cellWidth, drawn.row0, drawn.row1);
    if (blank && !box.Empty()) box = LitRows(s.shown, colours, box);
    if (!box.Empty()) {
        OutputSpan(s, device.cellWidth, box, x0, y0, x1, y1);
        uint32_t* origin =
            s.image.pixels + static_cast<std::size_t>(s.picture.y) * s.image.width + s.picture.x;
        ScaleColourRegion(s.scaler, s.numbers.data(), colours, origin, s.image.width, x0, y0, x1, y1);
        DrawOverlay(s.overlay, device.cellWidth, s.scaler, origin, s.image.width, x0, y0, x1, y1);
    }
    if (fullUpdate && !blank)  // the picture moved or changed its size: the borders too
        SendImageRect(s, 0, 0, s.width, s.height);
    else if (!box.Empty())
        SendImageRect(s, s.picture.x + x0, s.picture.y + y0, x1 - x0, y1 - y0);
    // More than the cursor's blink: with its phase unchanged the box says so.
    if (!box.Empty() && (cursorOn == s.shown.cursorOn ||
                         !Outdated(device, s, colours, s.shown.cursorOn, blinkOn, drawn).Empty()))
        s.lastChangeNs = now;
    RememberShown(s.shown, device, cursorOn, blinkOn);
    s.presentedVersion = version;
    // Looked at, nothing to show: the display's next refresh is still free
    // for whatever comes next (a key's effect).
    if (box.Empty()) return;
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
    int64_t wake = s.blink.armed ? ServerBlinkRefillNs(s)
                                 : s.originNs + NextBlinkTurn(now - s.originNs, CURSOR_BLINK_NS);
    if (FrameOwed(m, s)) wake = std::min(wake, std::max(s.lastPresentNs + s.refreshNs, s.heldUntilNs));
    if (s.typematic.held) wake = std::min(wake, s.typematic.nextNs);
    if (const int64_t end = NoticeEndNs(s.hostOverlay)) wake = std::min(wake, end);
    if (!s.mapped) wake = std::min(wake, s.remapNs);
    return wake;
}

// The cursor's cell as the window shows it with the cursor on and off.
BlinkCell CursorCell(Machine& m, WindowState& s) {
    const TextDevice& device = m.device;
    CellBox box;
    box.Add(device.cursorColumn - 1, device.cursorRow - 1);
    int x0, y0, x1, y1;
    OutputSpan(s, device.cellWidth, box, x0, y0, x1, y1);
    BlinkCell cell{s.picture.x + x0, s.picture.y + y0, x1 - x0, y1 - y0, {}, {}};
    uint32_t* origin = s.image.pixels + static_cast<std::size_t>(s.picture.y) * s.image.width + s.picture.x;
    auto draw = [&](bool on) {
        RenderRows(device, box.row0, box.row1, on, s.shown.blinkOn, s.numbers);
        ScaleColourRegion(s.scaler, s.numbers.data(), s.shown.colours, origin, s.image.width, x0, y0, x1, y1);
    };
    for (const bool on : {true, false}) {
        draw(on);
        std::vector<uint32_t>& pixels = on ? cell.on : cell.off;
        for (int y = 0; y < cell.height; ++y) {
            const uint32_t* row =
                s.image.pixels + static_cast<std::size_t>(cell.y + y) * s.image.width + cell.x;
            pixels.insert(pixels.end(), row, row + cell.width);
        }
    }
    draw(s.shown.cursorOn);  // the image as the window shows it
    return cell;
}

// A screen that has shown nothing new for two turns of the cursor's blink
// leaves the blink to the server.
void TryServerBlink(Machine& m, WindowState& s, int64_t now) {
    const TextDevice& d = m.device;
    if (s.blink.armed || (s.blink.tried && !s.blink.usable) || s.overlay.kind != OverlayKind::NONE) return;
    if (!s.shown.valid || s.surfaceStale || FrameOwed(m, s) || now - s.lastChangeNs < 2 * CURSOR_BLINK_NS)
        return;
    if (d.cursorColumn < 1 || d.cursorColumn > SCREEN_COLUMNS || d.cursorRow < 1 || d.cursorRow > SCREEN_ROWS)
        return;
    if (BlinkShown(now - s.originNs, CURSOR_BLINK_NS) != s.shown.cursorOn) return;  // a turn not shown yet
    const int64_t turn = s.originNs + NextBlinkTurn(now - s.originNs, CURSOR_BLINK_NS);
    ArmServerBlink(s, CursorCell(m, s), turn, CURSOR_BLINK_NS, s.shown.cursorOn);
}

bool Open(Machine& m, std::string& error) {
    WindowState& s = state;
    if (!ConnectDisplay(s, error, DisplayLost)) {
        error = "cannot open a window: " + error;
        return false;
    }
    int usableWidth = 1024, usableHeight = 768, width = 0, height = 0;
    UsableArea(s, usableWidth, usableHeight);
    ComfortableWindowSize(usableWidth, usableHeight, FrameWidth(m.device.cellWidth), FRAME_HEIGHT,
                          m.options.squarePixels, width, height);
    if (!CreateTheWindow(s, width, height, m.options.fullscreen)) {
        error = "cannot open a window on the X display";
        return false;
    }
    UpdateTitle(s);
    s.originNs = SteadyNowNs();
    s.remapNs = s.originNs + REMAP_NS;
    Present(m, s, s.originNs, LLONG_MAX);
    XFlush(s.display);
    FindRefresh(s);
    return true;
}

void Pump(Machine& m, int64_t deadlineNs, bool untilKey) {
    WindowState& s = state;
    bool eventsWaiting = EventsWaiting(s);
    for (;;) {
        if (eventsWaiting) {
            DrainEvents(m, s);
            DrainServerBlink(s);
        }
        if (s.closing) {
            if (!untilKey) EndAsBreak(m);
            return;
        }
        int64_t now = SteadyNowNs();
        RunTypematic(m, s.typematic, now);
        if (!s.mapped && now >= s.remapNs) {
            XMapWindow(s.display, s.window);
            XFlush(s.display);
            s.remapNs = now + REMAP_NS;
        }
        if (ExpireNotice(s.hostOverlay, now)) CloseOverlay(s);
        if (PendingSignal()) return;
        if (untilKey && (m.breakRequested || !m.keys.empty())) return;
        const bool blinkTurn =
            !s.blink.armed &&
            now >= s.originNs + NextBlinkTurn(s.lastPresentNs - s.originNs, CURSOR_BLINK_NS);
        if ((FrameOwed(m, s) || blinkTurn) && now >= s.lastPresentNs + s.refreshNs && now >= s.heldUntilNs)
            Present(m, s, now, untilKey ? LLONG_MAX : deadlineNs);
        if (now >= ServerBlinkRefillNs(s)) RefillServerBlink(s);
        TryServerBlink(m, s, now);
        now = SteadyNowNs();
        if (now >= deadlineNs) return;
        eventsWaiting = WaitForEvents(s, std::min(NextWake(m, s, now), deadlineNs));
    }
}

// The window takes the last screen with it: print it where the program
// was started.
void Close(Machine& m) {
    WindowState& s = state;
    if (s.display) {
        StopServerBlink(s);
        DestroyImage(s);
    }
    DisconnectDisplay(s);
    const bool colour = isatty(STDOUT_FILENO);
    const TermColours colours{
        ChooseColourDepth(m.options.colors, std::getenv("COLORTERM"), std::getenv("TERM"))};
    std::fputs(PrintableScreen(m.device, colour, colours).c_str(), stdout);
}

}  // namespace

const Presenter WINDOW_PRESENTER = {
    .available = Available, .open = Open, .pump = Pump, .idleRestNs = IDLE_REST_NS, .close = Close};

}  // namespace platform
