#include "platform/window/window_wait.h"

#include <poll.h>

#include <algorithm>
#include <ctime>

#include "pc/clock.h"
#include "platform/window/window_blink.h"
#include "platform/window/window_state.h"

namespace platform {
namespace {

// The window's socket or the blink's readable within timeout; a signal
// ends the wait as an event would, so the host sees it at once.
bool SocketReadable(const WindowState& s, const timespec& timeout) {
    pollfd p[2] = {{ConnectionNumber(s.display), POLLIN, 0}, {ServerBlinkSocket(s), POLLIN, 0}};
    return ppoll(p, p[1].fd < 0 ? 1 : 2, &timeout, nullptr) != 0;
}

}  // namespace

bool EventsWaiting(const WindowState& s) {
    if (QLength(s.display) > 0) return true;
    const timespec now{0, 0};
    return SocketReadable(s, now);
}

bool WaitForEvents(const WindowState& s, int64_t wakeNs) {
    if (QLength(s.display) > 0) return true;
    const int64_t left = std::max<int64_t>(0, wakeNs - pc::SteadyNowNs());
    const timespec timeout{static_cast<time_t>(left / 1'000'000'000),
                           static_cast<long>(left % 1'000'000'000)};
    return SocketReadable(s, timeout);
}

}  // namespace platform
