// Tables in the comma-separated form of RFC 4180, read and written one record at a time, so
// that memory stays the same however many rows a table has. The reader also takes the forms
// spreadsheets and people write (CsvDialect); the writer writes RFC 4180, with a separator
// of choice.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where the writers of tables differ. The defaults are RFC 4180's.
struct CsvDialect {
    static constexpr char kDetectSeparator = '\0';

    // Between fields. kDetectSeparator takes a tab when the first line holds one outside
    // quotes, as a spreadsheet's text export has them; else a semicolon when the first line
    // holds more of them than commas (quoted ones too), as a spreadsheet in a Russian locale
    // saves a table; and a comma otherwise.
    char separator = ',';
    // A quote opens a quoted stretch wherever it stands, and text may follow the closing one,
    // as in tables typed by hand: 1, "2,3" is the fields "1" and " 2,3". Otherwise only a
    // quote that starts a field opens one, and text after its closing quote breaks the record.
    bool quotesAnywhere = false;
    // A CR alone ends a line; otherwise it is text, and only LF and CR LF end lines (and a CR
    // that ends the input).
    bool loneCrEndsLine = true;
};

// One record as read: its fields, unquoted, and what went wrong reading it.
class CsvRecord {
public:
    std::span<const std::string> Fields() const { return {m_fields.data(), m_count}; }

    // The line on which the record starts, the first being 1; line ends inside quoted
    // fields count.
    long Line() const { return m_line; }

    // Text follows a closing quote ("ab"c), or the input ends inside a quoted field.
    bool BrokenQuote() const { return m_brokenQuote; }
    // When the input ends inside a quoted field, the line its quote opened on; 0 otherwise.
    long UnclosedQuoteLine() const { return m_unclosedQuoteLine; }
    // An empty line: no characters at all before its line end.
    bool Blank() const { return m_blank; }
    // Longer than CsvReader::kMaxRecordBytes: the fields hold only what came before the
    // limit, and the rest of the record was read past without being kept.
    bool TooLong() const { return m_tooLong; }
    // The line of the record's last character (a line end inside quotes counts as one),
    // the first being 1; Line() for a record without any.
    long LastLine() const { return m_lastLine; }

private:
    friend class CsvReader;

    void Clear();
    std::string& NewField();

    // The strings are kept between records so that their storage is reused.
    std::vector<std::string> m_fields;
    std::size_t m_count = 0;
    long m_line = 0;
    long m_lastLine = 0;
    long m_unclosedQuoteLine = 0;
    bool m_brokenQuote = false;
    bool m_blank = false;
    bool m_tooLong = false;
};

class CsvReader {
public:
    // A longer record is almost always an unclosed quote that swallows the rest of the
    // input; it is read past rather than held.
    static constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;

    explicit CsvReader(std::istream& in, CsvDialect dialect = {});

    // The next record, ending at a line end outside quotes (CR LF, LF, or a lone CR unless the
    // dialect makes it text) or at the end of the input; false when the input is used up.
    // Unless the dialect has quotes anywhere, a quote inside an unquoted field is taken as it
    // stands.
    bool Next(CsvRecord& record);

    // The separator between fields: the dialect's, or the one detected once the first
    // record has been asked for.
    char Separator() const { return m_dialect.separator; }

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
    // Reads on until the first line has ended in the buffer (or the record limit is passed).
    char DetectSeparator();
    // Counts a line end met inside quotes: LF, and a lone CR where that ends lines.
    void CountQuotedLineEnd(int c);

    std::istream& m_in;
    CsvDialect m_dialect;
    std::vector<char> m_buffer;
    std::size_t m_at = 0;
    std::size_t m_filled = 0;
    bool m_started = false;
    bool m_hadByteOrderMark = false;
    long m_recordNumber = 0;
    long m_line = 1;       // where the next character stands
    long m_quoteLine = 0;  // where the last quoted stretch opened
};

class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out, char separator = ',');
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Written as it stands, before the first record (a byte-order mark).
    void Raw(std::string_view bytes);
    // One field of the current record, quoted when it holds the separator, a quote or a line
    // end.
    void Field(std::string_view text);
    // Ends the record with CR LF.
    void EndRecord();
    // Hands everything buffered to the stream; false when the stream has failed.
    bool Flush();

private:
    std::ostream& m_out;
    char m_separator;
    std::string m_buffer;
    bool m_firstField = true;
};
