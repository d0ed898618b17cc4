/* Starts a command and watches the X server for what it shows, as a person
 * at the screen would see it: the pixels of its window read back from the
 * server (shared memory), polled about every millisecond. Prints
 *   MAPPED_MS FIRST_MS CONTENT_MS
 * from the start: its first top-level window viewable, its first non-black
 * pixel, and its first frame with content (at least 0.1% of the window
 * not black: more than a cursor); "-" for what did not come within the
 * limit. The same poller times every program. The command is killed at
 * the end (DOSBox ignores a TERM while it starts).
 *   first_pixel [-l SECONDS] -- COMMAND ARGS...     (DISPLAY names the server) */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int Ignore(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static Window known[4096];
static int knownCount;

static int Known(Window w) {
    for (int i = 0; i < knownCount; ++i)
        if (known[i] == w) return 1;
    return 0;
}

/* The first viewable top-level InputOutput window that was not there at
 * the start, or 0. */
static Window NewWindow(Display* d, int remember) {
    Window root, parent, *children = NULL, found = 0;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (remember) {
            if (knownCount < 4096) known[knownCount++] = children[i];
            continue;
        }
        if (Known(children[i])) continue;
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.class == InputOutput && a.map_state == IsViewable &&
            a.width > 1 && a.height > 1)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

int main(int argc, char** argv) {
    double limitMs = 5000;
    int i = 1;
    if (i + 1 < argc && strcmp(argv[i], "-l") == 0) {
        limitMs = atof(argv[i + 1]) * 1000;
        i += 2;
    }
    if (i >= argc || strcmp(argv[i], "--") != 0 || i + 1 >= argc) {
        fprintf(stderr, "usage: first_pixel [-l SECONDS] -- COMMAND...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    XSetErrorHandler(Ignore);
    NewWindow(d, 1);
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    double mapped = -1, first = -1, content = -1;
    Window w = 0;
    XImage* image = NULL;
    XShmSegmentInfo segment = {0};
    int width = 0, height = 0;
    while (content < 0 && Now() - start < limitMs) {
        if (!w && (w = NewWindow(d, 0))) mapped = Now() - start;
        XWindowAttributes a;
        if (w && XGetWindowAttributes(d, w, &a) && (a.width != width || a.height != height)) {
            if (image) {
                XShmDetach(d, &segment);
                XDestroyImage(image);
                shmdt(segment.shmaddr);
            }
            width = a.width;
            height = a.height;
            image = XShmCreateImage(d, a.visual, (unsigned)a.depth, ZPixmap, NULL, &segment, (unsigned)width,
                                    (unsigned)height);
            segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * height, IPC_CREAT | 0600);
            segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
            segment.readOnly = False;
            XShmAttach(d, &segment);
            XSync(d, False);
            shmctl(segment.shmid, IPC_RMID, NULL);
        }
        if (w && image && XShmGetImage(d, w, image, 0, 0, AllPlanes)) {
            const double at = Now() - start;
            long lit = 0;
            for (int y = 0; y < height; ++y) {
                const unsigned* row = (const unsigned*)(image->data + (size_t)y * image->bytes_per_line);
                for (int x = 0; x < width; ++x) lit += (row[x] & 0xFFFFFF) != 0;
            }
            if (lit > 0 && first < 0) first = at;
            if (lit * 1000 >= (long)width * height) content = at;
        }
        usleep(1000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    char text[3][16];
    const double values[3] = {mapped, first, content};
    for (int k = 0; k < 3; ++k) {
        if (values[k] < 0)
            strcpy(text[k], "-");
        else
            snprintf(text[k], sizeof text[k], "%.1f", values[k]);
    }
    printf("%s %s %s\n", text[0], text[1], text[2]);
    return 0;
}
