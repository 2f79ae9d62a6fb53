/*
 * Turns a leave schedule kept as delimited text into rows and a list of problems, from a stream or
 * a file. ScheduleTableReader handles the table itself: Open settles the encoding and finds the
 * columns by the first record, then Next steps through the records while RowProblem, Text and the
 * like answer about the current one. TableReader drives it, turns fields into dates and numbers,
 * and keeps a row only when nothing in it was wrong. Faults are gathered as TableProblem values,
 * and one that spoils the whole table ends the reading.
 */
#include "formats/schedule_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <vector>

#include <QFile>
#include <QString>

#include "formats/csv_stream.h"
#include "formats/table_dates.h"
#include "formats/table_encoding.h"
#include "leave/leave_calculation.h"
#include "platform/file_sync.h"
#include "platform/regular_file.h"

namespace {

// The names a column may go by in the first record; FindColumns accepts a match with whichever of
// them the table uses, in any case.
struct ColumnNames {
    std::string_view key;
    std::u16string_view heading;
    // The heading the printed form T-7 gives the column, for a table copied from one.
    std::u16string_view formHeading = {};
};

// In the order of ScheduleColumn. The Russian headings are the table's own words, as the
// spreadsheets HR keeps have them, whatever language the windows speak.
constexpr std::array<ColumnNames, kScheduleColumnCount> kColumns = {{
    // The table's headings, then the form's where it has its own; untranslated throughout.
    {"department", u"Структурное подразделение"},  // untranslated: a heading of the table
    {"position",
     u"Должность",                                                     // untranslated: a heading
     u"Должность (специальность, профессия) по штатному расписанию"},  // untranslated: a heading
    {"person", u"ФИО", u"Фамилия, имя, отчество"},           // untranslated: headings of the table
    {"personnel_number", u"Табельный номер"},                // untranslated: a heading of the table
    {"first_day", u"Дата начала", u"Дата запланированная"},  // untranslated: headings
    {"days", u"Количество дней", u"Количество календарных дней"},  // untranslated: headings
    {"entitled_days", u"Положено дней"},  // untranslated: a heading of the table
    {"hire_date", u"Дата приёма"},        // untranslated: a heading of the table
    {"annual_days", u"Дней в год"},       // untranslated: a heading of the table
    {"balance_days", u"Остаток дней"},    // untranslated: a heading of the table
}};

// The column's place in kColumns and in State::at. ScheduleColumn::none has no place there, so
// callers that may be given it test for it first.
constexpr std::size_t Index(ScheduleColumn column) {
    return static_cast<std::size_t>(column);
}

// What a problem shows of a field: enough to find it.
constexpr qsizetype kShownChars = 60;

// The table's fields as text, whatever its encoding: invalid bytes and control characters
// become replacement characters and spaces, so that every text the schedule carries is
// well-formed (a spreadsheet refuses a file with control characters in its cells).
QString FieldText(const TableText& text, std::string_view field) {
    QString value = QString::fromStdU16String(text.ToUtf16(field));
    for (QChar& c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    }
    // Trimmed after the replacement, so that control characters at either end, now spaces, go as
    // well.
    return value.trimmed();
}

std::string Shown(const QString& text) {
    return text.left(kShownChars).toStdString();
}

bool AllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        // Only the ASCII digits count; QChar::isDigit would also take the digits of other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

// Whether every field of the record is empty or spaces.
bool IsEmptyRecord(const CsvRecord& record) {
    for (const std::string& field : record.Fields()) {
        // Looks at the bytes as stored, before any decoding, and stops at the first field with
        // something in it. A record with no fields counts as empty.
        if (field.find_first_not_of(" \t") != std::string::npos) return false;
    }
    return true;
}

}  // namespace

// Everything the reader keeps between calls. The text passes from `in` through `readAhead` and
// `table` to `reader`, which fills `record`.
struct ScheduleTableReader::State {
    explicit State(std::istream& input) : in(input) {}

    // Held by reference: the caller's stream has to outlive the reader.
    std::istream& in;
    std::optional<TableText> text;
    // Made once the table's start has been read and its encoding decided.
    std::unique_ptr<ReadAheadBuffer> readAhead;
    // Reads through `readAhead` and is itself read by `reader`. Members are destroyed in reverse
    // order, so declaring the three in this order keeps each alive as long as its user.
    std::unique_ptr<std::istream> table;
    std::unique_ptr<CsvReader> reader;
    // One record reused for each read, so spans taken from it hold only until the next one.
    CsvRecord record;
    std::vector<std::string> header;
    // For each ScheduleColumn, the index of its field in a record; empty when the table has no
    // such heading or the column was not asked for.
    std::array<std::optional<std::size_t>, kScheduleColumnCount> at{};
    std::vector<TableProblem> problems;
    // The record number of the row Next last gave, 0 before the first; problems of a row carry it.
    long row = 0;

    // Records a problem of the table as a whole, marked by row 0 and no column. It returns false
    // so that a caller can report and stop in one statement.
    bool WholeTable(TableProblemKind kind) {
        problems.push_back({kind, 0, ScheduleColumn::none, {}});
        return false;
    }

    // The last record read, unless what the reader took to read it held a NUL byte: then
    // the table is no text, wherever in it the byte stands.
    bool Read() {
        const bool read = reader->Next(record);
        if (readAhead->MetNul()) return WholeTable(TableProblemKind::notText);
        // Asks `in` and not `table`, because the failure happens in the stream underneath; without
        // this a broken read would pass for the end of the table.
        if (!read && in.bad()) return WholeTable(TableProblemKind::cannotRead);
        return read;
    }

    // Fills `at` from the header and returns false when a required column is missing or a column
    // stands twice. It goes on after a fault, so one pass reports them for all the columns.
    bool FindColumns(std::span<const ScheduleColumn> required,
                     std::span<const ScheduleColumn> optional) {
        bool complete = true;
        const auto find = [&](ScheduleColumn column, bool needed) {
            const std::size_t c = Index(column);
            const QString key = QString::fromLatin1(kColumns[c].key.data(),
                                                    static_cast<qsizetype>(kColumns[c].key.size()));
            const QString heading = QString::fromStdU16String(std::u16string(kColumns[c].heading));
            const QString formHeading =
                QString::fromStdU16String(std::u16string(kColumns[c].formHeading));
            for (std::size_t i = 0; i < header.size(); ++i) {
                const QString name = FieldText(*text, header[i]);
                // An empty form heading is left out of the comparison: otherwise a header field
                // with no text, as a trailing separator makes, would match each column that has no
                // heading of the form's own.
                if (name.compare(key, Qt::CaseInsensitive) != 0 &&
                    name.compare(heading, Qt::CaseInsensitive) != 0 &&
                    (formHeading.isEmpty() ||
                     name.compare(formHeading, Qt::CaseInsensitive) != 0)) {
                    continue;
                }
                // The first match keeps its place. With "ФИО" in field 2 and "person" in field 5,
                // `at` stays 2 and field 5 is reported; the search stops there, so a third match
                // adds no further problem.
                if (at[c]) {
                    problems.push_back({TableProblemKind::duplicateColumn, 1, column, Shown(name)});
                    complete = false;
                    break;
                }
                at[c] = i;
            }
            // A column found twice has its place set, so it is not reported as missing too.
            if (!at[c] && needed) {
                problems.push_back({TableProblemKind::missingColumn, 1, column, {}});
                complete = false;
            }
        };
        // In the order of the form, whichever list names a column.
        for (std::size_t c = 0; c < kScheduleColumnCount; ++c) {
            const auto column = static_cast<ScheduleColumn>(c);
            const auto named = [column](std::span<const ScheduleColumn> list) {
                return std::find(list.begin(), list.end(), column) != list.end();
            };
            // A column named in both lists is treated as required.
            if (named(required)) {
                find(column, true);
            } else if (named(optional)) {
                find(column, false);
            }
        }
        return complete;
    }
};

ScheduleTableReader::ScheduleTableReader(std::istream& in) : m_state(std::make_unique<State>(in)) {}

ScheduleTableReader::~ScheduleTableReader() = default;

// Reads a sample to decide the encoding, sets up the chain of readers and takes the first record
// as the header. On false, Problems() says why, and Next then gives no rows.
bool ScheduleTableReader::Open(std::span<const ScheduleColumn> required,
                               std::span<const ScheduleColumn> optional) {
    State& s = *m_state;
    std::string start(kEncodingSampleBytes, '\0');
    s.in.read(start.data(), static_cast<std::streamsize>(start.size()));
    // A table shorter than the sample ends the read early, which sets eof and fail but not bad.
    // The unused rest of the string is zero bytes, and left in place they would be read as part of
    // the table.
    start.resize(static_cast<std::size_t>(s.in.gcount()));
    if (s.in.bad()) return s.WholeTable(TableProblemKind::cannotRead);
    const auto encoding = DetectTableEncoding(start);
    if (!encoding) return s.WholeTable(TableProblemKind::notText);
    s.text.emplace(*encoding);
    // The sample has already been taken out of `in`, so it is handed on together with the stream;
    // this way `in` need not be able to seek back. `start` is spent after this.
    s.readAhead = std::make_unique<ReadAheadBuffer>(std::move(start), s.in);
    s.table = std::make_unique<std::istream>(s.readAhead.get());

    // Spreadsheets in a Russian locale separate the fields with semicolons.
    s.reader = std::make_unique<CsvReader>(*s.table,
                                           CsvDialect{.separator = CsvDialect::kDetectSeparator});
    if (!s.Read()) {
        // With no problem recorded, the failed read means there was no record at all; otherwise
        // Read has already said what went wrong.
        return s.problems.empty() ? s.WholeTable(TableProblemKind::empty) : false;
    }
    if (s.record.TooLong()) {
        s.problems.push_back({TableProblemKind::rowTooLong,
                              1,
                              ScheduleColumn::none,
                              {},
                              0,
                              static_cast<std::int64_t>(CsvReader::kMaxRecordBytes)});
        return false;
    }
    const auto names = s.record.Fields();
    // Copied, because the next read overwrites the record these fields belong to.
    s.header.assign(names.begin(), names.end());
    return s.FindColumns(required, optional);
}

// Moves to the next row that has something in it. False means the end or a problem of the whole
// table, and Problems() tells which. A row with faults of its own still gives true, so RowProblem
// has to be asked before its fields are trusted.
bool ScheduleTableReader::Next() {
    State& s = *m_state;
    if (!s.reader || !s.problems.empty()) return false;
    while (s.Read()) {
        // A spreadsheet saves an emptied row as separators alone (";;;;;;"): no row either.
        if (s.record.Blank() || IsEmptyRecord(s.record)) continue;
        s.row = s.reader->RecordNumber();
        return true;
    }
    return false;
}

const std::vector<TableProblem>& ScheduleTableReader::Problems() const {
    return m_state->problems;
}

long ScheduleTableReader::Row() const {
    return m_state->row;
}

std::optional<TableProblem> ScheduleTableReader::RowProblem() const {
    const State& s = *m_state;
    const CsvRecord& record = s.record;
    if (record.UnclosedQuoteLine() != 0) {
        return TableProblem{TableProblemKind::unclosedQuote,
                            s.row,
                            ScheduleColumn::none,
                            {},
                            record.LastLine() - record.UnclosedQuoteLine()};
    }
    if (record.TooLong()) {
        return TableProblem{TableProblemKind::rowTooLong,
                            s.row,
                            ScheduleColumn::none,
                            {},
                            0,
                            static_cast<std::int64_t>(CsvReader::kMaxRecordBytes)};
    }
    if (record.BrokenQuote())
        return TableProblem{TableProblemKind::brokenQuote, s.row, ScheduleColumn::none, {}};
    // A lost or extra separator shifts the later fields into other columns, so the count must
    // equal the header's exactly.
    if (record.Fields().size() != s.header.size()) {
        return TableProblem{TableProblemKind::fieldCount,
                            s.row,
                            ScheduleColumn::none,
                            {},
                            static_cast<std::int64_t>(record.Fields().size()),
                            static_cast<std::int64_t>(s.header.size())};
    }
    return std::nullopt;
}

std::span<const std::string> ScheduleTableReader::Fields() const {
    const CsvRecord& record = m_state->record;
    // The span points into the current record and is good only until the next call of Next. A
    // record over the length limit shows no fields.
    return record.TooLong() ? std::span<const std::string>() : record.Fields();
}

QString ScheduleTableReader::Text(ScheduleColumn column) const {
    const State& s = *m_state;
    // A column the table lacks reads as empty text, just as an empty field does; Column tells the
    // two apart.
    if (column == ScheduleColumn::none || !s.at[Index(column)]) return {};
    const std::size_t at = *s.at[Index(column)];
    const auto fields = Fields();
    return at < fields.size() ? FieldText(*s.text, fields[at]) : QString();
}

TableProblem ScheduleTableReader::FieldProblem(TableProblemKind kind, ScheduleColumn column) const {
    return {kind, m_state->row, column, Shown(Text(column))};
}

std::span<const std::string> ScheduleTableReader::Header() const {
    return m_state->header;
}

std::optional<std::size_t> ScheduleTableReader::Column(ScheduleColumn column) const {
    if (column == ScheduleColumn::none) return std::nullopt;
    return m_state->at[Index(column)];
}

// May be called only once Open has found an encoding; before that the optional is empty.
const TableText& ScheduleTableReader::Encoding() const {
    return *m_state->text;
}

// The CsvReader is made in Open after the encoding is known, so neither this nor HadByteOrderMark
// may be called before that.
char ScheduleTableReader::Separator() const {
    return m_state->reader->Separator();
}

bool ScheduleTableReader::HadByteOrderMark() const {
    return m_state->reader->HadByteOrderMark();
}

namespace {

// A heading as people type it: in any case, and with е for ё, which many leave out.
QString HeadingKey(QString name) {
    // Done for both cases of the letter before case is folded, so "Дата приёма" and "ДАТА ПРИЕМА"
    // give the same key.
    name.replace(QChar(0x0451), QChar(0x0435)).replace(QChar(0x0401), QChar(0x0415));
    return name.toCaseFolded();
}

}  // namespace

// Looks for a column by names the caller brings. Unlike FindColumns it records no problem: it
// returns the first match, and `twice` tells of another. The index returned fits TextAt.
std::optional<std::size_t> ScheduleTableReader::FindColumn(const TableColumnName& name,
                                                           bool& twice) const {
    const State& s = *m_state;
    const QString key =
        HeadingKey(QString::fromLatin1(name.key.data(), static_cast<qsizetype>(name.key.size())));
    const QString heading = HeadingKey(QString::fromStdU16String(std::u16string(name.heading)));
    std::optional<std::size_t> at;
    twice = false;
    for (std::size_t i = 0; i < s.header.size(); ++i) {
        const QString found = HeadingKey(FieldText(*s.text, s.header[i]));
        if (found != key && found != heading) continue;
        if (at) {
            twice = true;
        } else {
            at = i;
        }
    }
    return at;
}

QString ScheduleTableReader::TextAt(std::size_t column) const {
    const auto fields = Fields();
    return column < fields.size() ? FieldText(*m_state->text, fields[column]) : QString();
}

namespace {

// Without any one of these Open fails and no row is read; an optional column that is absent only
// leaves its value unset in the rows.
constexpr std::array<ScheduleColumn, 6> kRequiredColumns = {
    ScheduleColumn::department,      ScheduleColumn::position, ScheduleColumn::person,
    ScheduleColumn::personnelNumber, ScheduleColumn::firstDay, ScheduleColumn::days};
constexpr std::array<ScheduleColumn, 4> kOptionalColumns = {
    ScheduleColumn::entitledDays, ScheduleColumn::hireDate, ScheduleColumn::annualDays,
    ScheduleColumn::balanceDays};

// Days to two decimals, with a point or a comma, below zero for days taken ahead: "12,5",
// "-3.25"; in hundredths.
std::optional<std::int64_t> Hundredths(const QString& text) {
    QString value = text;
    const bool negative = value.startsWith(u'-');
    // The sign is taken off and put back at the end, since the whole part alone could lose it:
    // "-0,5" has the whole part 0 and must give -50.
    if (negative) value.remove(0, 1);
    value.replace(u',', u'.');
    const qsizetype point = value.indexOf(u'.');
    const QString whole = point < 0 ? value : value.left(point);
    const QString fraction = point < 0 ? QString() : value.mid(point + 1);
    // Digits are needed before the point, so ",5" is refused while "12," reads as 1200. "1.2.3" is
    // refused too, its fraction being "2.3". Six digits at most keep the result far within the
    // integer's range.
    if (!AllDigits(whole) || whole.size() > 6 || fraction.size() > 2 ||
        (!fraction.isEmpty() && !AllDigits(fraction))) {
        return std::nullopt;
    }
    std::int64_t hundredths = whole.toLongLong() * 100;
    // Padded on the right, so that one digit means tenths: "12,5" gives 1200 + 50 = 1250, and
    // "12,05" gives 1205.
    if (!fraction.isEmpty()) hundredths += fraction.leftJustified(2, u'0').toLongLong();
    return negative ? -hundredths : hundredths;
}

// Fills the caller's table in one pass. A faulty row is reported and left out while the reading
// goes on, so the user sees the problems of all the rows together.
class TableReader {
public:
    explicit TableReader(ScheduleTable& table) : m_table(table) {}

    void Read(std::istream& in) {
        ScheduleTableReader reader(in);
        if (!reader.Open(kRequiredColumns, kOptionalColumns)) {
            m_table.problems = reader.Problems();
            return;
        }
        long rows = 0;
        while (reader.Next()) {
            const long row = reader.Row();
            // Rows with faults count towards the limit as well. The row that passes it is not
            // read, and the rows before it stay in the table.
            if (++rows > kMaxScheduleRows) {
                Problem({TableProblemKind::tooManyRows,
                         row,
                         ScheduleColumn::none,
                         {},
                         0,
                         kMaxScheduleRows});
                return;
            }
            // The fields of such a record may stand under the wrong columns, so none of them is
            // read.
            if (auto problem = reader.RowProblem()) {
                Problem(std::move(*problem));
                continue;
            }
            ReadRow(reader);
        }
        for (const TableProblem& problem : reader.Problems()) {
            // Not text is not text anywhere: nothing read before the NUL byte counts.
            if (problem.kind == TableProblemKind::notText) {
                // Problems found so far are dropped with the rows; this one is added after the
                // clearing and so stands alone.
                m_table.rows.clear();
                m_table.problems.clear();
            }
            // A read that fails part-way keeps the rows read; the table says it was cut.
            Problem(problem);
        }
    }

private:
    void Problem(TableProblem problem) { m_table.problems.push_back(std::move(problem)); }

    // The column's text, or nothing (with its problem) when it is too long.
    std::optional<QString> Text(const ScheduleTableReader& reader, ScheduleColumn column) {
        QString value = reader.Text(column);
        // Only the length is judged here; whether the column may be empty is decided in ReadRow.
        if (static_cast<std::size_t>(value.size()) > kMaxScheduleFieldChars) {
            Problem({TableProblemKind::fieldTooLong, reader.Row(), column, Shown(value), 0,
                     static_cast<std::int64_t>(kMaxScheduleFieldChars)});
            return std::nullopt;
        }
        return value;
    }

    // A date in either form; a text in one of them that names no day is said to be so.
    std::optional<DateValue> Date(const QString& value, ScheduleColumn column, long row) {
        if (const auto date = ReadTableDate(value.toStdString())) return date->date;
        const bool dated = HasTableDateForm(value.toStdString());
        Problem({dated ? TableProblemKind::noSuchDay : TableProblemKind::notADate, row, column,
                 Shown(value)});
        return std::nullopt;
    }

    // Reads a whole number of days between kMinLeaveDays and kMaxLeaveDays. Whatever gives no
    // number adds exactly one problem, which ReadRow relies on to drop the row.
    std::optional<std::int32_t> Number(const QString& value, ScheduleColumn column, long row) {
        if (value.isEmpty()) {
            Problem({TableProblemKind::emptyField, row, column, {}});
            return std::nullopt;
        }
        // A sign before the digits makes a whole number that is out of range, not no number.
        const bool signedNumber =
            value.size() > 1 && (value[0] == u'-' || value[0] == u'+') && AllDigits(value.mid(1));
        if (signedNumber && value[0] == u'-') {
            Problem({TableProblemKind::outOfRange, row, column, Shown(value), kMinLeaveDays,
                     kMaxLeaveDays});
            return std::nullopt;
        }
        // What follows the plus is digits only, so this calls itself just once: "+14" is read as
        // "14".
        if (signedNumber) return Number(value.mid(1), column, row);
        if (!AllDigits(value)) {
            Problem({TableProblemKind::notANumber, row, column, Shown(value)});
            return std::nullopt;
        }
        // Digits only: a number too long to hold is out of range like any large one.
        bool fits = false;
        // Nine digits always fit an int. Longer text leaves `fits` false and is reported as out of
        // range, even "0000000014" with its leading zeros.
        const int number = value.size() <= 9 ? value.toInt(&fits) : 0;
        if (!fits || number < kMinLeaveDays || number > kMaxLeaveDays) {
            Problem({TableProblemKind::outOfRange, row, column, Shown(value), kMinLeaveDays,
                     kMaxLeaveDays});
            return std::nullopt;
        }
        return number;
    }

    // Reads all the fields before judging the row, so that several faults in one row are all
    // reported.
    void ReadRow(const ScheduleTableReader& reader) {
        const long row = reader.Row();
        const std::size_t problemsBefore = m_table.problems.size();
        ScheduleRow read;
        read.row = row;
        const auto department = Text(reader, ScheduleColumn::department);
        const auto position = Text(reader, ScheduleColumn::position);
        const auto person = Text(reader, ScheduleColumn::person);
        const auto number = Text(reader, ScheduleColumn::personnelNumber);
        const auto firstDay = Text(reader, ScheduleColumn::firstDay);
        const auto days = Text(reader, ScheduleColumn::days);
        const auto entitled = Text(reader, ScheduleColumn::entitledDays);
        const auto hired = Text(reader, ScheduleColumn::hireDate);
        const auto annual = Text(reader, ScheduleColumn::annualDays);
        const auto left = Text(reader, ScheduleColumn::balanceDays);

        if (person && person->isEmpty())
            Problem({TableProblemKind::emptyField, row, ScheduleColumn::person, {}});
        if (firstDay) {
            if (firstDay->isEmpty()) {
                Problem({TableProblemKind::emptyField, row, ScheduleColumn::firstDay, {}});
            } else if (const auto date = Date(*firstDay, ScheduleColumn::firstDay, row)) {
                read.firstDay = *date;
            }
        }
        // An empty optional field, or a column the table lacks, leaves the value unset without a
        // problem; only text that cannot be read is a fault.
        if (hired && !hired->isEmpty()) {
            if (const auto date = Date(*hired, ScheduleColumn::hireDate, row))
                read.hireDate = *date;
        }
        if (annual && !annual->isEmpty())
            read.annualDays = Number(*annual, ScheduleColumn::annualDays, row);
        if (left && !left->isEmpty()) {
            read.balanceHundredths = Hundredths(*left);
            if (!read.balanceHundredths)
                Problem(
                    {TableProblemKind::notANumber, row, ScheduleColumn::balanceDays, Shown(*left)});
        }
        if (days) {
            // No test for empty text here, unlike the optional numbers: Number reports it, as the
            // days are required.
            if (const auto n = Number(*days, ScheduleColumn::days, row)) read.days = *n;
        }
        if (entitled && !entitled->isEmpty())
            read.entitledDays = Number(*entitled, ScheduleColumn::entitledDays, row);
        // A Text that gave nothing has added a problem, so past this point the four texts below
        // hold values and may be dereferenced.
        if (m_table.problems.size() != problemsBefore) return;

        read.department = department->toStdString();
        read.position = position->toStdString();
        read.person = person->toStdString();
        read.personnelNumber = number->toStdString();
        m_table.rows.push_back(std::move(read));
    }

    ScheduleTable& m_table;
};

// A file opened as a regular file, read as a stream; a failed read shows as a bad stream.
class FileBuffer : public std::streambuf {
public:
    // Keeps a reference only: the file must already be open and must outlive the buffer.
    explicit FileBuffer(QFile& file) : m_file(file), m_chunk(std::size_t{64} << 10) {}

protected:
    int_type underflow() override {
        if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
        const qint64 count = m_file.read(m_chunk.data(), static_cast<qint64>(m_chunk.size()));
        // The stream's own read functions catch this and set badbit, which in.bad() then shows.
        // Returning eof instead would make a failed read look like a table that simply ended.
        if (count < 0) throw std::ios_base::failure("read");
        if (count == 0) return traits_type::eof();
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + count);
        // Converted through traits so that the byte 0xFF, "я" in Windows-1251, is not mistaken for
        // the end of the file where char is signed.
        return traits_type::to_int_type(*gptr());
    }

private:
    QFile& m_file;
    std::vector<char> m_chunk;
};

// Says in the table's own terms why a file could not be opened; an outcome with no closer match
// becomes `failed`.
TableReadFailure ReadFailureOf(platform::OpenOutcome outcome) {
    switch (outcome) {
        case platform::OpenOutcome::missing: return TableReadFailure::missing;
        case platform::OpenOutcome::folder: return TableReadFailure::folder;
        case platform::OpenOutcome::pipe:
        case platform::OpenOutcome::device: return TableReadFailure::notRegular;
        case platform::OpenOutcome::denied: return TableReadFailure::denied;
        case platform::OpenOutcome::opened:
        case platform::OpenOutcome::failed: break;
    }
    return TableReadFailure::failed;
}

}  // namespace

std::string_view ScheduleColumnKey(ScheduleColumn column) {
    return column == ScheduleColumn::none ? std::string_view() : kColumns[Index(column)].key;
}

// Failures come back in the table's `problems`, and rows may stand beside them, so a caller has to
// look at both.
ScheduleTable ReadScheduleTable(std::istream& in) {
    ScheduleTable table;
    TableReader(table).Read(in);
    return table;
}

ScheduleTable ReadScheduleTableFile(const std::filesystem::path& file) {
    ScheduleTable table;
    QFile opened;
    // Cleared before the opening, so that the code picked up after a failure is not one left by an
    // earlier call.
    platform::ClearSystemError();
    const platform::OpenOutcome outcome =
        platform::OpenRegularFileForReading(opened, QString::fromStdString(file.string()));
    if (outcome != platform::OpenOutcome::opened) {
        TableProblem problem{TableProblemKind::cannotRead, 0, ScheduleColumn::none, {}};
        problem.readFailure = ReadFailureOf(outcome);
        problem.systemError = platform::LastSystemError();
        table.problems.push_back(std::move(problem));
        return table;
    }
    // The stream uses the buffer and the buffer the file, so they are declared in that order and
    // destroyed in reverse.
    FileBuffer buffer(opened);
    std::istream in(&buffer);
    // The buffer's failure makes the stream bad, which the reader reports.
    TableReader(table).Read(in);
    for (TableProblem& problem : table.problems) {
        // The stream passes on only that a read failed, not the system's code, so the general
        // input/output error is given in its place.
        if (problem.kind == TableProblemKind::cannotRead) problem.systemError = EIO;
    }
    return table;
}
