#include "platform/window/window_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include "platform/window/window_display.h"
#include "platform/window/window_state.h"
// clang-format off
#include <X11/Xutil.h>
// clang-format on

namespace platform {
namespace {

// Below this many pixels the request itself is cheaper than a round trip.
constexpr long SHARED_UPDATE_PIXELS = 256 * 256;

XImage* PlainImage(WindowState& s, int width, int height) {
    WindowImage& image = s.image;
    image.own.assign(static_cast<std::size_t>(width) * height, 0);
    return XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0,
                        reinterpret_cast<char*>(image.own.data()), static_cast<unsigned>(width),
                        static_cast<unsigned>(height), 32, width * 4);
}

// A segment the server attaches too; refused by a server elsewhere.
XImage* SharedImage(WindowState& s, int width, int height) {
    WindowImage& image = s.image;
    XImage* x = XShmCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr,
                                &image.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!x) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(x->bytes_per_line) * height;
    image.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (image.segment.shmid < 0) {
        XDestroyImage(x);
        return nullptr;
    }
    image.segment.shmaddr = x->data = static_cast<char*>(shmat(image.segment.shmid, nullptr, 0));
    image.segment.readOnly = False;
    const unsigned long errorsBefore = DisplayErrors();
    const bool attached = x->data != reinterpret_cast<char*>(-1) && XShmAttach(s.display, &image.segment) &&
                          (XSync(s.display, False), DisplayErrors() == errorsBefore);
    shmctl(image.segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    if (!attached) {
        if (x->data != reinterpret_cast<char*>(-1)) shmdt(x->data);
        x->data = nullptr;
        XDestroyImage(x);
        s.haveShm = false;
        return nullptr;
    }
    std::memset(x->data, 0, bytes);
    image.shared = true;
    return x;
}

}  // namespace

bool CreateImage(WindowState& s, int width, int height) {
    DestroyImage(s);
    XImage* x = s.haveShm ? SharedImage(s, width, height) : nullptr;
    if (!x) x = PlainImage(s, width, height);
    if (!x) return false;
    s.image.image = x;
    s.image.width = width;
    s.image.height = height;
    s.image.pixels = reinterpret_cast<uint32_t*>(x->data);
    return true;
}

void DestroyImage(WindowState& s) {
    WindowImage& image = s.image;
    if (image.image) {
        if (image.shared) {
            XShmDetach(s.display, &image.segment);
            shmdt(image.segment.shmaddr);
        }
        image.image->data = nullptr;  // not Xlib's to free
        XDestroyImage(image.image);
    }
    image = WindowImage{};
}

void SendImageRect(WindowState& s, int x, int y, int width, int height) {
    WindowImage& image = s.image;
    if (!image.image || !s.window || width <= 0 || height <= 0) return;
    const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    if (image.shared && static_cast<long>(width) * height > SHARED_UPDATE_PIXELS) {
        XShmPutImage(s.display, s.window, s.gc, image.image, x, y, x, y, w, h, False);
        XSync(s.display, False);  // the server has read the pixels before we draw on them again
        return;
    }
    XPutImage(s.display, s.window, s.gc, image.image, x, y, x, y, w, h);
    XFlush(s.display);
}

}  // namespace platform
