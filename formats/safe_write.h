// The one way the program writes its files (the settings file, the production calendar's
// files, calendar exports), so that a failure never leaves a file damaged:
//
// - The new contents go to a new file beside the old one; every write and the sync to disk
//   are checked, so a full disk is seen before anything is replaced, and only then does the
//   new file take the old one's place, in one step.
// - Where the folder takes no new file but the file itself may be changed, the file is
//   rewritten where it stands, and a write that fails puts its old contents back.
// - Several files are saved as one: all of them or none. Every file keeps its old bytes
//   until all new ones are written and synced; should a replacement still fail, the files
//   replaced before it get their old contents back. A file to remove is renamed aside
//   meanwhile, and renamed back should the save fail.
//
// Only regular files are opened or replaced (platform/regular_file.h): a folder, a pipe or
// a device under a file's name is refused untouched. A removal opens nothing: whatever
// stands under the name goes, a link or a pipe too, a folder only is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_sync.h"

class QIODevice;

// One file of a save: its new contents, or its removal.
struct FileToWrite {
    std::filesystem::path file;
    QByteArray bytes;
    bool remove = false;      // the name is removed instead; a name nothing has is fine
    bool makeFolder = false;  // the file's folder is made when missing, and removed again when
                              // the save fails
    // When set, writes the contents in pieces instead of `bytes`, straight into the new file
    // beside the old one, so that a file larger than memory cares to hold is never whole in
    // it; false when it has nothing whole to give. Only for a save of one file.
    std::function<bool(QIODevice& out)> produce;

    static FileToWrite Removal(std::filesystem::path file);
};

// Why a save failed: the file, the step, and what the system said.
struct WriteFailure {
    enum class Step {
        create,   // the new file could not be made (or the old one opened): nothing written
        write,    // a write failed part-way
        sync,     // the system could not make the written data durable
        replace,  // the new file could not take the old one's place, or the old one go
    };

    std::filesystem::path file;  // as given
    Step step = Step::create;
    bool removing = false;   // the file was to be removed
    bool makingFolder = false;  // the file's folder could not be made
    bool shortWrite = false;  // a write stored only part of the bytes
    platform::FileProblem problem = platform::FileProblem::unknown;
    // The system's code (errno), 0 when it gave none; for a refusal of the program's own,
    // the code nearest to it (a folder under the name: EISDIR).
    int systemError = 0;
    // The system's own text of the code, for a problem without words of ours and for tools
    // that speak the system's language; empty with no code.
    QString systemText;
    // Files of the same save that could not get their old contents back after it failed;
    // empty when every file is as it was before the save.
    std::vector<std::filesystem::path> notRestored;

    // The reason in the user's words, without a final stop: "на диске нет места".
    std::u16string Reason() const;
    // The file's full path, as ShownFileName gives it.
    QString ShownFile() const;
};

// A file's full path as the user knows it, with the system's separators.
QString ShownFileName(const std::filesystem::path& file);

// Writes every file or none, in the order given.
std::optional<WriteFailure> WriteFilesSafely(const std::vector<FileToWrite>& files);
std::optional<WriteFailure> WriteFileSafely(const FileToWrite& file);
