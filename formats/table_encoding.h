// The character set of a table of leaves. Spreadsheets save CSV in UTF-8 when told to (with a
// byte-order mark, or without one) and otherwise in the code page of the user's locale: in a
// Russian locale Windows-1251. Fields pass through the plan as the bytes they are; the texts
// the plan adds are written in the table's own set, so that the spreadsheet that saved the
// table reads the plan back, and what reaches the terminal is UTF-8.
#pragma once

#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

enum class TableEncoding { utf8, windows1251 };

// How much of a table its encoding is decided from.
inline constexpr std::size_t kEncodingSampleBytes = std::size_t{64} << 10;

// The encoding of a table that starts with `start` (kEncodingSampleBytes of it, or all of a
// shorter one): UTF-8 when it has a byte-order mark or reads as UTF-8, Windows-1251 otherwise;
// nothing when it cannot be CSV text at all (it holds NUL bytes, as UTF-16 text does).
std::optional<TableEncoding> DetectTableEncoding(std::string_view start);

class TableText {
public:
    explicit TableText(TableEncoding encoding) : m_encoding(encoding) {}

    TableEncoding Encoding() const { return m_encoding; }
    // A field as text, for the duration box; plain ASCII, as a number is, is simply widened.
    std::u16string ToUtf16(std::string_view field) const;
    // A field for a message on the terminal.
    std::string ToUtf8(std::string_view field) const;
    // A text of the plan's own, for a field of the plan.
    std::string FromUtf8(std::string_view text) const;

private:
    TableEncoding m_encoding;
};

// The bytes read ahead to decide a table's encoding, then the rest of the stream they came
// from. A failure reading the rest shows in that stream's state. A NUL byte in the rest ends
// the stream where the chunk that holds it would begin: text has none, wherever it stands,
// and the reader says so (MetNul) rather than read on as if the table were text.
class ReadAheadBuffer : public std::streambuf {
public:
    ReadAheadBuffer(std::string start, std::istream& rest);

    bool MetNul() const { return m_metNul; }

protected:
    int_type underflow() override;

private:
    std::string m_start;
    std::istream& m_rest;
    bool m_startTaken = false;
    bool m_metNul = false;
    std::string m_chunk;
};
