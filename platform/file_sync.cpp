/*
 * Gives one face to the flushing of files and to errno on Windows and other systems, and sorts
 * errno codes into the program's own kinds of problem.
 */
#include "platform/file_sync.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform {

bool SyncToDisk(QFileDevice& file) {
    // Qt's own buffer goes first, because the system call below stores only what has already
    // reached the descriptor.
    if (!file.flush()) return false;
    const int handle = file.handle();
    // Without a descriptor there is nothing to sync, so this counts as failure.
    if (handle < 0) return false;
#ifdef _WIN32
    return _commit(handle) == 0;
#else
    return fsync(handle) == 0;
#endif
}

int LastSystemError() {
    return errno;
}

void ClearSystemError() {
    errno = 0;
}

FileProblem ProblemOf(int systemError) {
    switch (systemError) {
    case ENOSPC:
        return FileProblem::noSpace;
#ifdef EDQUOT
    case EDQUOT:
        return FileProblem::quotaExceeded;
#endif
    case EFBIG:
        return FileProblem::tooLarge;
    case EACCES:
        return FileProblem::accessDenied;
    case EPERM:
        return FileProblem::notPermitted;
    case EROFS:
        return FileProblem::readOnlyFileSystem;
    case EIO:
        return FileProblem::ioError;
    case ENOENT:
        return FileProblem::notFound;
    case ENOTDIR:
        return FileProblem::notAFolder;
    case EISDIR:
        return FileProblem::isAFolder;
    case ENAMETOOLONG:
        return FileProblem::nameTooLong;
    case EMFILE:
    case ENFILE:
        return FileProblem::tooManyOpenFiles;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return FileProblem::busy;
    // Also where 0 ends up; no errno value here maps to notARegularFile.
    default:
        return FileProblem::unknown;
    }
}

QString SystemErrorText(int systemError) {
    // With no error recorded the text is empty, instead of the system's wording for success.
    if (systemError == 0) return {};
#ifdef _WIN32
    // The toolkit's text there is for the system's own error numbers, not for errno.
    char text[256] = {};
    if (strerror_s(text, sizeof text, systemError) != 0) return {};
    return QString::fromLocal8Bit(text);
#else
    return qt_error_string(systemError);
#endif
}

}  // namespace platform
