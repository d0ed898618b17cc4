// The cursor's blink left to the X server while the screen is still: the
// turns of the next half minute are queued at once, each behind a wait
// for the server's clock (the SYNC extension), on a connection of their
// own, and shown by a small child window over the cursor's cell. The
// program then sleeps until a key or its own next task; anything it draws
// takes the blink back first.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct WindowState;

// The cursor's cell in the window, with its pixels in both phases.
struct BlinkCell {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint32_t> on, off;
};

// Hands the blink to the server from turn firstTurnNs on (steady clock),
// turns halfPeriodNs apart; showingOn is the phase on screen now. False
// when the server cannot (no SYNC, no second connection).
bool ArmServerBlink(WindowState& s, const BlinkCell& cell, int64_t firstTurnNs, int64_t halfPeriodNs,
                    bool showingOn);

// Queues the next turns when the queued ones are running out (call at
// ServerBlinkRefillNs).
void RefillServerBlink(WindowState& s);

// When the queue must be topped up, or INT64_MAX.
int64_t ServerBlinkRefillNs(const WindowState& s);

// Takes the blink back: the window shows our picture again, whose cursor
// cell must be drawn anew.
void CancelServerBlink(WindowState& s);

// Takes what the second connection has been sent: the refusals of a
// cancelled blink's turns, which arrive some time after the cancel.
void DrainServerBlink(WindowState& s);

// The second connection's socket, to wait on beside the window's; -1
// when there is none.
int ServerBlinkSocket(const WindowState& s);

// Closes the second connection.
void StopServerBlink(WindowState& s);

}  // namespace platform
