// Opens files only when they are regular files: a named pipe would keep the reader waiting
// until someone writes into it, and a device may never end or may act on being opened. A
// link counts as what it points to. Readers and the safe write of formats/safe_write.h
// alike go through here.
#pragma once

#include <QIODevice>

class QFile;
class QString;

namespace platform {

enum class OpenOutcome {
    opened,
    missing,  // no such file (or a link that points nowhere)
    folder,
    pipe,    // a named pipe (FIFO) or a socket
    device,  // a character or block device
    denied,  // the user may not read it (or, opening it to write, change it)
    failed,  // any other reason
};

// Opens the existing file `name` into `file` with `mode` (ReadOnly or ReadWrite, with
// Unbuffered when asked; it is never created or truncated here) when it is a regular file;
// otherwise leaves `file` closed and says why. Never waits on a pipe or a device: the kind
// is checked before the file is opened, and again on the opened handle, so that a file
// swapped in between is refused too. When the system refused, its code is left for
// LastSystemError (platform/file_sync.h). Opened by its handle, `file` then has no name:
// callers name it in their messages themselves.
OpenOutcome OpenRegularFile(QFile& file, const QString& name, QIODevice::OpenMode mode);

// The same for reading: QIODevice::ReadOnly, plus Unbuffered when `unbuffered`.
OpenOutcome OpenRegularFileForReading(QFile& file, const QString& name, bool unbuffered = false);

// Whether `name` is a regular file (or a link to one) now; for readers that open the file
// themselves by name.
bool IsRegularFile(const QString& name);

}  // namespace platform
