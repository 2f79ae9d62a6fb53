// What the program needs of the system to write files safely: making written data durable,
// and what the system said when a file operation failed, in terms the program can put into
// words. Telling a regular file from a pipe or a device is platform/regular_file.h's.
#pragma once

#include <QString>

class QFileDevice;

namespace platform {

// Makes what has been written to an open file durable: the system's caches go to the disk
// before the program goes on. False when the system reports that the data could not be
// stored (a full disk shows here on file systems that allocate late).
bool SyncToDisk(QFileDevice& file);

// The system's code of the last failed call (errno), 0 where the system keeps none.
// Cleared before a call whose failure is to be explained, read right after it.
int LastSystemError();
void ClearSystemError();

// Why a file operation failed, as far as the program tells the reasons apart.
enum class FileProblem {
    unknown,             // no code, or one without a meaning of its own here
    noSpace,             // the disk is full
    quotaExceeded,       // the user's disk quota is used up
    tooLarge,            // beyond the largest file the system allows this process
    accessDenied,        // no permission for the file or its folder
    notPermitted,        // the system forbids it, e.g. a file or folder marked unchangeable
    readOnlyFileSystem,  // the file system is mounted read-only
    ioError,             // the device failed
    notFound,            // the folder does not exist
    notAFolder,          // a part of the path is a file, not a folder
    isAFolder,           // a folder has the file's name
    nameTooLong,         // the name is longer than the file system allows
    tooManyOpenFiles,    // the process or the system has too many files open
    busy,                // the file is in use
    notARegularFile,     // the name belongs to a pipe, a device or a socket
};

FileProblem ProblemOf(int systemError);

// The system's own text for a code, for the codes the program has no words of its own for.
QString SystemErrorText(int systemError);

}  // namespace platform
