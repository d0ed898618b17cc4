#include "support/x_support.h"

// gtest first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/window/window_scaler.h"
#include "support/presenter_support.h"

namespace testing_support {

// --- X ---------------------------------------------------------------------

XServer StartXvfb(int width, int height) {
    XServer server;
    int fds[2];
    if (pipe(fds) != 0) return server;
    server.pid = ForkChild();
    if (server.pid == 0) {
        close(fds[0]);
        dup2(fds[1], 3);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", nullptr);
        _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    std::size_t got = 0;
    while (got < sizeof number - 1) {
        const ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
        if (n <= 0 || std::strchr(number, '\n')) break;
        got += static_cast<std::size_t>(n);
    }
    close(fds[0]);
    if (number[0] >= '0' && number[0] <= '9') server.display = ":" + std::to_string(std::atoi(number));
    return server;
}

void StopXvfb(XServer& server) {
    if (server.pid <= 0) return;
    kill(server.pid, SIGTERM);
    int status = 0;
    waitpid(server.pid, &status, 0);
    EndGroup(server.pid);
    server.pid = -1;
}

namespace {

// Xlib's default handler ends the whole test binary on any error. Errors
// while reading a window back (it may be unmapped and mapped again by a full
// screen toggle) make that read come back empty; any other one fails the test.
bool tolerateXErrors = false;
bool sawXError = false;

int OnXError(Display* d, XErrorEvent* error) {
    sawXError = true;
    if (tolerateXErrors) return 0;
    char text[256] = {};
    XGetErrorText(d, error->error_code, text, sizeof text);
    ADD_FAILURE() << "X error: " << text << " (request " << static_cast<int>(error->request_code) << ")";
    return 0;
}

Display* OpenDisplay(const std::string& display) {
    static const bool installed = (XSetErrorHandler(OnXError), true);
    (void)installed;
    return XOpenDisplay(display.c_str());
}

bool Viewable(Display* d, ::Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable;
}

// Depth first: a window manager puts the program's window inside a frame.
unsigned long FindNamed(Display* d, ::Window window, const std::string& name) {
    char* title = nullptr;
    if (XFetchName(d, window, &title) && title) {
        const bool match = std::string(title).rfind(name, 0) == 0;  // the title starts with it
        XFree(title);
        if (match) return window;
    }
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (XQueryTree(d, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = FindNamed(d, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

unsigned long FindWindow(const std::string& display, const std::string& name) {
    Display* d = OpenDisplay(display);
    if (!d) return 0;
    const unsigned long found = FindNamed(d, DefaultRootWindow(d), name);
    XCloseDisplay(d);
    return found;
}

bool WindowViewable(const std::string& display, unsigned long window) {
    Display* d = OpenDisplay(display);
    if (!d) return false;
    tolerateXErrors = true;
    const bool viewable = Viewable(d, window);
    XSync(d, False);
    tolerateXErrors = false;
    XCloseDisplay(d);
    return viewable;
}

namespace {

void CopyImage(XImage* image, Picture& picture) {
    picture.width = image->width;
    picture.height = image->height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    for (int y = 0; y < picture.height; ++y) {
        uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        if (direct) {
            std::memcpy(out, image->data + static_cast<std::size_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(picture.width) * 4);
            for (int x = 0; x < picture.width; ++x) out[x] &= 0xFFFFFF;
            continue;
        }
        for (int x = 0; x < picture.width; ++x)
            out[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
}

}  // namespace

Picture CaptureWindow(const std::string& display, unsigned long window) {
    Picture picture;
    Display* d = OpenDisplay(display);
    if (!d) return picture;
    tolerateXErrors = true;
    sawXError = false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable) {
        XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image && !sawXError) CopyImage(image, picture);
        if (image) XDestroyImage(image);
    }
    XSync(d, False);
    tolerateXErrors = false;
    XCloseDisplay(d);
    return picture;
}

bool WindowManagerRunning(const std::string& display) {
    Display* d = OpenDisplay(display);
    if (!d) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const bool running = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType,
                                            &type, &format, &count, &after, &data) == Success &&
                         count > 0;
    if (data) XFree(data);
    XCloseDisplay(d);
    return running;
}

void WindowSize(const std::string& display, unsigned long window, int& width, int& height) {
    width = height = 0;
    Display* d = OpenDisplay(display);
    if (!d) return;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, window, &attributes)) {
        width = attributes.width;
        height = attributes.height;
    }
    XCloseDisplay(d);
}

std::string WindowTitle(const std::string& display, unsigned long window) {
    Display* d = OpenDisplay(display);
    if (!d) return "";
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    XCloseDisplay(d);
    return title;
}

void CloseWindow(const std::string& display, unsigned long window) {
    Display* d = OpenDisplay(display);
    if (!d) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
    XCloseDisplay(d);
}

Picture ReadPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] =
            static_cast<uint32_t>(bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2]);
    return picture;
}

// --- Frames ----------------------------------------------------------------

namespace {

// For each source pixel, an output pixel that shows it alone.
std::vector<int> PurePixels(int source, int dest) {
    const platform::AxisMap map = platform::MapAxis(source, dest);
    std::vector<int> pure(static_cast<std::size_t>(source), -1);
    for (int i = dest - 1; i >= 0; --i)
        if (map.weight[i] == 256) pure[map.index[i]] = i;
    return pure;
}

}  // namespace

Picture Unscale(const Picture& scaled, int left, int top, int width, int height, int frameWidth) {
    Picture frame;
    frame.width = frameWidth;
    frame.height = 400;
    frame.pixels.resize(static_cast<std::size_t>(frameWidth) * 400);
    const auto xs = PurePixels(frameWidth, width), ys = PurePixels(400, height);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < frameWidth; ++x)
            frame.pixels[static_cast<std::size_t>(y) * frameWidth + x] = scaled.At(left + xs[x], top + ys[y]);
    return frame;
}

Picture HeadlessFrame(const std::vector<std::string>& arguments) {
    const std::string dir = MakeTempDir("headless-frame");
    std::vector<std::string> args = arguments;
    args.insert(args.begin(), "--screenshot=" + dir + "/frame.png");
    RunGlimmox(args, dir);
    return ReadPng(dir + "/frame.png");
}

}  // namespace testing_support
