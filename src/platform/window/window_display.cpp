#include "platform/window/window_display.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/Xrandr.h>
// clang-format on
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "platform/window/window_state.h"

namespace platform {
namespace {

constexpr int MIN_WIDTH = 160, MIN_HEIGHT = 100;
constexpr long EVENTS = KeyPressMask | KeyReleaseMask | ButtonPressMask | ExposureMask | StructureNotifyMask |
                        FocusChangeMask | PropertyChangeMask;

// How long a display may take to answer a new connection.
constexpr auto ANSWER_WAIT = std::chrono::seconds(5);

void (*lostHandler)() = nullptr;
unsigned long errors = 0;

// An error in one request (a refused shared-memory segment, a property a
// window manager took away) is not the end of the magazine.
int CountError(Display*, XErrorEvent*) {
    ++errors;
    return 0;
}

int ConnectionLost(Display*) {
    if (lostHandler) lostHandler();
    std::_Exit(255);
}

void InternAtoms(WindowState& s) {
    const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME",
                           "UTF8_STRING",  "_NET_WM_STATE",    "_NET_WM_STATE_FULLSCREEN",
                           "_NET_WM_PID",  "CLIPBOARD",        "TARGETS",
                           "_NET_WORKAREA"};
    Atom atoms[std::size(names)] = {};
    XInternAtoms(s.display, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
    s.atoms = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],
               atoms[5], atoms[6], atoms[7], atoms[8], atoms[9]};
}

void SetProperties(WindowState& s, bool fullscreen) {
    XSetWMProtocols(s.display, s.window, &s.atoms.deleteWindow, 1);
    const long pid = getpid();
    XChangeProperty(s.display, s.window, s.atoms.pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint classHint{const_cast<char*>("glimmox"), const_cast<char*>("glimmox")};
    XSetClassHint(s.display, s.window, &classHint);
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        hints->flags = PMinSize;
        hints->min_width = MIN_WIDTH;
        hints->min_height = MIN_HEIGHT;
        XSetWMNormalHints(s.display, s.window, hints);
        XFree(hints);
    }
    if (fullscreen)  // asked for before the window shows: the manager maps it full screen
        XChangeProperty(s.display, s.window, s.atoms.state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&s.atoms.fullscreen), 1);
    s.fullscreen = fullscreen;
}

// XOpenDisplay waits for the server's greeting without end, and a display
// that accepts and never answers (a stopped server, a stale forwarding)
// would hang the start: it opens on a thread of its own, left behind after
// ANSWER_WAIT (it closes a connection that answers too late).
Display* OpenWithin(const std::string& name, bool& silent) {
    struct Opening {
        std::promise<Display*> display;
        std::atomic<bool> abandoned{false};
    };
    auto opening = std::make_shared<Opening>();
    std::future<Display*> result = opening->display.get_future();
    std::thread([opening, name] {
        Display* display = XOpenDisplay(name.c_str());
        if (opening->abandoned.exchange(true) && display) XCloseDisplay(display);
        opening->display.set_value(display);
    }).detach();
    silent = result.wait_for(ANSWER_WAIT) != std::future_status::ready;
    if (silent && !opening->abandoned.exchange(true)) return nullptr;
    return result.get();  // it came as the wait ran out
}

}  // namespace

bool ConnectDisplay(WindowState& s, std::string& error, void (*onLost)()) {
    if (s.display) return true;
    const char* name = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string needsX = wayland && *wayland ? "; the window needs X or Xwayland on Wayland" : "";
    if (!name || !*name) {
        error = "no X display (DISPLAY is not set)" + needsX;
        return false;
    }
    bool silent = false;
    Display* display = OpenWithin(name, silent);
    if (!display) {
        error = (silent ? std::string("the X display ") + name + " did not answer within 5 s"
                        : std::string("cannot open the X display ") + name) +
                needsX;
        return false;
    }
    XVisualInfo info;
    if (!XMatchVisualInfo(display, DefaultScreen(display), 24, TrueColor, &info) ||
        info.red_mask != 0xFF0000 || info.green_mask != 0x00FF00 || info.blue_mask != 0x0000FF) {
        XCloseDisplay(display);
        error = std::string("the X display ") + name + " has no 24-bit true-colour visual";
        return false;
    }
    XSetErrorHandler(CountError);
    lostHandler = onLost;
    XSetIOErrorHandler(ConnectionLost);
    s.display = display;
    s.visual = info.visual;
    s.depth = info.depth;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    // Shared memory works only with a server on this machine.
    s.haveShm = XShmQueryVersion(display, &major, &minor, &pixmaps);
    InternAtoms(s);
    return true;
}

unsigned long DisplayErrors() {
    return errors;
}

void UsableArea(const WindowState& s, int& width, int& height) {
    const int screen = DefaultScreen(s.display);
    width = DisplayWidth(s.display, screen);
    height = DisplayHeight(s.display, screen);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(s.display, RootWindow(s.display, screen), s.atoms.workArea, 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        const long* area = reinterpret_cast<const long*>(data);
        if (area[2] > 0 && area[3] > 0) {
            width = static_cast<int>(area[2]);
            height = static_cast<int>(area[3]);
        }
    }
    if (data) XFree(data);
}

bool CreateTheWindow(WindowState& s, int width, int height, bool fullscreen) {
    const int screen = DefaultScreen(s.display);
    const ::Window root = RootWindow(s.display, screen);
    s.colormap = XCreateColormap(s.display, root, s.visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0;  // the screen is black before the first frame
    attributes.border_pixel = 0;
    attributes.colormap = s.colormap;
    attributes.event_mask = EVENTS;
    attributes.bit_gravity = NorthWestGravity;
    const int x = (DisplayWidth(s.display, screen) - width) / 2,
              y = (DisplayHeight(s.display, screen) - height) / 2;
    s.window =
        XCreateWindow(s.display, root, x > 0 ? x : 0, y > 0 ? y : 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, s.depth, InputOutput, s.visual,
                      CWBackPixel | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity, &attributes);
    if (!s.window) return false;
    s.width = width;
    s.height = height;
    SetProperties(s, fullscreen);
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(s.display, True, &detectable);  // held keys: presses only, no releases
    s.gc = XCreateGC(s.display, s.window, 0, nullptr);
    XMapWindow(s.display, s.window);
    return true;
}

void FindRefresh(WindowState& s) {
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(s.display, &eventBase, &errorBase)) return;
    XRRScreenConfiguration* config =
        XRRGetScreenInfo(s.display, RootWindow(s.display, DefaultScreen(s.display)));
    if (!config) return;
    const short rate = XRRConfigCurrentRate(config);
    XRRFreeScreenConfigInfo(config);
    if (rate >= 20 && rate <= 500) s.refreshNs = 1'000'000'000LL / rate;
}

void SetTitle(const WindowState& s, const std::string& title) {
    XStoreName(s.display, s.window, title.c_str());
    XChangeProperty(s.display, s.window, s.atoms.name, s.atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XFlush(s.display);
}

void SetFullscreen(WindowState& s, bool on) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = s.window;
    e.xclient.message_type = s.atoms.state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = static_cast<long>(s.atoms.fullscreen);
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(s.display, RootWindow(s.display, DefaultScreen(s.display)), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(s.display);
    s.fullscreen = on;
}

void DisconnectDisplay(WindowState& s) {
    if (!s.display) return;  // none, or the server went away (onLost forgot it)
    if (s.gc) XFreeGC(s.display, s.gc);
    if (s.window) XDestroyWindow(s.display, s.window);
    if (s.colormap) XFreeColormap(s.display, s.colormap);
    XCloseDisplay(s.display);
    s.display = nullptr;
    s.window = 0;
    s.gc = nullptr;
    s.colormap = 0;
}

}  // namespace platform
