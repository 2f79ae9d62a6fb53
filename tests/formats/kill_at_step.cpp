// Loaded into a real program (LD_PRELOAD) to end it the hard way in the middle of its work:
// every call that changes what a folder holds or makes data durable (a file created, a
// rename, a removal, a folder made or removed, a sync) is a step, and with
// LOMARIS_KILL_AT_STEP=N the program kills itself with SIGKILL just before its Nth step, as
// a crash or a power cut would stop it there. With LOMARIS_SLOW_SYNC_MS=M every sync takes
// M milliseconds longer, as on a slow disk. With LOMARIS_STEPS_FILE=F the number of steps the
// program took is written to F when it ends by itself.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long steps;

void step() {
    static long kill_at = -1;
    if (kill_at < 0) {
        const char* wanted = getenv("LOMARIS_KILL_AT_STEP");
        kill_at = wanted ? atol(wanted) : 0;
    }
    if (++steps == kill_at) raise(SIGKILL);
}

void slow_sync() {
    const char* ms = getenv("LOMARIS_SLOW_SYNC_MS");
    if (!ms) return;
    const long wait = atol(ms);
    const timespec pause = {wait / 1000, (wait % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

__attribute__((destructor)) void tell_steps() {
    const char* file = getenv("LOMARIS_STEPS_FILE");
    if (!file) return;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "%ld\n", steps);
    fclose(out);
}

// The system's own function of that name, which this one stands in front of.
#define NEXT(name) (reinterpret_cast<decltype(&::name)>(dlsym(RTLD_NEXT, #name)))

// Opening counts only where it may create a file.
mode_t mode_of(int flags, va_list more) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(more, int)) : 0;
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    step();
    return NEXT(rename)(from, to);
}
int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    step();
    return NEXT(renameat)(from_folder, from, to_folder, to);
}
int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
    step();
    return NEXT(renameat2)(from_folder, from, to_folder, to, flags);
}
int unlink(const char* name) {
    step();
    return NEXT(unlink)(name);
}
int unlinkat(int folder, const char* name, int flags) {
    step();
    return NEXT(unlinkat)(folder, name, flags);
}
int remove(const char* name) {
    step();
    return NEXT(remove)(name);
}
int rmdir(const char* name) {
    step();
    return NEXT(rmdir)(name);
}
int mkdir(const char* name, mode_t mode) {
    step();
    return NEXT(mkdir)(name, mode);
}
int fsync(int handle) {
    step();
    slow_sync();
    return NEXT(fsync)(handle);
}
int fdatasync(int handle) {
    step();
    slow_sync();
    return NEXT(fdatasync)(handle);
}

int open(const char* name, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const mode_t mode = mode_of(flags, more);
    va_end(more);
    if (flags & O_CREAT) step();
    return NEXT(open)(name, flags, mode);
}
int open64(const char* name, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const mode_t mode = mode_of(flags, more);
    va_end(more);
    if (flags & O_CREAT) step();
    return NEXT(open64)(name, flags, mode);
}
int openat(int folder, const char* name, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const mode_t mode = mode_of(flags, more);
    va_end(more);
    if (flags & O_CREAT) step();
    return NEXT(openat)(folder, name, flags, mode);
}
int openat64(int folder, const char* name, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const mode_t mode = mode_of(flags, more);
    va_end(more);
    if (flags & O_CREAT) step();
    return NEXT(openat64)(folder, name, flags, mode);
}

}  // extern "C"
