#include "platform/window/window_blink.h"

#include "pc/clock.h"
#include "platform/window/window_state.h"
// clang-format off
#include <X11/Xutil.h>
#include <X11/extensions/sync.h>
// clang-format on

#include <climits>
#include <cstring>

namespace platform {
namespace {

constexpr int64_t MS = 1'000'000;
constexpr int64_t QUEUE_NS = 30'000 * MS;  // how far ahead the turns are queued
constexpr int64_t REFILL_NS = 2'000 * MS;  // topped up this long before they run out

XSyncValue Value(int64_t v) {
    XSyncValue value;
    XSyncIntsToValue(&value, static_cast<unsigned>(v & 0xFFFFFFFF), static_cast<int>(v >> 32));
    return value;
}

int64_t Int(const XSyncValue& value) {
    return (static_cast<int64_t>(XSyncValueHigh32(value)) << 32) | XSyncValueLow32(value);
}

XID FindServerTime(Display* d) {
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(d, &count);
    XID found = 0;
    for (int i = 0; i < count && !found; ++i)
        if (std::strcmp(counters[i].name, "SERVERTIME") == 0) found = counters[i].counter;
    if (counters) XSyncFreeSystemCounterList(counters);
    return found;
}

// The second connection and the counters, once per run.
bool Start(WindowState& s) {
    ServerBlink& b = s.blink;
    if (b.tried) return b.usable;
    b.tried = true;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(s.display, &event, &error) || !XSyncInitialize(s.display, &major, &minor))
        return false;
    b.serverTime = FindServerTime(s.display);
    if (!b.serverTime) return false;
    b.blinker = XOpenDisplay(DisplayString(s.display));
    if (!b.blinker) return false;
    if (!XSyncInitialize(b.blinker, &major, &minor)) {
        XCloseDisplay(b.blinker);
        b.blinker = nullptr;
        return false;
    }
    b.cancel = XSyncCreateCounter(s.display, Value(0));
    b.usable = true;
    return true;
}

// The server's clock against ours: one round trip, its middle taken.
bool MeasureClock(WindowState& s) {
    const int64_t before = pc::SteadyNowNs();
    XSyncValue value;
    if (!XSyncQueryCounter(s.display, s.blink.serverTime, &value)) return false;
    const int64_t after = pc::SteadyNowNs();
    s.blink.clockOffsetNs = (before + after) / 2 - Int(value) * MS;
    return true;
}

Pixmap CellPixmap(WindowState& s, const BlinkCell& cell, const std::vector<uint32_t>& pixels) {
    const auto w = static_cast<unsigned>(cell.width), h = static_cast<unsigned>(cell.height);
    const Pixmap pixmap = XCreatePixmap(s.display, s.window, w, h, static_cast<unsigned>(s.depth));
    XImage* image =
        XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0,
                     reinterpret_cast<char*>(const_cast<uint32_t*>(pixels.data())), w, h, 32, cell.width * 4);
    if (image) {
        XPutImage(s.display, pixmap, s.gc, image, 0, 0, 0, 0, w, h);
        image->data = nullptr;  // ours
        XDestroyImage(image);
    }
    return pixmap;
}

// Turns from nextTurnNs on, until the queue reaches QUEUE_NS ahead of now;
// each waits for its moment on the server's clock, or for a cancel.
void Queue(WindowState& s, int64_t now) {
    ServerBlink& b = s.blink;
    DrainServerBlink(s);
    XSyncWaitCondition conditions[2] = {};
    conditions[0].trigger.counter = b.serverTime;
    conditions[1].trigger.counter = b.cancel;
    conditions[1].trigger.wait_value = Value(b.generation);
    // A wait that ends sends a CounterNotify when the counter passed its
    // value by the threshold: nobody reads this connection's events, so
    // the threshold is one no counter reaches.
    for (XSyncWaitCondition& c : conditions) {
        c.trigger.value_type = XSyncAbsolute;
        c.trigger.test_type = XSyncPositiveComparison;
        c.event_threshold = Value(INT64_MAX);
    }
    for (; b.nextTurnNs < now + QUEUE_NS; b.nextTurnNs += b.halfPeriodNs, ++b.turnsQueued) {
        const int64_t serverMs = (b.nextTurnNs - b.clockOffsetNs + MS - 1) / MS;
        conditions[0].trigger.wait_value = Value(serverMs);
        XSyncAwait(b.blinker, conditions, 2);
        XSetWindowBackgroundPixmap(b.blinker, b.cell, b.phases[b.turnsQueued % 2]);
        XClearWindow(b.blinker, b.cell);
    }
    XFlush(b.blinker);
}

}  // namespace

bool ArmServerBlink(WindowState& s, const BlinkCell& cell, int64_t firstTurnNs, int64_t halfPeriodNs,
                    bool showingOn) {
    ServerBlink& b = s.blink;
    if (b.armed) CancelServerBlink(s);
    if (!Start(s) || !MeasureClock(s)) return false;
    // The server no longer clears the window: what the cell's window
    // uncovers when it goes is our picture, until its Expose is answered.
    XSetWindowBackgroundPixmap(s.display, s.window, None);
    b.phases[0] = CellPixmap(s, cell, showingOn ? cell.off : cell.on);  // what the first turn shows
    b.phases[1] = CellPixmap(s, cell, showingOn ? cell.on : cell.off);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = b.phases[1];  // what is shown now
    b.cell = XCreateWindow(s.display, s.window, cell.x, cell.y, static_cast<unsigned>(cell.width),
                           static_cast<unsigned>(cell.height), 0, s.depth, InputOutput, s.visual,
                           CWBackPixmap, &attributes);
    XMapWindow(s.display, b.cell);
    XSync(s.display, False);  // the window exists before the other connection names it
    ++b.generation;
    b.halfPeriodNs = halfPeriodNs;
    b.nextTurnNs = firstTurnNs;
    b.turnsQueued = 0;
    b.armed = true;
    Queue(s, pc::SteadyNowNs());
    return true;
}

void RefillServerBlink(WindowState& s) {
    if (s.blink.armed) Queue(s, pc::SteadyNowNs());
}

int64_t ServerBlinkRefillNs(const WindowState& s) {
    return s.blink.armed ? s.blink.nextTurnNs - REFILL_NS : INT64_MAX;
}

// The cancel lets every queued turn through at once; they then name a
// window and pixmaps that are gone, which the server refuses harmlessly.
void CancelServerBlink(WindowState& s) {
    ServerBlink& b = s.blink;
    if (!b.armed) return;
    XSyncSetCounter(s.display, b.cancel, Value(b.generation));
    XDestroyWindow(s.display, b.cell);
    for (Pixmap& pixmap : b.phases) XFreePixmap(s.display, pixmap);
    XFlush(s.display);
    b.cell = 0;
    b.phases[0] = b.phases[1] = 0;
    b.armed = false;
}

// Taken without waiting, so that nothing piles up there.
void DrainServerBlink(WindowState& s) {
    Display* blinker = s.blink.blinker;
    if (!blinker) return;
    while (XEventsQueued(blinker, QueuedAfterReading) > 0) {
        XEvent e;
        XNextEvent(blinker, &e);
    }
}

int ServerBlinkSocket(const WindowState& s) {
    return s.blink.blinker ? ConnectionNumber(s.blink.blinker) : -1;
}

void StopServerBlink(WindowState& s) {
    CancelServerBlink(s);
    ServerBlink& b = s.blink;
    if (b.cancel && s.display) XSyncDestroyCounter(s.display, b.cancel);
    if (b.blinker) XCloseDisplay(b.blinker);
    b = ServerBlink{};
}

}  // namespace platform
