#include "platform/file_sync.h"

#include <QFileDevice>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform {

bool SyncToDisk(QFileDevice& file) {
    if (!file.flush()) return false;
    const int handle = file.handle();
    if (handle < 0) return false;
#ifdef _WIN32
    return _commit(handle) == 0;
#else
    return fsync(handle) == 0;
#endif
}

}  // namespace platform
