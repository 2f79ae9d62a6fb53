// Tables in the comma-separated form of RFC 4180, read and written one record at a time, so
// that memory stays the same however many rows a table has.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One record as read: its fields, unquoted, and what went wrong reading it.
class CsvRecord {
public:
    std::span<const std::string> Fields() const { return {m_fields.data(), m_count}; }

    // Text follows a closing quote ("ab"c), or the input ends inside a quoted field.
    bool BrokenQuote() const { return m_brokenQuote; }
    // An empty line: no characters at all before its line end.
    bool Blank() const { return m_blank; }
    // Longer than CsvReader::kMaxRecordBytes; reading stopped there.
    bool TooLong() const { return m_tooLong; }

private:
    friend class CsvReader;

    void Clear();
    std::string& NewField();

    // The strings are kept between records so that their storage is reused.
    std::vector<std::string> m_fields;
    std::size_t m_count = 0;
    bool m_brokenQuote = false;
    bool m_blank = false;
    bool m_tooLong = false;
};

class CsvReader {
public:
    // A longer record is almost always an unclosed quote that swallows the rest of the
    // input; reading stops rather than holding all of it.
    static constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;

    explicit CsvReader(std::istream& in);

    // The next record, ending at CR LF, LF or a lone CR outside quotes, or at the end of the
    // input; false when the input is used up, or after a record that was too long. A quote
    // inside an unquoted field is taken as it stands.
    bool Next(CsvRecord& record);

    // Whether the input began with a UTF-8 byte-order mark (it is not part of any field).
    bool HadByteOrderMark() const { return m_hadByteOrderMark; }

    // Records read so far, blank ones included: the number of the last one, as a
    // spreadsheet numbers its rows.
    long RecordNumber() const { return m_recordNumber; }

private:
    static constexpr int kEnd = -1;

    int Get() {
        if (m_at == m_filled && !Fill()) return kEnd;
        return static_cast<unsigned char>(m_buffer[m_at++]);
    }
    int Peek() {
        if (m_at == m_filled && !Fill()) return kEnd;
        return static_cast<unsigned char>(m_buffer[m_at]);
    }
    bool Fill();

    std::istream& m_in;
    std::vector<char> m_buffer;
    std::size_t m_at = 0;
    std::size_t m_filled = 0;
    bool m_started = false;
    bool m_stopped = false;
    bool m_hadByteOrderMark = false;
    long m_recordNumber = 0;
};

class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Written as it stands, before the first record (a byte-order mark).
    void Raw(std::string_view bytes);
    // One field of the current record, quoted when it holds a comma, a quote or a line end.
    void Field(std::string_view text);
    // Ends the record with CR LF.
    void EndRecord();
    // Hands everything buffered to the stream; false when the stream has failed.
    bool Flush();

private:
    std::ostream& m_out;
    std::string m_buffer;
    bool m_firstField = true;
};
