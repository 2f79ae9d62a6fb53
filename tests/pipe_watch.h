// A named pipe for tests of readers that must refuse one, and a watch that tells whether
// anything sat waiting on it. A reader that opens a pipe waits until someone opens it for
// writing; the watch does so when a reader has been there for a while (which lets it go
// on, reading an empty pipe), and remembers that it had to. Nothing is timed: the wait
// only decides when to look, and a reader that never waits is never found.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#ifdef _WIN32
// No named pipes live among the files there: the tests that need one are skipped.
inline constexpr bool kHasNamedPipes = false;
inline bool MakePipe(const std::filesystem::path&) { return false; }
#else
inline constexpr bool kHasNamedPipes = true;
// Makes a named pipe; false when the system refuses.
inline bool MakePipe(const std::filesystem::path& file) {
    return ::mkfifo(file.c_str(), 0600) == 0;
}
#endif

class PipeWatch {
public:
    explicit PipeWatch(std::filesystem::path pipe,
                       std::chrono::milliseconds grace = std::chrono::milliseconds(1500))
        : m_pipe(std::move(pipe)), m_thread([this, grace] { Watch(grace); }) {}

    ~PipeWatch() { Stop(); }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // Ends the watch; after it, Waited() is final.
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    // Something opened the pipe for reading and stayed there until the watch let it go.
    bool Waited() const { return m_waited; }

private:
    void Watch(std::chrono::milliseconds grace) {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this] { return m_stop; })) return;
        while (!m_stop) {
#ifndef _WIN32
            // Opening the writing end without waiting succeeds only while a reader has the
            // pipe open.
            const int fd = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_waited = true;
                ::close(fd);
            }
#endif
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; });
        }
    }

    std::filesystem::path m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_waited{false};
    std::thread m_thread;
};
