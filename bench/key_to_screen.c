/* Key to screen in a window: presses Down and Up in turn through XTest and
 * reads a strip of the window back until it changes; prints one latency in
 * milliseconds a line. Used by run-all.
 *   key_to_screen WINDOW_ID PRESSES STRIP_Y STRIP_HEIGHT */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool isPress, unsigned long delay);

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static XImage* Strip(Display* d, Window w, int width, int y, int height) {
    return XGetImage(d, w, 0, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
}

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    const Window w = (Window)strtoul(argv[1], NULL, 0);
    const int presses = atoi(argv[2]), y = atoi(argv[3]), height = atoi(argv[4]);
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    const KeyCode keys[2] = {XKeysymToKeycode(d, XK_Down), XKeysymToKeycode(d, XK_Up)};
    for (int i = 0; i < presses; ++i) {
        XImage* before = Strip(d, w, a.width, y, height);
        const size_t bytes = (size_t)before->bytes_per_line * height;
        const double t0 = NowMs();
        XTestFakeKeyEvent(d, keys[i % 2], True, 0);
        XTestFakeKeyEvent(d, keys[i % 2], False, 0);
        XFlush(d);
        double latency = -1;
        while (NowMs() - t0 < 1000) {
            XImage* now = Strip(d, w, a.width, y, height);
            const int changed = memcmp(before->data, now->data, bytes) != 0;
            XDestroyImage(now);
            if (changed) {
                latency = NowMs() - t0;
                break;
            }
        }
        XDestroyImage(before);
        printf("%.2f\n", latency);
        fflush(stdout);
        usleep(250000); /* the next press on a settled screen */
    }
    XCloseDisplay(d);
    return 0;
}
