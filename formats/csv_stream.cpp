/*
 * Splits a byte stream into records and writes records back out, both through a chunk buffer. Next
 * drives a small state machine: it scans plain runs directly in the buffer and takes the
 * characters that decide something through Get and Peek, which call Fill when the buffer is used
 * up. The first Fill also skips a byte-order mark and settles the separator. CsvWriter collects
 * its output and passes it on from EndRecord, Flush or the destructor.
 */
#include "formats/csv_stream.h"

#include <algorithm>

namespace {

constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool NeedsQuotes(std::string_view text, char separator) {
    for (const char c : text) {
        if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

}  // namespace

void CsvRecord::Clear() {
    m_count = 0;
    m_line = 0;
    m_lastLine = 0;
    m_unclosedQuoteLine = 0;
    m_brokenQuote = false;
    m_blank = false;
    m_tooLong = false;
}

// A reused string still holds an earlier record's text, hence the clear. Growing the vector can
// move the strings, so the reference is good only until the next call.
std::string& CsvRecord::NewField() {
    if (m_count == m_fields.size()) m_fields.emplace_back();
    std::string& field = m_fields[m_count++];
    field.clear();
    return field;
}

CsvReader::CsvReader(std::istream& in, CsvDialect dialect)
    : m_in(in), m_dialect(dialect), m_buffer(kChunkBytes) {}

bool CsvReader::Fill() {
    // A read that came up short leaves the stream failed, so the next call ends here. Get and Peek
    // call this only with the buffer used up, so nothing unread is overwritten.
    if (!m_in) return false;
    m_in.read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_at = 0;
    m_filled = static_cast<std::size_t>(m_in.gcount());
    if (!m_started) {
        m_started = true;
        if (std::string_view(m_buffer.data(), m_filled).starts_with(kByteOrderMark)) {
            m_hadByteOrderMark = true;
            m_at = kByteOrderMark.size();
        }
        if (m_dialect.separator == CsvDialect::kDetectSeparator) {
            m_dialect.separator = DetectSeparator();
        }
    }
    // An input holding only the mark counts as empty.
    return m_at < m_filled;
}

char CsvReader::DetectSeparator() {
    const std::string_view lineEnds = m_dialect.loneCrEndsLine ? "\r\n" : "\n";
    const auto lineEnd = [&] {
        const std::string_view buffered(m_buffer.data() + m_at, m_filled - m_at);
        const std::size_t at = buffered.find_first_of(lineEnds);
        return at == std::string_view::npos ? m_filled : m_at + at;
    };
    std::size_t end = lineEnd();
    // The buffer doubles, 64 KiB to 128 KiB and so on, and keeps the bytes already read, because
    // Next still has to parse them.
    while (end == m_filled && m_in && m_filled - m_at <= kMaxRecordBytes) {
        m_buffer.resize(m_buffer.size() * 2);
        m_in.read(m_buffer.data() + m_filled,
                  static_cast<std::streamsize>(m_buffer.size() - m_filled));
        m_filled += static_cast<std::size_t>(m_in.gcount());
        end = lineEnd();
    }
    const std::string_view line(m_buffer.data() + m_at, end - m_at);
    // A tab outside quotes: a spreadsheet's "text" export, whose cells may hold any number
    // of unquoted commas.
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == '\t' && !quoted) return '\t';
    }
    return std::count(line.begin(), line.end(), ';') > std::count(line.begin(), line.end(), ',')
               ? ';'
               : ',';
}

// c has been taken already, so Peek sees what follows it: the CR of a CR LF is passed over and its
// LF counted, once for the pair.
void CsvReader::CountQuotedLineEnd(int c) {
    if (c == '\n' || (c == '\r' && m_dialect.loneCrEndsLine && Peek() != '\n')) ++m_line;
}

bool CsvReader::Next(CsvRecord& record) {
    record.Clear();
    // Peek may make the first Fill, which detects the separator, so this comes before the
    // separator is read below. An input of one line with its line end gives one record, not a
    // second empty one.
    if (Peek() == kEnd) return false;
    ++m_recordNumber;
    record.m_line = m_line;
    long lastLine = m_line;

    const char separator = m_dialect.separator;
    // Where quotes count only at a field's start, the scan of an unquoted run stops at
    // nothing more than the separator.
    const char unquotedQuote = m_dialect.quotesAnywhere ? '"' : separator;
    enum class State { fieldStart, unquoted, quoted, afterQuote };
    State state = State::fieldStart;
    std::string* field = nullptr;
    std::size_t bytes = 0;
    bool sawAny = false;
    const auto openQuote = [&] {
        m_quoteLine = m_line;
        state = State::quoted;
    };
    // Past the size limit the record is still read to its end, so that the next one starts
    // where it should, but nothing more of it is kept.
    const auto startField = [&] { field = record.m_tooLong ? nullptr : &record.NewField(); };
    const auto put = [&](char ch) {
        if (!record.m_tooLong) field->push_back(ch);
    };

    while (true) {
        // Get and Peek may refill the buffer, so the run's pointers are taken afresh on each pass.
        if (state == State::unquoted || state == State::quoted) {
            // The plain run up to the next character that matters, at once.
            const char* const begin = m_buffer.data() + m_at;
            const char* const end = m_buffer.data() + m_filled;
            const char* at = begin;
            if (state == State::unquoted) {
                while (at != end && *at != separator && *at != '\r' && *at != '\n' &&
                       *at != unquotedQuote) {
                    ++at;
                }
            } else {
                while (at != end && *at != '"' && *at != '\r' && *at != '\n') ++at;
            }
            auto run = static_cast<std::size_t>(at - begin);
            if (run > 0) lastLine = m_line;
            if (!record.m_tooLong) {
                // bytes never passes the limit while the record is being kept, so the subtraction
                // cannot wrap. A run cut short leaves m_at on its first unkept character, which
                // Get takes next and which sets m_tooLong below; later runs are then skipped
                // whole.
                run = std::min(run, kMaxRecordBytes - bytes);
                field->append(begin, run);
                bytes += run;
            }
            m_at += run;
        }
        const int c = Get();
        if (c == kEnd) {
            if (state == State::quoted) {
                record.m_brokenQuote = true;
                record.m_unclosedQuoteLine = m_quoteLine;
            }
            break;
        }
        // A line end outside quotes ends the record: CR LF, LF, or a lone CR (where the
        // dialect makes it text, one at the very end still ends the line).
        if ((c == '\r' || c == '\n') && state != State::quoted) {
            if (c == '\n') {
                ++m_line;
                break;
            }
            const int next = Peek();
            // The LF of a CR LF has to be taken here, or it would read as an empty line of its
            // own.
            if (next == '\n') Get();
            if (next == '\n' || m_dialect.loneCrEndsLine) {
                ++m_line;
                break;
            }
            if (next == kEnd) break;
        }
        if (!record.m_tooLong && ++bytes > kMaxRecordBytes) record.m_tooLong = true;
        sawAny = true;
        if (c != '\r' && c != '\n') lastLine = m_line;
        const auto ch = static_cast<char>(c);
        switch (state) {
            case State::fieldStart:
                startField();
                if (ch == '"') {
                    openQuote();
                } else if (ch == separator) {
                    // In a,,b the second comma both starts and ends an empty field, so the state
                    // stays as it is.
                    state = State::fieldStart;
                } else {
                    put(ch);
                    state = State::unquoted;
                }
                break;
            case State::unquoted:
                if (ch == separator) {
                    state = State::fieldStart;
                } else if (ch == '"' && m_dialect.quotesAnywhere) {
                    openQuote();
                } else {
                    put(ch);
                }
                break;
            case State::quoted:
                if (ch == '"') {
                    state = State::afterQuote;
                } else {
                    CountQuotedLineEnd(c);
                    put(ch);
                }
                break;
            case State::afterQuote:
                if (ch == '"') {
                    // A doubled quote stands for one: "a""b" reads as a"b. openQuote is not
                    // called, so m_quoteLine keeps the line where the stretch began.
                    put('"');
                    state = State::quoted;
                } else if (ch == separator) {
                    state = State::fieldStart;
                } else {
                    // Keep what follows rather than lose it; unless quotes may stand
                    // anywhere, the record is reported broken.
                    if (!m_dialect.quotesAnywhere) record.m_brokenQuote = true;
                    put(ch);
                    state = State::unquoted;
                }
                break;
        }
    }
    // A record ending in a separator, or an empty line, ends with an empty field.
    if (state == State::fieldStart && !record.m_tooLong) record.NewField();
    // Quotes count as characters here, so a line holding only "" has one empty field but is not
    // blank.
    record.m_blank = !sawAny;
    record.m_lastLine = lastLine;
    return true;
}

CsvWriter::CsvWriter(std::ostream& out, char separator) : m_out(out), m_separator(separator) {
    // The room beyond the flush threshold is for the record that crosses it, so a moderate one
    // causes no reallocation.
    m_buffer.reserve(kChunkBytes + 4096);
}

CsvWriter::~CsvWriter() {
    // The result is lost here, so a caller that must know whether writing worked calls Flush
    // first. The stream has to outlive the writer.
    Flush();
}

void CsvWriter::Raw(std::string_view bytes) {
    m_buffer += bytes;
}

void CsvWriter::Field(std::string_view text) {
    if (!m_firstField) m_buffer += m_separator;
    m_firstField = false;
    if (!NeedsQuotes(text, m_separator)) {
        m_buffer += text;
        return;
    }
    m_buffer += '"';
    for (const char ch : text) {
        // a"b goes out as "a""b", which the reader's afterQuote state undoes.
        if (ch == '"') m_buffer += '"';
        m_buffer += ch;
    }
    m_buffer += '"';
}

void CsvWriter::EndRecord() {
    m_buffer += "\r\n";
    m_firstField = true;
    // The result can be ignored: a failed stream stays failed until it is cleared, so a later
    // Flush still returns false.
    if (m_buffer.size() >= kChunkBytes) Flush();
}

bool CsvWriter::Flush() {
    if (!m_buffer.empty()) {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }
    m_out.flush();
    return static_cast<bool>(m_out);
}
