#include "platform/window/window_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <ctime>

#include "pc/clock.h"
#include "platform/window/window_state.h"

namespace platform {
namespace {

constexpr int64_t MS = 1'000'000;

// Xlib's own queue: events it read in while waiting for a reply (after a
// surface update, say) are no longer on the socket.
bool XlibQueued([[maybe_unused]] const WindowState& s) {
#if defined(SDL_VIDEO_DRIVER_X11)
    return QLength(static_cast<Display*>(s.xDisplay)) > 0;
#else
    return false;
#endif
}

bool Queued(const WindowState& s) {
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XlibQueued(s);
}

// Readable within timeout; a signal ends the wait as an event would, so
// the host sees it at once.
bool SocketReadable(int fd, const timespec& timeout) {
    pollfd p{fd, POLLIN, 0};
    return ppoll(&p, 1, &timeout, nullptr) != 0;
}

}  // namespace

void StartEventWait(WindowState& s) {
    s.xFd = -1;
    s.xDisplay = nullptr;
    s.xWindow = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(s.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    s.xDisplay = info.info.x11.display;
    s.xWindow = info.info.x11.window;
    s.xFd = ConnectionNumber(info.info.x11.display);
#endif
}

bool EventsWaiting(const WindowState& s) {
    if (s.xFd < 0) return true;
    if (Queued(s)) return true;
    const timespec now{0, 0};
    return SocketReadable(s.xFd, now);
}

std::optional<bool> WaitForEvents(const WindowState& s, int64_t wakeNs, int64_t deadlineNs) {
    const int64_t now = pc::SteadyNowNs();
    wakeNs = std::min(wakeNs, deadlineNs);
    if (s.xFd < 0) {
        // Whole milliseconds, rounded up so as to wake after the moment and
        // not once more just before it; never past the deadline.
        int64_t ms = std::max<int64_t>(1, (wakeNs - now + MS - 1) / MS);
        if (now + ms * MS > deadlineNs) ms = (deadlineNs - now) / MS;
        if (ms <= 0) return std::nullopt;
        return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) != 0;
    }
    if (Queued(s)) return true;
    const int64_t left = std::max<int64_t>(0, wakeNs - now);
    const timespec timeout{static_cast<time_t>(left / 1'000'000'000),
                           static_cast<long>(left % 1'000'000'000)};
    return SocketReadable(s.xFd, timeout);
}

}  // namespace platform
