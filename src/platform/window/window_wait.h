// Waiting for the window's events on the X connection itself: a rest that
// finds nothing costs one poll().
#pragma once

#include <cstdint>

namespace platform {

struct WindowState;

// Something may be waiting for DrainEvents: in Xlib's queue (read in while
// it waited for a reply) or on the window's socket or the blink's.
bool EventsWaiting(const WindowState& s);

// Rests until wakeNs (steady clock) or an event or a signal; true when an
// event may be waiting.
bool WaitForEvents(const WindowState& s, int64_t wakeNs);

}  // namespace platform
