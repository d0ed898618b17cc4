// The host's clock: real (monotonic, waits that do not drift) or virtual
// (a wait advances the clock at once).
#pragma once

#include <cstdint>

namespace pc {

struct Clock {
    bool isVirtual = true;
    int64_t startNs = 0;     // steady clock at start
    int64_t virtualNs = 0;   // virtual: time since start
    int64_t deadlineNs = 0;  // real: where the last wait ended, for drift-free pacing
};

int64_t SteadyNowNs();
void StartClock(Clock& clock, bool isVirtual);

// Milliseconds since start.
int64_t ClockMs(const Clock& clock);
int64_t ClockNs(const Clock& clock);

// The steady-clock time at which a wait of ms that starts now should end.
// Consecutive waits are paced from the previous deadline, so the time spent
// between them is not added; a deadline far in the past (a key wait) is
// not caught up.
int64_t NextDeadlineNs(Clock& clock, uint16_t ms);

// After a wait for a key: pace the next waits from now.
void ResyncClock(Clock& clock);

// A virtual clock becomes the real one from now on, going on from the time
// it had reached (keys typed ahead on the virtual clock, then a reader).
void HandOverToRealClock(Clock& clock);

}  // namespace pc
