// Waiting for the window's events on the display connection itself: a
// rest that finds nothing costs one poll() instead of SDL's whole event
// pump, which reads the socket a dozen times.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct WindowState;

// Finds the window's display connection; without one (a display server
// other than X) the waits go through SDL.
void StartEventWait(WindowState& s);

// Something may be waiting for DrainEvents: in SDL's queue, in Xlib's
// (read in while SDL waited for a reply), or on the socket.
bool EventsWaiting(const WindowState& s);

// Rests until wakeNs (steady clock, never later than deadlineNs) or an
// event; true when one may be waiting. Nothing when no rest fits before
// the deadline (SDL's waits are whole milliseconds): the host sleeps the
// rest itself.
std::optional<bool> WaitForEvents(const WindowState& s, int64_t wakeNs, int64_t deadlineNs);

}  // namespace platform
