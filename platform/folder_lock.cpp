#include "platform/folder_lock.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

#ifdef _WIN32
// Windows keeps a file in use from being replaced, and its folders cannot be opened as
// files; a save there goes on unlocked, as it did before folders were held.
FolderLock::FolderLock(const std::filesystem::path&, Kind) {}
FolderLock::~FolderLock() = default;

bool SyncFolder(const std::filesystem::path&) {
    return true;
}
#else
namespace {

int OpenFolder(const std::filesystem::path& folder) {
    const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    return ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder, Kind kind) {
    m_handle = OpenFolder(folder);
    if (m_handle < 0) return;
    const int operation = kind == Kind::exclusive ? LOCK_EX : LOCK_SH;
    int locked;
    do {
        locked = ::flock(m_handle, operation);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(m_handle);
        m_handle = -1;
    }
}

FolderLock::~FolderLock() {
    if (m_handle >= 0) ::close(m_handle);  // closing lets go of the folder
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int handle = OpenFolder(folder);
    if (handle < 0) return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
}
#endif

}  // namespace platform
