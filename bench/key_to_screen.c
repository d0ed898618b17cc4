/* Key to screen in a window: presses two keys in turn (Down and Up, or the
 * two key symbols given) through XTest and reads a strip of the window back
 * until it changes; prints one latency in milliseconds a line. A strip
 * height of 0 reads the whole window. Used by run-all.
 *   key_to_screen WINDOW_ID PRESSES STRIP_Y STRIP_HEIGHT [KEY1 KEY2] */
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
    const int presses = atoi(argv[2]), y = atoi(argv[3]);
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    const int height = atoi(argv[4]) > 0 ? atoi(argv[4]) : a.height - y;
    const KeySym first = argc > 6 ? XStringToKeysym(argv[5]) : XK_Down;
    const KeySym second = argc > 6 ? XStringToKeysym(argv[6]) : XK_Up;
    const KeyCode keys[2] = {XKeysymToKeycode(d, first), XKeysymToKeycode(d, second)};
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
