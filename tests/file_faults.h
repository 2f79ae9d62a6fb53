// Real faults for tests of writing files, made without mocks: a file-size limit on this
// process (as a full disk shows to a writer, any user may set one), the marks that keep a
// file or folder from being changed (chattr +i) or from being anything but appended to
// (chattr +a), and a child process that runs part of a test under a size limit, as an
// ordinary user, or on a small disk of its own (a tmpfs in a mount namespace of its own,
// which is really full once filled). Linux only; the marks need the capability to set them
// (root has it), the small disk a mount namespace (root's, or a user namespace's).
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// The user an ordinary process runs as when the tests run as root.
inline constexpr uid_t kNobody = 65534;

// What a child process set up before it ran its part of a test.
struct ChildSetup {
    rlim_t sizeLimit = RLIM_INFINITY;
    bool ordinaryUser = false;          // as nobody when the tests run as root
    std::filesystem::path smallDisk;    // a 64 KiB tmpfs mounted here, for this child only
};

inline ChildSetup SizeLimit(rlim_t bytes) {
    ChildSetup setup;
    setup.sizeLimit = bytes;
    return setup;
}
inline ChildSetup OrdinaryUser() {
    ChildSetup setup;
    setup.ordinaryUser = true;
    return setup;
}
inline ChildSetup SmallDisk(const std::filesystem::path& at) {
    ChildSetup setup;
    setup.smallDisk = at;
    return setup;
}

struct ChildOutcome {
    bool finished = false;  // it ended by itself, in time
    std::string setupRefused;  // why the setup could not be made; the test is skipped then
    std::string said;       // what its part returned
};

inline bool MountSmallDisk(const std::filesystem::path& at, std::string& refused) {
    // Root has the mount namespace to itself at once; anyone else first becomes root of a
    // user namespace of their own.
    if (geteuid() != 0) {
        const uid_t uid = geteuid();
        if (unshare(CLONE_NEWUSER) != 0) {
            refused = "no user namespaces";
            return false;
        }
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    }
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        refused = "no mount namespace of its own";
        return false;
    }
    if (mount("lomaris-test", at.c_str(), "tmpfs", 0, "size=64k") != 0) {
        refused = "no tmpfs";
        return false;
    }
    return true;
}

// Runs `part` in a child process set up so; a child that takes longer than ten seconds is
// ended (a save that hangs fails the test).
inline ChildOutcome InChild(const ChildSetup& setup, const std::function<std::string()>& part) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const auto say = [&](const std::string& text) {
            std::size_t at = 0;
            while (at < text.size()) {
                const ssize_t n = write(channel[1], text.data() + at, text.size() - at);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
        };
        alarm(10);
        std::string refused;
        if (!setup.smallDisk.empty() && !MountSmallDisk(setup.smallDisk, refused)) {
            say("!" + refused);
            _exit(0);
        }
        signal(SIGXFSZ, SIG_IGN);
        const rlimit size{setup.sizeLimit, setup.sizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(1);
        if (setup.ordinaryUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(1);
        }
        say(part());
        _exit(0);
    }
    close(channel[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildOutcome outcome;
    outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (said.starts_with("!")) {
        outcome.setupRefused = said.substr(1);
    } else {
        outcome.said = said;
    }
    return outcome;
}

// Fills the rest of a small disk with a file of that name.
inline void FillDisk(const std::filesystem::path& filler) {
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
    }
}
