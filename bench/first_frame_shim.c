/* Notes the moment the program first shows something: its window's first
 * frame sent to the X server (any Xlib program: DOSBox's too), or the
 * terminal's first synchronized frame. Preloaded by bench/run-all and
 * presenters_bench.sh; writes CLOCK_REALTIME nanoseconds to
 * $GLIMMOX_FIRST_FRAME_FILE once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int noted;

static void Note(void) {
    if (noted) return;
    noted = 1;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = getenv("GLIMMOX_FIRST_FRAME_FILE");
    if (!path) return;
    FILE* file = fopen(path, "w");
    if (!file) return;
    fprintf(file, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fclose(file);
}

/* The window: the first flush of the X connection after the window was
 * mapped, which sends the map and the first frame's pixels together (a
 * black first frame is the window's own background: nothing more). */
static int mapped;

int XMapWindow(void* display, unsigned long window) {
    static int (*real)(void*, unsigned long);
    if (!real) real = (int (*)(void*, unsigned long))dlsym(RTLD_NEXT, "XMapWindow");
    mapped = 1;
    return real(display, window);
}

int XFlush(void* display) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "XFlush");
    const int result = real(display);
    if (mapped) Note();
    return result;
}

int XSync(void* display, int discard) {
    static int (*real)(void*, int);
    if (!real) real = (int (*)(void*, int))dlsym(RTLD_NEXT, "XSync");
    const int result = real(display, discard);
    if (mapped) Note();
    return result;
}

ssize_t write(int fd, const void* bytes, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const ssize_t result = real(fd, bytes, count);
    if (fd == 1 && count >= 8 && memcmp(bytes, "\x1b[?2026h", 8) == 0) Note();
    return result;
}
