#include "pc/clock.h"

#include <chrono>

namespace pc {
namespace {

constexpr int64_t NS_PER_MS = 1000000;
constexpr int64_t MAX_CATCH_UP_NS = 20 * NS_PER_MS;

}  // namespace

int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StartClock(Clock& clock, bool isVirtual) {
    clock.isVirtual = isVirtual;
    clock.startNs = SteadyNowNs();
    clock.virtualNs = 0;
    clock.deadlineNs = clock.startNs;
}

int64_t ClockNs(const Clock& clock) {
    return clock.isVirtual ? clock.virtualNs : SteadyNowNs() - clock.startNs;
}

int64_t ClockMs(const Clock& clock) {
    return ClockNs(clock) / NS_PER_MS;
}

int64_t NextDeadlineNs(Clock& clock, uint16_t ms) {
    const int64_t now = SteadyNowNs();
    if (clock.deadlineNs < now - MAX_CATCH_UP_NS) clock.deadlineNs = now;
    clock.deadlineNs += ms * NS_PER_MS;
    return clock.deadlineNs;
}

void ResyncClock(Clock& clock) {
    clock.deadlineNs = SteadyNowNs();
}

void HandOverToRealClock(Clock& clock) {
    if (!clock.isVirtual) return;
    const int64_t now = SteadyNowNs();
    clock.isVirtual = false;
    clock.startNs = now - clock.virtualNs;
    clock.deadlineNs = now;
}

}  // namespace pc
