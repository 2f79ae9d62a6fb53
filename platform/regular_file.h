// Opens files the program reads only when they are regular files: a named pipe would keep
// the reader waiting until someone writes into it, and a device may never end. A link
// counts as what it points to.
#pragma once

class QFile;
class QString;

namespace platform {

enum class OpenOutcome {
    opened,
    missing,  // no such file (or a link that points nowhere)
    folder,
    pipe,    // a named pipe (FIFO) or a socket
    device,  // a character or block device
    denied,  // the user may not read it
    failed,  // any other reason
};

// Opens `name` into `file` for reading (QIODevice::ReadOnly plus `unbuffered` when asked)
// when it is a regular file; otherwise leaves `file` closed and says why. Never waits on a
// pipe or a device: the kind is checked before the file is opened, and again on the opened
// handle, so that a file swapped in between is refused too. Opened by its handle, `file`
// then has no name: callers name it in their messages themselves.
OpenOutcome OpenRegularFileForReading(QFile& file, const QString& name, bool unbuffered = false);

// Whether `name` is a regular file (or a link to one) now; for readers that open the file
// themselves by name.
bool IsRegularFile(const QString& name);

}  // namespace platform
