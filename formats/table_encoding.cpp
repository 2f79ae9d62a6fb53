/*
 * Decides a table's character set from its first bytes, converts fields between that set and
 * Unicode, and replays those first bytes ahead of the rest of the stream. The decision uses up
 * input, which is why the replaying buffer exists: a parser reading through it sees the table from
 * its beginning. ASCII text skips conversion, as its bytes are the same in both sets.
 */
#include "formats/table_encoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kWindows1251[] = "windows-1251";
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative, so they are compared as unsigned.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The sample without a character its end may have cut short.
std::string_view WholeCharacters(std::string_view sample) {
    std::size_t end = sample.size();
    std::size_t back = 0;
    // Steps back over at most three continuation bytes to reach the lead byte. A sample ending in
    // E2 82 loses both; a complete last character is dropped as well, which does not affect the
    // check. With no lead byte there, the sample stays whole.
    while (back < 3 && end > 0 && (static_cast<unsigned char>(sample[end - 1]) & 0xC0) == 0x80) {
        --end;
        ++back;
    }
    if (end > 0 && static_cast<unsigned char>(sample[end - 1]) >= 0xC0)
        --end;
    else
        end = sample.size();
    return sample.substr(0, end);
}

}  // namespace

std::optional<TableEncoding> DetectTableEncoding(std::string_view start) {
    if (start.find('\0') != std::string_view::npos) return std::nullopt;
    if (start.starts_with(kByteOrderMark)) return TableEncoding::utf8;
    // Only a full sample can have been cut by the reading. A shorter one is the whole table, so a
    // broken character at its end counts against UTF-8.
    const std::string_view sample =
        start.size() >= kEncodingSampleBytes ? WholeCharacters(start) : start;
    if (QByteArrayView(sample.data(), static_cast<qsizetype>(sample.size())).isValidUtf8()) {
        return TableEncoding::utf8;
    }
    return TableEncoding::windows1251;
}

std::u16string TableText::ToUtf16(std::string_view field) const {
    if (IsAscii(field)) return std::u16string(field.begin(), field.end());
    const QByteArrayView bytes(field.data(), static_cast<qsizetype>(field.size()));
    if (m_encoding == TableEncoding::windows1251) {
        QStringDecoder decoder(kWindows1251);
        // Without a decoder for the code page, the bytes are read as UTF-8 below.
        if (decoder.isValid()) return QString(decoder.decode(bytes)).toStdU16String();
    }
    return QString::fromUtf8(bytes).toStdU16String();
}

std::string TableText::ToUtf8(std::string_view field) const {
    if (m_encoding == TableEncoding::utf8 || IsAscii(field)) return std::string(field);
    return QString::fromStdU16String(ToUtf16(field)).toStdString();
}

std::string TableText::FromUtf8(std::string_view text) const {
    if (m_encoding == TableEncoding::utf8 || IsAscii(text)) return std::string(text);
    QStringEncoder encoder(kWindows1251);
    if (!encoder.isValid()) return std::string(text);
    const QByteArray bytes = encoder.encode(
        QString::fromUtf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))));
    return bytes.toStdString();
}

// Keeps a reference to `rest`, which must outlive the buffer.
ReadAheadBuffer::ReadAheadBuffer(std::string start, std::istream& rest)
    : m_start(std::move(start)), m_rest(rest) {}

ReadAheadBuffer::int_type ReadAheadBuffer::underflow() {
    if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
    if (!m_startTaken) {
        // Set even when the start is empty, so the start is offered once and later calls go to the
        // stream.
        m_startTaken = true;
        if (!m_start.empty()) {
            setg(m_start.data(), m_start.data(), m_start.data() + m_start.size());
            return traits_type::to_int_type(*gptr());
        }
    }
    // Keeps the end final: a further call after a NUL does not read on past the withheld chunk.
    if (m_metNul) return traits_type::eof();
    m_chunk.resize(kChunkBytes);
    m_rest.read(m_chunk.data(), static_cast<std::streamsize>(m_chunk.size()));
    // The last chunk is usually short and puts the stream in a failed state, yet its bytes count;
    // only an empty read is the end.
    const auto count = static_cast<std::size_t>(m_rest.gcount());
    if (count == 0) return traits_type::eof();
    if (std::string_view(m_chunk.data(), count).find('\0') != std::string_view::npos) {
        m_metNul = true;
        return traits_type::eof();
    }
    setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + count);
    return traits_type::to_int_type(*gptr());
}
