#include "formats/safe_write.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

#include "formats/write_steps.h"
#include "platform/regular_file.h"
#include "platform/translated_text.h"

namespace {

using platform::FileProblem;
using namespace write_steps;

constexpr char kContext[] = "SafeWrite";

// The reasons a user reads, after "не записан: ".
constexpr platform::TranslatedText kNoSpaceText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "на диске нет места")};
constexpr platform::TranslatedText kQuotaExceededText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "исчерпана дисковая квота")};
constexpr platform::TranslatedText kTooLargeText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "файл больше, чем система разрешает записать")};
constexpr platform::TranslatedText kAccessDeniedText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "нет прав на запись")};
constexpr platform::TranslatedText kNotPermittedText{
    kContext,
    QT_TRANSLATE_NOOP("SafeWrite",
                      "система запрещает изменение (файл или папка защищены от изменений)")};
constexpr platform::TranslatedText kReadOnlyFileSystemText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "файловая система доступна только для чтения")};
constexpr platform::TranslatedText kIoErrorText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "ошибка ввода-вывода на диске")};
constexpr platform::TranslatedText kNotFoundText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "папка не найдена")};
constexpr platform::TranslatedText kNotAFolderText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "часть пути — файл, а не папка")};
constexpr platform::TranslatedText kIsAFolderText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "под этим именем уже есть папка")};
constexpr platform::TranslatedText kNameTooLongText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "слишком длинное имя файла")};
constexpr platform::TranslatedText kTooManyOpenFilesText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "открыто слишком много файлов")};
constexpr platform::TranslatedText kBusyText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "файл занят другой программой")};
constexpr platform::TranslatedText kNotARegularFileText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite",
                                "под этим именем не обычный файл, а канал, устройство или сокет")};
constexpr platform::TranslatedText kUnknownText{
    kContext, QT_TRANSLATE_NOOP("SafeWrite", "система сообщила об ошибке")};

// What a producer writes, gathered into large pieces, each written whole to the file opened
// unbuffered; the first write that fails is kept, and nothing is written after it.
class PieceWriter : public QIODevice {
public:
    explicit PieceWriter(QFileDevice& out) : m_out(out) { open(QIODevice::WriteOnly); }

    // Writes what is gathered; false after a failed write.
    bool Flush() {
        if (m_failed || m_piece.isEmpty()) return !m_failed;
        platform::ClearSystemError();
        const qint64 written = m_out.write(m_piece);
        if (written != m_piece.size()) {
            m_failed = true;
            m_error = platform::LastSystemError();
            m_short = written >= 0;
        }
        m_piece.clear();
        return !m_failed;
    }
    bool FailedWrite() const { return m_failed; }
    int Error() const { return m_error; }
    bool ShortWrite() const { return m_short; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_failed) return -1;
        m_piece.append(data, size);
        if (m_piece.size() >= kPiece && !Flush()) return -1;
        return size;
    }

private:
    static constexpr qsizetype kPiece = 1 << 20;
    QFileDevice& m_out;
    QByteArray m_piece;
    bool m_failed = false, m_short = false;
    int m_error = 0;
};

std::optional<WriteFailure> ProduceAndSync(const FileToWrite& file, QFileDevice& out) {
    PieceWriter pieces(out);
    const bool whole = file.produce(pieces);
    if (!pieces.Flush()) {
        WriteFailure failure = Failed(file, WriteFailure::Step::write, pieces.Error(), &out);
        failure.shortWrite = pieces.ShortWrite();
        return failure;
    }
    if (!whole) return Failed(file, WriteFailure::Step::write, 0);
    platform::ClearSystemError();
    if (!platform::SyncToDisk(out)) {
        return Failed(file, WriteFailure::Step::sync, platform::LastSystemError(), &out);
    }
    return std::nullopt;
}

// One file's part in a save: its old state, its new contents made ready, and the way back.
class FileSave {
public:
    explicit FileSave(const FileToWrite& file) : m_file(file), m_name(QtName(file.file)) {}

    // Makes everything ready without changing the file: the new contents written and synced
    // beside it (or, where only a rewrite in place is possible, the file opened and its old
    // contents read), and with `keepWayBack` the old contents written beside it as well.
    std::optional<WriteFailure> Prepare(bool keepWayBack) {
        if (m_file.remove) return PrepareRemoval(keepWayBack);
        const QFileInfo info(m_name);  // a link stands for the file it leads to
        if (info.exists()) {
            if (info.isDir()) {
                return FailedWith(m_file, WriteFailure::Step::create, FileProblem::isAFolder, EISDIR);
            }
            if (!platform::IsRegularFile(m_name)) {
                return FailedWith(m_file, WriteFailure::Step::create, FileProblem::notARegularFile);
            }
            m_existed = true;
        }
        if (m_file.makeFolder) {
            if (auto failure = MakeFolder(info.absolutePath())) return failure;
        }
        auto replacement = std::make_unique<QSaveFile>(m_name);
        replacement->setDirectWriteFallback(false);
        platform::ClearSystemError();
        // Unbuffered: a buffered write that meets a full disk may be cut short unnoticed.
        // A file its owner made read-only is refused here, and then by the rewrite in place.
        if (!replacement->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const int createError = platform::LastSystemError();
            if (m_existed && MayRewriteInPlace(m_name, createError)) {
                // Rewritten in place, the contents have to be whole before the first byte.
                if (m_file.produce) {
                    QBuffer whole(&m_file.bytes);
                    whole.open(QIODevice::WriteOnly);
                    if (!m_file.produce(whole)) return Failed(m_file, WriteFailure::Step::write, 0);
                }
                return OpenInPlace();
            }
            return Failed(m_file, WriteFailure::Step::create, createError, replacement.get());
        }
        if (auto failure = m_file.produce ? ProduceAndSync(m_file, *replacement)
                                          : WriteAndSync(m_file, *replacement, m_file.bytes))
            return failure;
        m_replacement = std::move(replacement);
        return m_existed && keepWayBack ? KeepWayBack() : std::nullopt;
    }

    bool InPlace() const { return m_inPlace != nullptr; }

    // Puts the new contents in place (or removes the file).
    std::optional<WriteFailure> Commit() {
        if (m_file.remove) return CommitRemoval();
        if (m_inPlace) return CommitInPlace();
        platform::ClearSystemError();
        if (!m_replacement->commit()) {
            return Failed(m_file, WriteFailure::Step::replace, platform::LastSystemError(),
                          m_replacement.get());
        }
        m_committed = true;
        return std::nullopt;
    }

    // Gives a committed file its old contents back, or takes away the file the save made.
    // False when that fails.
    bool Undo() {
        if (!m_committed) return true;
        if (m_file.remove) {
            std::error_code error;
            std::filesystem::rename(m_aside, m_file.file, error);
            return !error;
        }
        if (m_inPlace) return PutBackInPlace();
        if (!m_existed) return QFile::remove(m_name);
        return m_wayBack && m_wayBack->commit();
    }

    // Once every file of the save is in place: a removed file set aside goes for good. A
    // leftover, should that fail, bears a name nobody reads.
    void Finish() {
        if (m_aside.empty()) return;
        std::error_code ignored;
        std::filesystem::remove(m_aside, ignored);
    }

    // The folder this file's save made, to remove again when the save fails.
    const QString& MadeFolder() const { return m_madeFolder; }
    const std::filesystem::path& File() const { return m_file.file; }

private:
    // Whatever stands under the name goes, a link, a pipe or a device as well as a file: a
    // name is removed, nothing is opened. Only a folder is refused.
    std::optional<WriteFailure> PrepareRemoval(bool keepWayBack) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(m_file.file, error);
        if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
        if (error) return Failed(m_file, WriteFailure::Step::create, CodeOf(error));
        if (status.type() == std::filesystem::file_type::directory) {
            return FailedWith(m_file, WriteFailure::Step::create, FileProblem::isAFolder, EISDIR);
        }
        m_existed = true;
        m_setAside = keepWayBack;
        return std::nullopt;
    }

    // With a way back, the file is only renamed aside, which needs no room on the disk and
    // is undone by renaming it back; it goes for good in Finish.
    std::optional<WriteFailure> CommitRemoval() {
        if (!m_existed) return std::nullopt;
        std::error_code error;
        if (m_setAside) {
            m_aside = AsideName();
            std::filesystem::rename(m_file.file, m_aside, error);
        } else {
            std::filesystem::remove(m_file.file, error);
        }
        if (error) {
            m_aside.clear();
            return Failed(m_file, WriteFailure::Step::replace, CodeOf(error));
        }
        m_committed = true;
        return std::nullopt;
    }

    // A name beside the file that nothing has: the file's own with a random ending.
    std::filesystem::path AsideName() const {
        for (;;) {
            std::filesystem::path aside = m_file.file;
            aside += ".removed-" + std::to_string(QRandomGenerator::global()->generate());
            std::error_code error;
            if (std::filesystem::symlink_status(aside, error).type() ==
                std::filesystem::file_type::not_found) {
                return aside;
            }
        }
    }

    std::optional<WriteFailure> MakeFolder(const QString& folder) {
        std::error_code error;
        if (std::filesystem::create_directory(folder.toStdU16String(), error)) {
            m_madeFolder = folder;
            return std::nullopt;
        }
        if (!error) return std::nullopt;  // there already
        WriteFailure failure = Failed(m_file, WriteFailure::Step::create, CodeOf(error));
        failure.makingFolder = true;
        const QFileInfo there(folder);
        if (there.exists() && !there.isDir()) failure.problem = FileProblem::notAFolder;
        return failure;
    }

    // The old contents, written and synced beside the file, ready to take its place again:
    // putting them back then needs no room on the disk.
    std::optional<WriteFailure> KeepWayBack() {
        std::optional<WriteFailure> failure;
        const std::optional<QByteArray> old = ReadOld(m_file, failure);
        if (!old) return failure;
        auto wayBack = std::make_unique<QSaveFile>(m_name);
        wayBack->setDirectWriteFallback(false);
        platform::ClearSystemError();
        if (!wayBack->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return Failed(m_file, WriteFailure::Step::create, platform::LastSystemError(), wayBack.get());
        }
        if (auto failed = WriteAndSync(m_file, *wayBack, *old)) return failed;
        m_wayBack = std::move(wayBack);
        return std::nullopt;
    }

    std::optional<WriteFailure> OpenInPlace() {
        auto file = std::make_unique<QFile>();
        platform::ClearSystemError();
        const platform::OpenOutcome opened =
            platform::OpenRegularFile(*file, m_name, QIODevice::ReadWrite | QIODevice::Unbuffered);
        if (opened != platform::OpenOutcome::opened) {
            return OpenFailed(m_file, opened, platform::LastSystemError());
        }
        platform::ClearSystemError();
        m_old = file->readAll();
        if (file->error() != QFileDevice::NoError || m_old.size() != file->size()) {
            return Failed(m_file, WriteFailure::Step::create, platform::LastSystemError(), file.get());
        }
        m_inPlace = std::move(file);
        return std::nullopt;
    }

    // Rewrites the file where it stands; a failure puts the old contents back before it is
    // reported, so that only a crash in between can leave the file damaged.
    std::optional<WriteFailure> CommitInPlace() {
        m_committed = true;  // from the first byte on, the file has to be put back
        std::optional<WriteFailure> failure;
        if (!m_inPlace->seek(0)) {
            failure = Failed(m_file, WriteFailure::Step::write, platform::LastSystemError(), m_inPlace.get());
        } else if ((failure = WriteAndSync(m_file, *m_inPlace, m_file.bytes))) {
        } else {
            platform::ClearSystemError();
            if (!m_inPlace->resize(m_file.bytes.size()) || !platform::SyncToDisk(*m_inPlace)) {
                failure = Failed(m_file, WriteFailure::Step::write, platform::LastSystemError(),
                                 m_inPlace.get());
            }
        }
        if (failure) {
            if (!PutBackInPlace()) failure->notRestored.push_back(m_file.file);
            m_committed = false;
        }
        return failure;
    }

    bool PutBackInPlace() {
        m_inPlace->unsetError();
        return m_inPlace->seek(0) && m_inPlace->write(m_old) == m_old.size() &&
               m_inPlace->resize(m_old.size()) && platform::SyncToDisk(*m_inPlace);
    }

    FileToWrite m_file;
    QString m_name;
    bool m_existed = false;
    bool m_committed = false;
    bool m_setAside = false;          // a removal that renames the file aside first
    std::filesystem::path m_aside;    // where it was renamed to
    QString m_madeFolder;
    std::unique_ptr<QSaveFile> m_replacement;  // the new contents beside the file
    std::unique_ptr<QSaveFile> m_wayBack;      // the old contents beside it, for a way back
    std::unique_ptr<QFile> m_inPlace;          // the file itself, where it is rewritten in place
    QByteArray m_old;                          // its old contents then
};

// Removes the folders a failed save made; a folder that holds something stays.
void RemoveMadeFolders(std::vector<std::unique_ptr<FileSave>>& saves) {
    QStringList folders;
    for (const auto& save : saves) {
        if (!save->MadeFolder().isEmpty()) folders << save->MadeFolder();
    }
    saves.clear();  // their files beside the old ones go first
    for (const QString& folder : folders) QDir().rmdir(folder);
}

}  // namespace

FileToWrite FileToWrite::Removal(std::filesystem::path file) {
    FileToWrite removal;
    removal.file = std::move(file);
    removal.remove = true;
    return removal;
}

std::u16string WriteFailure::Reason() const {
    switch (problem) {
    case FileProblem::noSpace:
        return kNoSpaceText;
    case FileProblem::quotaExceeded:
        return kQuotaExceededText;
    case FileProblem::tooLarge:
        return kTooLargeText;
    case FileProblem::accessDenied:
        return kAccessDeniedText;
    case FileProblem::notPermitted:
        return kNotPermittedText;
    case FileProblem::readOnlyFileSystem:
        return kReadOnlyFileSystemText;
    case FileProblem::ioError:
        return kIoErrorText;
    case FileProblem::notFound:
        return kNotFoundText;
    case FileProblem::notAFolder:
        return kNotAFolderText;
    case FileProblem::isAFolder:
        return kIsAFolderText;
    case FileProblem::nameTooLong:
        return kNameTooLongText;
    case FileProblem::tooManyOpenFiles:
        return kTooManyOpenFilesText;
    case FileProblem::busy:
        return kBusyText;
    case FileProblem::notARegularFile:
        return kNotARegularFileText;
    case FileProblem::unknown:
        break;
    }
    // A write cut short without a word from the system: the disk took no more.
    if (shortWrite) return kNoSpaceText;
    if (systemText.isEmpty()) return kUnknownText;
    return (kUnknownText.ToQString() + QStringLiteral(" «%1»").arg(systemText)).toStdU16String();
}

QString WriteFailure::ShownFile() const {
    return ShownFileName(file);
}

QString ShownFileName(const std::filesystem::path& file) {
    return QDir::toNativeSeparators(QFileInfo(QtName(file)).absoluteFilePath());
}

std::optional<WriteFailure> WriteFilesSafely(const std::vector<FileToWrite>& files) {
    std::vector<std::unique_ptr<FileSave>> saves;
    // With more than one file, each keeps a way back until all are in place.
    const bool keepWayBack = files.size() > 1;
    for (const FileToWrite& file : files) {
        saves.push_back(std::make_unique<FileSave>(file));
        if (auto failure = saves.back()->Prepare(keepWayBack)) {
            RemoveMadeFolders(saves);
            return failure;
        }
    }

    // Files rewritten in place first: each puts itself back when it fails, so a failure
    // there leaves nothing to undo.
    std::vector<FileSave*> order;
    for (const auto& save : saves) {
        if (save->InPlace()) order.push_back(save.get());
    }
    for (const auto& save : saves) {
        if (!save->InPlace()) order.push_back(save.get());
    }
    for (std::size_t at = 0; at < order.size(); ++at) {
        std::optional<WriteFailure> failure = order[at]->Commit();
        if (!failure) continue;
        for (std::size_t back = 0; back < at; ++back) {
            if (!order[back]->Undo()) failure->notRestored.push_back(order[back]->File());
        }
        if (failure->notRestored.empty()) RemoveMadeFolders(saves);
        return failure;
    }
    for (FileSave* save : order) save->Finish();
    return std::nullopt;
}

std::optional<WriteFailure> WriteFileSafely(const FileToWrite& file) {
    return WriteFilesSafely({file});
}

namespace write_steps {

using platform::FileProblem;

QString QtName(const std::filesystem::path& file) {
    return QString::fromStdU16String(file.u16string());
}

// What the system says about the call that has just failed, on `file`; `device`, when
// given, supplies the toolkit's text for a code the program has no words for.
WriteFailure Failed(const FileToWrite& file, WriteFailure::Step step, int code,
                    const QFileDevice* device) {
    WriteFailure failure;
    failure.file = file.file;
    failure.step = step;
    failure.removing = file.remove;
    failure.systemError = code;
    failure.problem = platform::ProblemOf(code);
    failure.systemText = platform::SystemErrorText(code);
    if (failure.systemText.isEmpty() && device) failure.systemText = device->errorString();
    return failure;
}

// A refusal of the program's own, in the words of the system's code nearest to it (none for
// a pipe or a device: the system has no code for "not a regular file").
WriteFailure FailedWith(const FileToWrite& file, WriteFailure::Step step, FileProblem problem,
                        int nearestCode) {
    WriteFailure failure = Failed(file, step, nearestCode);
    failure.problem = problem;
    return failure;
}

int CodeOf(const std::error_code& error) {
    return error.default_error_condition().value();
}

// Why a file could not be opened as a regular file.
WriteFailure OpenFailed(const FileToWrite& file, platform::OpenOutcome outcome, int code) {
    switch (outcome) {
        case platform::OpenOutcome::folder:
            return FailedWith(file, WriteFailure::Step::create, FileProblem::isAFolder, EISDIR);
        case platform::OpenOutcome::pipe:
        case platform::OpenOutcome::device:
            return FailedWith(file, WriteFailure::Step::create, FileProblem::notARegularFile);
        default: return Failed(file, WriteFailure::Step::create, code);
    }
}

// The new file beside the old one was refused for want of permission, or the folder takes
// no new file: the old file itself may still be open to change where it stands.
bool MayRewriteInPlace(const QString& name, int createError) {
    const QFileInfo folder(QFileInfo(name).absolutePath());
    if (!folder.isDir()) return false;
    const FileProblem problem = platform::ProblemOf(createError);
    return !folder.isWritable() || problem == FileProblem::accessDenied ||
           problem == FileProblem::notPermitted;
}

std::optional<WriteFailure> WriteAndSync(const FileToWrite& file, QFileDevice& out,
                                         const QByteArray& bytes) {
    platform::ClearSystemError();
    const qint64 written = out.write(bytes);
    if (written != bytes.size()) {
        WriteFailure failure =
            Failed(file, WriteFailure::Step::write, platform::LastSystemError(), &out);
        failure.shortWrite = written >= 0;
        return failure;
    }
    platform::ClearSystemError();
    if (!platform::SyncToDisk(out)) {
        return Failed(file, WriteFailure::Step::sync, platform::LastSystemError(), &out);
    }
    return std::nullopt;
}

std::optional<QByteArray> ReadOld(const FileToWrite& file, std::optional<WriteFailure>& failure) {
    QFile in;
    platform::ClearSystemError();
    const platform::OpenOutcome opened =
        platform::OpenRegularFileForReading(in, QtName(file.file), true);
    if (opened != platform::OpenOutcome::opened) {
        failure = OpenFailed(file, opened, platform::LastSystemError());
        return std::nullopt;
    }
    platform::ClearSystemError();
    QByteArray old = in.readAll();
    if (in.error() != QFileDevice::NoError || old.size() != in.size()) {
        failure = Failed(file, WriteFailure::Step::create, platform::LastSystemError(), &in);
        return std::nullopt;
    }
    return old;
}

}  // namespace write_steps
