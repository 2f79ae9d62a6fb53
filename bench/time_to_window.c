/* Starts a program, waits for its first top-level window to be mapped, lets it paint for a
 * moment, ends it, and prints: milliseconds from start to the window's mapping, the
 * process's peak resident memory in KiB, and the processor time its threads had used when
 * the window was mapped, in milliseconds (which, unlike the first, does not grow when other
 * programs keep the processors busy). Needs an X server without a window manager (Xvfb),
 * where top-level windows are the root's children. */
#include <X11/Xlib.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* The processor time of all the process's threads so far, from the scheduler's figures in
 * nanoseconds; -1 when they cannot be read. */
static double cpu_ms(pid_t pid) {
    char folder[64];
    snprintf(folder, sizeof folder, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(folder);
    if (!tasks) return -1;
    double total = 0;
    struct dirent* task;
    while ((task = readdir(tasks))) {
        if (task->d_name[0] == '.') continue;
        char path[320];
        snprintf(path, sizeof path, "%s/%s/schedstat", folder, task->d_name);
        FILE* stat = fopen(path, "r");
        if (!stat) continue; /* a thread that has just ended */
        unsigned long long ns;
        if (fscanf(stat, "%llu", &ns) == 1) total += ns / 1e6;
        fclose(stat);
    }
    closedir(tasks);
    return total;
}

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv) {
    if (argc < 2) { fprintf(stderr, "usage: %s program [args...]\n", argv[0]); return 2; }
    Display *display = XOpenDisplay(NULL);
    if (!display) { fprintf(stderr, "no display\n"); return 1; }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = now_ms();
    pid_t child = fork();
    if (child == 0) { execvp(argv[1], argv + 1); _exit(127); }
    double mapped = -1, cpu = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0 && now_ms() - start < 20000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && mapped < 0) {
                mapped = now_ms();
                cpu = cpu_ms(child);
            }
        }
        if (mapped >= 0) break;
        fd_set fds; FD_ZERO(&fds); FD_SET(fd, &fds);
        struct timeval tv = {0, 10000};
        select(fd + 1, &fds, NULL, NULL, &tv);
        int status;
        if (waitpid(child, &status, WNOHANG) == child) { fprintf(stderr, "program ended early\n"); return 1; }
    }
    if (mapped < 0) { kill(child, SIGKILL); fprintf(stderr, "no window\n"); return 1; }
    usleep(300000);  /* the first paint */
    kill(child, SIGTERM);
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    printf("%.1f %ld %.1f\n", mapped - start, usage.ru_maxrss, cpu);
    return 0;
}
