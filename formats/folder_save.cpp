#include "formats/folder_save.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "formats/write_steps.h"
#include "platform/folder_lock.h"
#include "platform/regular_file.h"

namespace {

using namespace write_steps;
namespace fs = std::filesystem;

constexpr char kNewEnding[] = ".lomaris-new";
constexpr char kOldEnding[] = ".lomaris-old";
constexpr char kHeader[] = "lomaris-save 1";
constexpr char kSealWord[] = "seal ";
constexpr char kGivenUp[] = "given-up";

fs::path WithEnding(const fs::path& file, const char* ending) {
    fs::path named = file;
    named += ending;
    return named;
}

// Whether anything stands under the name, a link that leads nowhere too.
bool Exists(const fs::path& name) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(name, error);
    return status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
}

// Whether a path read from a record names something inside the folder: relative, and
// without a step up or a name of its own for the folder.
bool InsideFolder(const fs::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    for (const fs::path& part : relative) {
        if (part == ".." || part == "." || part.empty()) return false;
    }
    return true;
}

// What the record says of one file.
struct Entry {
    bool remove = false;
    bool existed = false;
    fs::path relative;
};

struct Record {
    std::vector<Entry> entries;
    std::vector<fs::path> madeFolders;
    bool sealed = false;
    bool givenUp = false;
};

QByteArray Seal(const QByteArray& before) {
    return kSealWord + QCryptographicHash::hash(before, QCryptographicHash::Sha256).toHex();
}

QByteArray PathLine(const fs::path& relative) {
    const std::u8string utf8 = relative.generic_u8string();
    return QByteArray(reinterpret_cast<const char*>(utf8.data()),
                      static_cast<qsizetype>(utf8.size()));
}

QByteArray EntryLine(const Entry& entry) {
    return QByteArray(entry.remove ? "remove " : "write ") + (entry.existed ? "1 " : "0 ") +
           PathLine(entry.relative);
}

fs::path PathOf(const QByteArray& text) {
    const std::string utf8 = text.toStdString();
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The record as far as it can be trusted: whole lines only (the last one may have been cut
// short by the crash), a seal only where its checksum matches what stands before it, and
// no path that leads out of the folder. A record cut short before its first line was whole
// made nothing yet: it reads as empty and unsealed.
Record ParseRecord(const QByteArray& bytes) {
    Record record;
    qsizetype at = 0;
    bool first = true;
    while (true) {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0) break;
        const QByteArray line = bytes.mid(at, end - at);
        if (first) {
            if (line != kHeader) return {};
            first = false;
        } else if (line.startsWith(kSealWord)) {
            if (record.sealed || line != Seal(bytes.left(at))) break;
            record.sealed = true;
        } else if (line == kGivenUp) {
            if (record.sealed) record.givenUp = true;
        } else if (line.startsWith("folder ")) {
            const fs::path relative = PathOf(line.mid(7));
            if (!InsideFolder(relative)) break;
            record.madeFolders.push_back(relative);
        } else if (!record.sealed && (line.startsWith("write ") || line.startsWith("remove "))) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() < 3 || (words[1] != "0" && words[1] != "1")) break;
            Entry entry;
            entry.remove = words[0] == "remove";
            entry.existed = words[1] == "1";
            entry.relative = PathOf(line.mid(words[0].size() + 3));
            if (!InsideFolder(entry.relative)) break;
            record.entries.push_back(std::move(entry));
        } else {
            break;  // nothing this program writes: what follows is not to be trusted
        }
        at = end + 1;
    }
    return record;
}

// Every folder the record's files lie in, and the folder itself.
std::set<fs::path> FoldersOf(const fs::path& folder, const std::vector<Entry>& entries) {
    std::set<fs::path> folders{folder};
    for (const Entry& entry : entries) folders.insert((folder / entry.relative).parent_path());
    return folders;
}

void SyncFolders(const std::set<fs::path>& folders) {
    for (const fs::path& each : folders) platform::SyncFolder(each);
}

FileToWrite Named(const fs::path& file, bool remove = false) {
    FileToWrite named;
    named.file = file;
    named.remove = remove;
    return named;
}

// Renames `from` over `to`; a failure is `file`'s.
std::optional<WriteFailure> Rename(const fs::path& from, const fs::path& to,
                                   const FileToWrite& file) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) return Failed(file, WriteFailure::Step::replace, CodeOf(error));
    return std::nullopt;
}

// Takes a name away; one that is not there is fine. A folder under it is left alone.
bool RemoveName(const fs::path& name) {
    std::error_code error;
    if (fs::symlink_status(name, error).type() == fs::file_type::directory) return false;
    fs::remove(name, error);
    return !error;
}

// A save's file carried through: its new contents in place, or its name gone.
std::optional<WriteFailure> CarryThrough(const fs::path& folder, const Entry& entry) {
    const fs::path file = folder / entry.relative;
    if (entry.remove) {
        if (Exists(file) && !RemoveName(file)) {
            return Failed(Named(file, true), WriteFailure::Step::replace, errno);
        }
    } else if (Exists(WithEnding(file, kNewEnding))) {
        if (auto failure = Rename(WithEnding(file, kNewEnding), file, Named(file))) return failure;
    }
    RemoveName(WithEnding(file, kOldEnding));
    return std::nullopt;
}

// A save's file undone: `committed` when the save may have put it in place already. Its old
// contents (or its old name) come back, a file it made goes, and whatever it wrote beside
// the file goes too.
std::optional<WriteFailure> Undo(const fs::path& folder, const Entry& entry, bool committed) {
    const fs::path file = folder / entry.relative;
    const fs::path old = WithEnding(file, kOldEnding);
    if (committed && entry.existed && Exists(old)) {
        if (auto failure = Rename(old, file, Named(file, entry.remove))) return failure;
    } else if (committed && !entry.existed && !entry.remove && Exists(file)) {
        if (!RemoveName(file)) return Failed(Named(file), WriteFailure::Step::replace, errno);
    }
    RemoveName(old);
    RemoveName(WithEnding(file, kNewEnding));
    return std::nullopt;
}

void RemoveMadeFolders(const fs::path& folder, const std::vector<fs::path>& made) {
    for (auto each = made.rbegin(); each != made.rend(); ++each) {
        QDir().rmdir(QtName(folder / *each));  // a folder that holds something stays
    }
}

// Finishes the record's save, the folder held.
std::optional<WriteFailure> FinishRecordedSave(const fs::path& folder) {
    const fs::path recordFile = folder / kSaveJournalFileName;
    QFile in;
    // Whatever else stands under the record's name is not this program's to touch.
    if (platform::OpenRegularFileForReading(in, QtName(recordFile)) !=
        platform::OpenOutcome::opened) {
        return std::nullopt;
    }
    const Record record = ParseRecord(in.readAll());
    in.close();

    const bool carryThrough = record.sealed && !record.givenUp;
    for (const Entry& entry : record.entries) {
        std::optional<WriteFailure> failure =
            carryThrough ? CarryThrough(folder, entry) : Undo(folder, entry, record.sealed);
        if (failure) return failure;  // the record stays, to be tried again
    }
    if (!carryThrough) RemoveMadeFolders(folder, record.madeFolders);
    SyncFolders(FoldersOf(folder, record.entries));
    RemoveName(recordFile);
    platform::SyncFolder(folder);
    return std::nullopt;
}

// The record of a save under way, written line by line, each made durable before the save
// goes on.
class RecordWriter {
public:
    explicit RecordWriter(fs::path file) : m_file(std::move(file)), m_out(QtName(m_file)) {}

    // Makes the record with the files' lines; false, with the system's code, when the
    // folder takes no new file.
    bool Begin(const std::vector<Entry>& entries) {
        RemoveName(m_file);
        platform::ClearSystemError();
        if (!m_out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_error = platform::LastSystemError();
            return false;
        }
        m_made = true;
        QByteArray lines = QByteArray(kHeader) + '\n';
        for (const Entry& entry : entries) lines += EntryLine(entry) + '\n';
        return Append(lines) && platform::SyncFolder(m_file.parent_path());
    }

    bool Append(const QByteArray& lines) {
        platform::ClearSystemError();
        if (m_out.write(lines) != lines.size() || !platform::SyncToDisk(m_out)) {
            m_error = platform::LastSystemError();
            return false;
        }
        m_written += lines;
        return true;
    }

    bool SealIt() { return Append(Seal(m_written) + '\n'); }

    // The record goes: the save is over, made or undone.
    void Remove() {
        m_out.close();
        if (m_made) RemoveName(m_file);
        platform::SyncFolder(m_file.parent_path());
        m_made = false;
    }

    int Error() const { return m_error; }
    const fs::path& File() const { return m_file; }

private:
    fs::path m_file;
    QFile m_out;
    QByteArray m_written;
    bool m_made = false;
    int m_error = 0;
};

// Writes `bytes` into a new file under `name`, with `permissionsOf`'s permissions when
// that file is there, and makes it durable.
std::optional<WriteFailure> WriteBeside(const FileToWrite& file, const fs::path& name,
                                        const QByteArray& bytes, bool* mayRewriteInPlace) {
    RemoveName(name);
    QFile out(QtName(name));
    platform::ClearSystemError();
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const int error = platform::LastSystemError();
        if (mayRewriteInPlace) {
            *mayRewriteInPlace = Exists(file.file) && MayRewriteInPlace(QtName(file.file), error);
        }
        return Failed(file, WriteFailure::Step::create, error, &out);
    }
    std::error_code ignored;
    if (Exists(file.file))
        fs::permissions(name, fs::status(file.file, ignored).permissions(), ignored);
    return WriteAndSync(file, out, bytes);
}

enum class Prepared { ready, failed, inPlaceOnly };

// One file's new and old contents made ready beside it.
Prepared Prepare(const FileToWrite& file, const Entry& entry,
                 std::optional<WriteFailure>& failure) {
    if (entry.remove) return Prepared::ready;
    bool inPlaceOnly = false;
    failure = WriteBeside(file, WithEnding(file.file, kNewEnding), file.bytes, &inPlaceOnly);
    if (failure) return inPlaceOnly ? Prepared::inPlaceOnly : Prepared::failed;
    if (!entry.existed) return Prepared::ready;
    const std::optional<QByteArray> old = ReadOld(file, failure);
    if (!old) return Prepared::failed;
    failure = WriteBeside(file, WithEnding(file.file, kOldEnding), *old, nullptr);
    return failure ? Prepared::failed : Prepared::ready;
}

// What stands under a file's name, refused as the save of one file refuses it.
std::optional<WriteFailure> Refusal(const FileToWrite& file, bool& existed) {
    std::error_code error;
    const fs::file_status status =
        file.remove ? fs::symlink_status(file.file, error) : fs::status(file.file, error);
    existed = status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
    if (!existed) return std::nullopt;
    if (status.type() == fs::file_type::directory) {
        return FailedWith(file, WriteFailure::Step::create, platform::FileProblem::isAFolder,
                          EISDIR);
    }
    if (!file.remove && !platform::IsRegularFile(QtName(file.file))) {
        return FailedWith(file, WriteFailure::Step::create, platform::FileProblem::notARegularFile);
    }
    return std::nullopt;
}

// The folder a file's save makes, when its folder is missing; a failure as the save of one
// file reports it.
std::optional<WriteFailure> MakeFolder(const FileToWrite& file) {
    std::error_code error;
    const fs::path folder = file.file.parent_path();
    if (fs::create_directory(folder, error) || !error) return std::nullopt;
    WriteFailure failure = Failed(file, WriteFailure::Step::create, CodeOf(error));
    failure.makingFolder = true;
    if (Exists(folder) && !fs::is_directory(folder, error)) {
        failure.problem = platform::FileProblem::notAFolder;
    }
    return failure;
}

// A path made whole and plain: "/home/user/./plans/" -> "/home/user/plans".
fs::path Plain(const fs::path& path) {
    fs::path plain = fs::absolute(path.empty() ? fs::path(".") : path).lexically_normal();
    return plain.has_filename() ? plain : plain.parent_path();
}

// How a save with a record went; `recorded` false when the folder could take no record
// (or a file only a rewrite in place), and the save is to be made without one.
struct RecordedSave {
    bool recorded = true;
    std::optional<WriteFailure> failure;
};

// The record's lines of the files; a save that ends before its record is begun, when a file
// lies outside the folder or stands refused.
std::optional<RecordedSave> EntriesOf(const fs::path& folder, const std::vector<FileToWrite>& files,
                                      std::vector<Entry>& entries) {
    for (const FileToWrite& file : files) {
        const fs::path relative = Plain(file.file).lexically_relative(Plain(folder));
        if (!InsideFolder(relative)) return RecordedSave{false, {}};
        Entry entry;
        entry.remove = file.remove;
        entry.relative = relative;
        if (auto refused = Refusal(file, entry.existed)) return RecordedSave{true, refused};
        entries.push_back(std::move(entry));
    }
    return std::nullopt;
}

// A save of several files under its record, the folder held and any earlier one finished.
// Every file's new contents (and old ones, for the way back) are made durable beside it
// before the record is sealed; only then is any put in place. A crash before the seal undoes
// the save; after it, finishes it, unless the save was given up.
class RecordedSaver {
public:
    RecordedSaver(const fs::path& folder, const std::vector<FileToWrite>& files,
                  std::vector<Entry> entries)
        : m_folder(folder),
          m_files(files),
          m_entries(std::move(entries)),
          m_record(folder / kSaveJournalFileName) {}

    RecordedSave Save() {
        if (!m_record.Begin(m_entries)) {
            m_record.Remove();
            return {false, {}};  // a folder that takes no new file: each file in place, if at all
        }
        for (std::size_t at = 0; at < m_files.size(); ++at) {
            if (auto ended = MakeReady(at)) return *ended;
        }
        SyncFolders(FoldersOf(m_folder, m_entries));
        if (!m_record.SealIt()) {
            UndoAll();
            return {true, RecordFailure()};
        }
        for (std::size_t at = 0; at < m_files.size(); ++at) {
            if (auto failure = PutInPlace(at)) return GiveUp(at, std::move(*failure));
        }
        SyncFolders(FoldersOf(m_folder, m_entries));
        for (const FileToWrite& file : m_files) RemoveName(WithEnding(file.file, kOldEnding));
        SyncFolders(FoldersOf(m_folder, m_entries));
        m_record.Remove();
        return {};
    }

private:
    // A file's folder made, when the save is to make it and it is missing, and the file's
    // contents made ready beside it; how the save ended, undone, when they cannot be.
    std::optional<RecordedSave> MakeReady(std::size_t at) {
        const FileToWrite& file = m_files[at];
        std::error_code ignored;
        if (file.makeFolder && !file.remove &&
            !fs::is_directory(file.file.parent_path(), ignored)) {
            const fs::path made = m_entries[at].relative.parent_path();
            // Recorded before it is made: a crash in between leaves no folder unaccounted for.
            if (!m_record.Append("folder " + PathLine(made) + '\n')) {
                UndoAll();
                return RecordedSave{true, RecordFailure()};
            }
            if (auto failure = MakeFolder(file)) {
                UndoAll();
                return RecordedSave{true, failure};
            }
            m_madeFolders.push_back(made);
        }
        std::optional<WriteFailure> failure;
        const Prepared prepared = Prepare(file, m_entries[at], failure);
        if (prepared == Prepared::ready) return std::nullopt;
        UndoAll();
        if (prepared == Prepared::inPlaceOnly) return RecordedSave{false, {}};
        return RecordedSave{true, failure};
    }

    // A file's new contents put under its name, or its name taken away (its old contents
    // kept beside it until the save is over).
    std::optional<WriteFailure> PutInPlace(std::size_t at) {
        const FileToWrite& file = m_files[at];
        if (!file.remove) return Rename(WithEnding(file.file, kNewEnding), file.file, file);
        if (m_entries[at].existed)
            return Rename(file.file, WithEnding(file.file, kOldEnding), file);
        return std::nullopt;
    }

    // The files before `at` put back after its own failed to go in place.
    RecordedSave GiveUp(std::size_t at, WriteFailure failure) {
        // Given up: a crash from here on undoes the save too.
        m_record.Append(QByteArray(kGivenUp) + '\n');
        for (std::size_t back = 0; back < at; ++back) {
            if (Undo(m_folder, m_entries[back], true))
                failure.notRestored.push_back(m_files[back].file);
        }
        if (!failure.notRestored.empty()) return {true, failure};  // the record stays
        UndoAll();
        return {true, failure};
    }

    // Whatever the save left beside the files goes, with the folders it made, and then the
    // record: nothing of the save was put in place, or all of it is back.
    void UndoAll() {
        for (const Entry& entry : m_entries) Undo(m_folder, entry, false);
        RemoveMadeFolders(m_folder, m_madeFolders);
        SyncFolders(FoldersOf(m_folder, m_entries));
        m_record.Remove();
    }

    WriteFailure RecordFailure() const {
        return Failed(Named(m_record.File()), WriteFailure::Step::write, m_record.Error());
    }

    const fs::path& m_folder;
    const std::vector<FileToWrite>& m_files;
    const std::vector<Entry> m_entries;
    RecordWriter m_record;
    std::vector<fs::path> m_madeFolders;
};

// The save, the folder held and any earlier one finished.
RecordedSave SaveWithRecord(const fs::path& folder, const std::vector<FileToWrite>& files) {
    std::vector<Entry> entries;
    if (auto ended = EntriesOf(folder, files, entries)) return *ended;
    return RecordedSaver(folder, files, std::move(entries)).Save();
}

}  // namespace

std::optional<WriteFailure> SaveFolderFiles(const fs::path& folder,
                                            const std::vector<FileToWrite>& files) {
    platform::FolderLock held(folder, platform::FolderLock::Kind::exclusive);
    if (!held.Held()) return WriteFilesSafely(files);
    if (auto failure = FinishRecordedSave(folder)) return failure;
    const RecordedSave saved = SaveWithRecord(folder, files);
    return saved.recorded ? saved.failure : WriteFilesSafely(files);
}

std::optional<WriteFailure> FinishInterruptedSave(const fs::path& folder) {
    // Most starts find no record, and need not wait for the folder.
    if (!Exists(folder / kSaveJournalFileName)) return std::nullopt;
    platform::FolderLock held(folder, platform::FolderLock::Kind::exclusive);
    return FinishRecordedSave(folder);
}
