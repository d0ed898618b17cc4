/* Runs a command and prints "WALL_S CPU_S SERVER_S": its wall time, the
 * CPU it used (user and system, its children included, from wait4), and
 * what another process (the X server) used meanwhile, from
 * /proc/PID/schedstat. With -k SECONDS the command is sent SIGTERM after
 * that long (a screen left standing still). Its output goes to /dev/null.
 *   cpu_run [-x SERVER_PID] [-k SECONDS] -- COMMAND ARGS...  */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

static double ServerSeconds(const char* pid) {
    if (!pid) return 0;
    char path[64];
    snprintf(path, sizeof path, "/proc/%s/schedstat", pid);
    FILE* f = fopen(path, "r");
    unsigned long long ns = 0;
    if (f) {
        if (fscanf(f, "%llu", &ns) != 1) ns = 0;
        fclose(f);
    }
    return ns / 1e9;
}

int main(int argc, char** argv) {
    const char* server = NULL;
    double killAfter = 0;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; i += 2) {
        if (i + 1 >= argc) return 2;
        if (strcmp(argv[i], "-x") == 0)
            server = argv[i + 1];
        else if (strcmp(argv[i], "-k") == 0)
            killAfter = atof(argv[i + 1]);
        else
            return 2;
    }
    if (i + 1 >= argc) {
        fprintf(stderr, "usage: cpu_run [-x PID] [-k SECONDS] -- COMMAND...\n");
        return 2;
    }
    const double serverBefore = ServerSeconds(server);
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    if (killAfter > 0) {
        const struct timespec rest = {(time_t)killAfter, (long)((killAfter - (time_t)killAfter) * 1e9)};
        nanosleep(&rest, NULL);
        kill(child, SIGTERM);
    }
    int status = 0;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    const double wall = Now() - start;
    const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                       usage.ru_stime.tv_usec / 1e6;
    printf("%.4f %.4f %.4f\n", wall, cpu, ServerSeconds(server) - serverBefore);
    return 0;
}
