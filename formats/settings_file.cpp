#include "formats/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <optional>
#include <utility>

#include "formats/blowfish_cipher.h"
#include "formats/folder_save.h"
#include "formats/safe_write.h"
#include "formats/settings_image.h"
#include "platform/regular_file.h"

namespace {

// The user-visible texts of file errors; "%1" names the file.
constexpr std::u16string_view kEndOfDataText = u"An attempt was made to access %1 past its end.";
constexpr std::u16string_view kShortReadText = u"An unknown error occurred while accessing %1.";
constexpr std::u16string_view kUnsupportedText = u"An unsupported operation was attempted.";
constexpr std::u16string_view kDiskFullText = u"Disk full while accessing %1.";
constexpr std::u16string_view kAccessDeniedText = u"Access to %1 was denied.";
constexpr std::u16string_view kReadErrorText = u"An error occurred while reading %1.";
constexpr std::u16string_view kWriteErrorText = u"An error occurred while writing %1.";
// Errors found in the data rather than by the system have no file name at hand.
constexpr std::u16string_view kUnnamedFile = u"an unnamed file";

std::u16string Fill(std::u16string_view pattern, std::u16string_view name) {
    std::u16string text(pattern);
    if (const auto at = text.find(u"%1"); at != std::u16string::npos) text.replace(at, 2, name);
    return text;
}

QString QtName(const std::filesystem::path& file) {
    return QString::fromStdU16String(file.u16string());
}

std::u16string FullPath(const QString& name) {
    return QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()).toStdU16String();
}

void Transform(const SettingsKey& key, std::vector<std::uint8_t>& image, bool encipher) {
    BlowfishCipher cipher;
    cipher.Initialize();
    BlowfishCipher::SetKey(key.data(), static_cast<std::uint32_t>(key.size()));
    const auto length = static_cast<std::uint32_t>(image.size());
    if (encipher) {
        cipher.Encipher(image.data(), length);
    } else {
        cipher.Decipher(image.data(), length);
    }
}

class DataSink final : public SettingsSink {
public:
    explicit DataSink(SettingsData& data) : m_data(data) {}

    void IncludeDaysOff(std::uint32_t value) override { m_data.bIncludeDaysOff = value; }
    void BeginWeekdays() override { m_data.weekdays.clear(); }
    void Weekday(const WeekdayEntry& entry) override { m_data.weekdays.push_back(entry); }
    void BeginHolidays() override { m_data.holidays.clear(); }
    void Holiday(const HolidayEntry& entry) override { m_data.holidays.push_back(entry); }

private:
    SettingsData& m_data;
};

}  // namespace

SettingsFileError::SettingsFileError(std::u16string text)
    : m_text(std::move(text)), m_utf8(QString::fromStdU16String(m_text).toStdString()) {}

namespace {

// The system's error on reading the file, in the user's terms.
SettingsFileError ReadError(QFileDevice::FileError error, const QString& name) {
    std::u16string_view pattern = kReadErrorText;
    if (error == QFileDevice::ResourceError) pattern = kDiskFullText;
    if (error == QFileDevice::PermissionsError) pattern = kAccessDeniedText;
    return SettingsFileError(Fill(pattern, FullPath(name)));
}

}  // namespace

SettingsFileError SettingsFileError::EndOfData() {
    return SettingsFileError(Fill(kEndOfDataText, kUnnamedFile));
}

SettingsFileError SettingsFileError::ShortRead() {
    return SettingsFileError(Fill(kShortReadText, kUnnamedFile));
}

SettingsFileError SettingsFileError::Unsupported() {
    return SettingsFileError(std::u16string(kUnsupportedText));
}

SettingsFileError SettingsFileError::WriteFailed(const WriteFailure& failure) {
    std::u16string_view pattern = kWriteErrorText;
    if (failure.shortWrite || failure.problem == platform::FileProblem::noSpace) {
        pattern = kDiskFullText;
    } else if (failure.problem == platform::FileProblem::accessDenied) {
        pattern = kAccessDeniedText;
    }
    return SettingsFileError(Fill(pattern, FullPath(QtName(failure.file))));
}

bool ReadSettingsFileInto(const std::filesystem::path& file, const SettingsKey& key,
                          SettingsSink& sink) {
    // A save of the folder cut short by a crash is carried through or undone first; what
    // cannot be put right is the production calendar's loading to report.
    FinishInterruptedSave(file.parent_path());
    // Others may go on reading and writing the file meanwhile; a file that shrinks under us
    // ends in the short-read error.
    // Only a regular file: a named pipe in its place would keep the program waiting.
    QFile in;
    if (platform::OpenRegularFileForReading(in, QtName(file), true) !=
        platform::OpenOutcome::opened) {
        return false;
    }

    // The length is taken modulo 2^32, as every length in the file is 32 bits.
    std::vector<std::uint8_t> image(static_cast<std::uint32_t>(in.size()));
    if (!image.empty()) {
        const auto size = static_cast<qint64>(image.size());
        const qint64 got = in.read(reinterpret_cast<char*>(image.data()), size);
        // Opened by its handle, the file has no name of its own to tell.
        if (got < 0) throw ReadError(in.error(), QtName(file));
        if (got < size) throw SettingsFileError::ShortRead();
    }
    in.close();

    Transform(key, image, false);
    ParseSettingsImage(image, sink);
    return true;
}

bool ReadSettingsFile(const std::filesystem::path& file, SettingsData& data,
                      const SettingsKey& key) {
    DataSink sink(data);
    return ReadSettingsFileInto(file, key, sink);
}

bool ReadSettingsFile(SettingsData& data) {
    return ReadSettingsFile(kSettingsFileName, data);
}

FileToWrite SettingsFileToWrite(const std::filesystem::path& file, const SettingsData& data,
                                const SettingsKey& key) {
    std::vector<std::uint8_t> image = BuildSettingsImage(data);
    Transform(key, image, true);
    FileToWrite out;
    out.file = file;
    out.bytes = QByteArray(reinterpret_cast<const char*>(image.data()),
                           static_cast<qsizetype>(image.size()));
    return out;
}

bool WriteSettingsFile(const std::filesystem::path& file, const SettingsData& data,
                       const SettingsKey& key) {
    const std::optional<WriteFailure> failure =
        SaveFolderFiles(file.parent_path(), {SettingsFileToWrite(file, data, key)});
    if (!failure) return true;
    if (failure->step == WriteFailure::Step::create) return false;
    throw SettingsFileError::WriteFailed(*failure);
}

bool WriteSettingsFile(const SettingsData& data) {
    return WriteSettingsFile(kSettingsFileName, data);
}
