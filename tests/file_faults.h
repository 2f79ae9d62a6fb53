// Real faults for tests of writing files, made without mocks: a file-size limit on this
// process (as a full disk shows to a writer, any user may set one), and the marks that keep
// a file or folder from being changed (chattr +i) or from being anything but appended to
// (chattr +a). Linux only; the marks need the capability to set them (root has it).
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// While it lives, no file the process writes may grow beyond `bytes`; a write past that
// fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    void Lift() {
        if (!m_active) return;
        setrlimit(RLIMIT_FSIZE, &m_previous);
        signal(SIGXFSZ, m_previousHandler);
        m_active = false;
    }
    bool IsActive() const { return m_active; }

private:
    rlimit m_previous{};
    sighandler_t m_previousHandler = SIG_DFL;
    bool m_active = false;
};

// A file or folder marked unchangeable (FS_IMMUTABLE_FL: no write, no rename over it, no new
// file in a folder) or append-only (FS_APPEND_FL: it may grow, but not be replaced) while
// this lives. IsActive() is false when the system refused the mark.
class FileMark {
public:
    static constexpr int kUnchangeable = FS_IMMUTABLE_FL;
    static constexpr int kAppendOnly = FS_APPEND_FL;

    FileMark(std::filesystem::path path, int flag) : m_path(std::move(path)), m_flag(flag) {
        m_active = Set(true);
    }
    ~FileMark() { Lift(); }
    FileMark(const FileMark&) = delete;
    FileMark& operator=(const FileMark&) = delete;

    void Lift() {
        if (m_active) Set(false);
        m_active = false;
    }
    bool IsActive() const { return m_active; }
    // Why a test that needs the mark cannot run here.
    std::string Refusal() const {
        return "the system refuses to mark " + m_path.string() +
               " unchangeable or append-only (no CAP_LINUX_IMMUTABLE, or a file system "
               "without such marks)";
    }

private:
    bool Set(bool on) {
        const int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | m_flag) : (flags & ~m_flag);
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return done;
    }

    std::filesystem::path m_path;
    int m_flag;
    bool m_active = false;
};
