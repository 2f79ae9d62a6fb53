#include "platform/help_file.h"

#include <chm_lib.h>
#include <QFile>
#include <QStringDecoder>
#include <string>

#include "platform/regular_file.h"

namespace platform {
namespace {

constexpr char kSystemObject[] = "/#SYSTEM";
constexpr char kContextMapObject[] = "/#IVB";
constexpr char kStringsObject[] = "/#STRINGS";

// Entries of the file's system object.
constexpr std::uint16_t kDefaultPageEntry = 2;
constexpr std::uint16_t kTitleEntry = 3;
constexpr std::uint16_t kLanguageEntry = 4;

std::uint32_t LittleEndian32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::uint16_t LittleEndian16(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

// A zero-ended string starting at the offset.
QByteArray StringAt(const QByteArray& bytes, qsizetype at) {
    if (at < 0 || at >= bytes.size()) return {};
    const qsizetype end = bytes.indexOf('\0', at);
    return bytes.mid(at, (end < 0 ? bytes.size() : end) - at);
}

QByteArray WithLeadingSlash(QByteArray path) {
    path.replace('\\', '/');
    if (!path.startsWith('/')) path.prepend('/');
    return path;
}

}  // namespace

std::unique_ptr<CompiledHelpFile> CompiledHelpFile::Open(const QString& path) {
    // The library opens the file by name and would wait on a named pipe in its place.
    if (path.isEmpty() || !IsRegularFile(path)) return nullptr;
    chmFile* file = chm_open(QFile::encodeName(path).constData());
    if (!file) return nullptr;
    std::unique_ptr<CompiledHelpFile> help(new CompiledHelpFile(file));
    help->ReadSystemEntries();
    return help;
}

CompiledHelpFile::CompiledHelpFile(chmFile* file) : m_file(file) {}

CompiledHelpFile::~CompiledHelpFile() {
    chm_close(m_file);
}

std::optional<QByteArray> CompiledHelpFile::Read(std::string_view path) const {
    const std::string zeroEnded(path);
    chmUnitInfo unit{};
    if (chm_resolve_object(m_file, zeroEnded.c_str(), &unit) != CHM_RESOLVE_SUCCESS) {
        return std::nullopt;
    }
    // Objects of a help file are pages and pictures; anything beyond this is not one.
    constexpr LONGUINT64 kLargest = 64u * 1024u * 1024u;
    if (unit.length > kLargest) return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    const LONGINT64 read =
        chm_retrieve_object(m_file, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                            static_cast<LONGINT64>(unit.length));
    if (read != static_cast<LONGINT64>(unit.length)) return std::nullopt;
    return bytes;
}

void CompiledHelpFile::ReadSystemEntries() {
    const std::optional<QByteArray> system = Read(kSystemObject);
    if (!system) return;
    // A version number, then entries of a 16-bit code, a 16-bit length and the data.
    for (qsizetype at = 4; at + 4 <= system->size();) {
        const std::uint16_t code = LittleEndian16(*system, at);
        const std::uint16_t length = LittleEndian16(*system, at + 2);
        at += 4;
        if (at + length > system->size()) break;
        const QByteArray data = system->mid(at, length);
        switch (code) {
            case kDefaultPageEntry: m_defaultPage = StringAt(data, 0); break;
            case kTitleEntry: m_title = StringAt(data, 0); break;
            case kLanguageEntry:
                if (data.size() >= 4) m_language = LittleEndian32(data, 0);
                break;
            default: break;
        }
        at += length;
    }
}

std::optional<QString> CompiledHelpFile::PageOfContext(std::uint32_t context) const {
    const std::optional<QByteArray> map = Read(kContextMapObject);
    const std::optional<QByteArray> strings = Read(kStringsObject);
    if (!map || !strings) return std::nullopt;
    // The size of the pairs, then pairs of a context number and the offset of its page's
    // path among the strings.
    for (qsizetype at = 4; at + 8 <= map->size(); at += 8) {
        if (LittleEndian32(*map, at) != context) continue;
        QByteArray path = WithLeadingSlash(StringAt(*strings, LittleEndian32(*map, at + 4)));
        // chmcmd 3.2 writes the project folder's absolute path in front of the page's own
        // path: drop leading folders until what is left names an object of the file.
        while (!Read(path.toStdString())) {
            const qsizetype next = path.indexOf('/', 1);
            if (next < 0) return std::nullopt;
            path = path.mid(next);
        }
        return QString::fromLatin1(path);
    }
    return std::nullopt;
}

QString CompiledHelpFile::DefaultPage() const {
    return m_defaultPage.isEmpty() ? QString()
                                   : QString::fromLatin1(WithLeadingSlash(m_defaultPage));
}

QString CompiledHelpFile::Title() const {
    return DecodeText(m_title);
}

QString CompiledHelpFile::DecodeText(const QByteArray& bytes) const {
    QStringDecoder decoder(AnsiCodePageOf(m_language));
    // Where the toolkit has no converter for that code page, the system's own is the
    // nearest guess: a help file is written for the users of its language.
    if (!decoder.isValid()) decoder = QStringDecoder(QStringConverter::System);
    return decoder.decode(bytes);
}

const char* AnsiCodePageOf(std::uint32_t language) {
    const std::uint32_t primary = language & 0x3FFu;
    const std::uint32_t sub = (language >> 10) & 0x3Fu;
    // By primary language; Serbian and Bosnian are written in either alphabet.
    // clang-format off
    switch (primary) {
        case 0x02: case 0x19: case 0x22: case 0x23: case 0x28: case 0x2F: case 0x3F: case 0x40:
        case 0x44: case 0x50: case 0x6D: case 0x85:
            return "windows-1251";
        case 0x1A:
            return (sub == 0x03 || sub == 0x07 || sub == 0x08 || sub == 0x0A || sub == 0x0C)
                       ? "windows-1251" : "windows-1250";
        case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24:
            return "windows-1250";
        case 0x08: return "windows-1253";
        case 0x1F: case 0x2C: case 0x43: return "windows-1254";
        case 0x0D: return "windows-1255";
        case 0x01: case 0x20: case 0x29: return "windows-1256";
        case 0x25: case 0x26: case 0x27: return "windows-1257";
        case 0x2A: return "windows-1258";
        case 0x1E: return "windows-874";
        case 0x11: return "Shift_JIS";
        case 0x12: return "windows-949";
        case 0x04: return (sub == 0x02 || sub == 0x04) ? "GBK" : "Big5";
        default: return "windows-1252";
    }
    // clang-format on
}

}  // namespace platform
