/*
 * Puts each test in a temporary current directory under a fixed clock, and gives it the means to
 * make and inspect settings files there. Image appends fields to a byte buffer, Take hands out a
 * copy, Enciphered turns that into file contents and WriteRaw stores them; ReadRaw and Deciphered
 * go the opposite way. Tool runs the command-line program as a separate process that inherits the
 * current directory, so relative names in its arguments mean files in the scratch folder.
 */
#include "settings_test_support.h"

#include <QProcess>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/local_services.h"
#include "formats/blowfish_cipher.h"

void InScratchFolder::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    m_folder = std::filesystem::path(m_dir.path().toStdString());
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
    platform::PinLocalClock(Moment(2012, 6, 15, 10, 30));
}

void InScratchFolder::TearDown() {
    // Leaves the folder before m_dir's destructor deletes it, since some systems refuse to remove
    // a current directory.
    std::filesystem::current_path(m_previous);
    platform::PinLocalClock(std::nullopt);
}

void InScratchFolder::PinClock(int year, int month, int day) {
    platform::PinLocalClock(Moment(year, month, day, 10, 30));
}

Image& Image::Word(std::uint32_t w) {
    // Lowest byte first on any host: 0x3489DFEE becomes EE DF 89 34.
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(std::uint8_t(w >> shift));
    return *this;
}

Image& Image::Header(std::uint32_t includeDaysOff) {
    return Word(0x3489DFEE).Word(0).Word(includeDaysOff);
}

Image& Image::Weekday(std::uint32_t number, std::uint8_t checked) {
    return Word(number).Raw({checked, 0, 0, 0});
}

Image& Image::Holiday(const SYSTEMTIME& date, std::uint8_t checked) {
    // The day of the week sits between month and day. Eight 16-bit fields and the two bytes after
    // them make an 18-byte record.
    for (std::uint16_t h : {date.wYear, date.wMonth, date.wDayOfWeek, date.wDay, date.wHour,
                            date.wMinute, date.wSecond, date.wMilliseconds}) {
        Raw({std::uint8_t(h), std::uint8_t(h >> 8)});
    }
    return Raw({checked, 0});
}

Image& Image::Raw(std::initializer_list<std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
}

Bytes Enciphered(Bytes plain, const SettingsKey& key) {
    BlowfishCipher cipher;
    cipher.Initialize();
    BlowfishCipher::SetKey(key.data(), 4);
    cipher.Encipher(plain.data(), static_cast<std::uint32_t>(plain.size()));
    return plain;
}

Bytes Deciphered(Bytes cipher, const SettingsKey& key) {
    BlowfishCipher blowfish;
    blowfish.Initialize();
    BlowfishCipher::SetKey(key.data(), 4);
    blowfish.Decipher(cipher.data(), static_cast<std::uint32_t>(cipher.size()));
    return cipher;
}

void WriteRaw(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

Bytes ReadRaw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators keep whitespace bytes. A file that does not open gives an empty
    // result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderContents(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

ToolRun Tool(const QStringList& arguments, const std::string& input) {
    QProcess tool;
    tool.start(QString::fromUtf8(LOMARIS_SETTINGS_TOOL), arguments);
    tool.write(input.data(), static_cast<qint64>(input.size()));
    // Ends the tool's input; a tool reading standard input would otherwise wait for more.
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(30000));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
}
