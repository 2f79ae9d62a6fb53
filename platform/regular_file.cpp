/*
 * Opens a file into a QFile after making sure that it is a regular one, and sorts each refusal
 * into an OpenOutcome. On Windows QFileInfo judges the name and QFile opens it. Elsewhere stat
 * judges the name, open gives a descriptor, fstat judges that descriptor, and only then does the
 * QFile take it over. The reading entry point goes through the general one, so both keep the same
 * rules. IsRegularFile is the same test by name alone, with nothing opened.
 */
#include "platform/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef _WIN32
// No pipes or devices are met under file names there; the toolkit's own checks suffice.
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace platform {

namespace {

// Only the modes the header promises: reading, or reading and writing, never creating.
QIODevice::OpenMode OpeningMode(QIODevice::OpenMode mode) {
    // The mask drops flags such as Append and Truncate; WriteOnly then gains ReadOnly, since QFile
    // takes WriteOnly alone as leave to truncate. WriteOnly | Truncate thus becomes ReadWrite, and
    // a mode with neither bit becomes ReadOnly.
    QIODevice::OpenMode opening = mode & QIODevice::ReadWrite;
    if (!(opening & QIODevice::ReadOnly)) opening |= QIODevice::ReadOnly;
    if (mode & QIODevice::Unbuffered) opening |= QIODevice::Unbuffered;
    return opening;
}

}  // namespace

OpenOutcome OpenRegularFileForReading(QFile& file, const QString& name, bool unbuffered) {
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (unbuffered) mode |= QIODevice::Unbuffered;
    return OpenRegularFile(file, name, mode);
}

#ifdef _WIN32

OpenOutcome OpenRegularFile(QFile& file, const QString& name, QIODevice::OpenMode mode) {
    const QFileInfo info(name);
    if (!info.exists()) return OpenOutcome::missing;
    if (info.isDir()) return OpenOutcome::folder;
    if (!info.isFile()) return OpenOutcome::device;
    file.setFileName(name);
    // ExistingOnly makes the open fail, not create a file, should the name vanish after the checks
    // above.
    if (file.open(OpeningMode(mode) | QIODevice::ExistingOnly)) return OpenOutcome::opened;
    return file.error() == QFileDevice::PermissionsError ? OpenOutcome::denied
                                                         : OpenOutcome::failed;
}

bool IsRegularFile(const QString& name) {
    return QFileInfo(name).isFile();
}

#else

namespace {

// Here opened means only that the kind is a regular file and the caller may go on.
OpenOutcome KindOutcome(mode_t mode) {
    if (S_ISREG(mode)) return OpenOutcome::opened;
    if (S_ISDIR(mode)) return OpenOutcome::folder;
    if (S_ISFIFO(mode) || S_ISSOCK(mode)) return OpenOutcome::pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return OpenOutcome::device;
    return OpenOutcome::failed;
}

OpenOutcome ErrnoOutcome(int error) {
    // ENOTDIR comes when a part of the path before the last is not a folder, so the file cannot
    // exist either.
    if (error == ENOENT || error == ENOTDIR) return OpenOutcome::missing;
    if (error == EACCES || error == EPERM) return OpenOutcome::denied;
    if (error == EISDIR) return OpenOutcome::folder;
    return OpenOutcome::failed;
}

}  // namespace

OpenOutcome OpenRegularFile(QFile& file, const QString& name, QIODevice::OpenMode mode) {
    const QByteArray path = QFile::encodeName(name);
    if (path.isEmpty()) return OpenOutcome::missing;
    // The kind by name first, so that a device is not even opened (opening some has effects).
    struct stat before {};
    if (::stat(path.constData(), &before) != 0) return ErrnoOutcome(errno);
    if (const OpenOutcome kind = KindOutcome(before.st_mode); kind != OpenOutcome::opened) {
        return kind;
    }
    const QIODevice::OpenMode opening = OpeningMode(mode);
    const int access = (opening & QIODevice::WriteOnly) ? O_RDWR : O_RDONLY;
    // Without waiting, should a pipe have taken the name meanwhile; then the kind of what
    // was really opened.
    const int fd = ::open(path.constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ErrnoOutcome(errno);
    struct stat opened {};
    OpenOutcome outcome =
        ::fstat(fd, &opened) == 0 ? KindOutcome(opened.st_mode) : OpenOutcome::failed;
    if (outcome == OpenOutcome::opened) {
        const int flags = ::fcntl(fd, F_GETFL);
        // O_NONBLOCK was wanted only for the opening; the other status flags are kept as read.
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
            outcome = OpenOutcome::failed;
    }
    if (outcome == OpenOutcome::opened) {
        file.setFileName(name);
        if (file.open(fd, opening, QFileDevice::AutoCloseHandle)) return OpenOutcome::opened;
        outcome = OpenOutcome::failed;
    }
    // close may overwrite errno, which the caller reads for the system's reason.
    const int error = errno;
    ::close(fd);
    errno = error;
    return outcome;
}

bool IsRegularFile(const QString& name) {
    const QByteArray path = QFile::encodeName(name);
    struct stat info {};
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

#endif

}  // namespace platform
