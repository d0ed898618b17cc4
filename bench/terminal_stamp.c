/* Reads a stream (tmux pipe-pane's copy of what a pane's program writes)
   and logs each arrival: "<CLOCK_REALTIME ns> <bytes>", one line each. */
#include <stdio.h>
#include <time.h>
#include <unistd.h>

int main(void) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n <= 0) return 0;
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        printf("%lld %zd\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, n);
        fflush(stdout);
    }
}
