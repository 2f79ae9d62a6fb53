// A working folder held by one program at a time while it saves (or finishes a save cut
// short), so that two programs saving into the same folder take turns and a reader never
// finishes a save that is still under way. The hold goes with the process: a program that
// is killed leaves nothing behind that could keep the next one waiting.
#pragma once

#include <filesystem>

namespace platform {

class FolderLock {
public:
    enum class Kind { exclusive, shared };

    // Waits until the folder can be held so. A folder that cannot be opened (missing, not
    // a folder, closed to the user) is not held: Held() says so, and the caller goes on as
    // it would without the lock.
    FolderLock(const std::filesystem::path& folder, Kind kind);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return m_handle >= 0; }

private:
    int m_handle = -1;
};

// Makes the names in a folder durable: a file created, renamed or removed in it stays so
// across a power cut once this returns true.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace platform
