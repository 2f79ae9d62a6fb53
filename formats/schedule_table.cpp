#include "formats/schedule_table.h"

#include <array>
#include <cerrno>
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

struct ColumnNames {
    std::string_view key;
    std::u16string_view heading;
};

// In the order of ScheduleColumn. The Russian headings are the table's own words, as the
// spreadsheets HR keeps have them, whatever language the windows speak.
constexpr std::array<ColumnNames, kScheduleColumnCount> kColumns = {{
    {"department", u"Структурное подразделение"},  // untranslated: a heading of the table
    {"position", u"Должность"},                    // untranslated: a heading of the table
    {"person", u"ФИО"},                            // untranslated: a heading of the table
    {"personnel_number", u"Табельный номер"},      // untranslated: a heading of the table
    {"first_day", u"Дата начала"},                 // untranslated: a heading of the table
    {"days", u"Количество дней"},                  // untranslated: a heading of the table
    {"entitled_days", u"Положено дней"},           // untranslated: a heading of the table
}};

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
    return value.trimmed();
}

std::string Shown(const QString& text) {
    return text.left(kShownChars).toStdString();
}

bool AllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

class TableReader {
public:
    explicit TableReader(ScheduleTable& table) : m_table(table) {}

    void Read(std::istream& in) {
        std::string start(kEncodingSampleBytes, '\0');
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        start.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) return WholeTable(TableProblemKind::cannotRead);
        const auto encoding = DetectTableEncoding(start);
        if (!encoding) return WholeTable(TableProblemKind::notText);
        const TableText text(*encoding);
        ReadAheadBuffer readAhead(std::move(start), in);
        std::istream table(&readAhead);

        // Spreadsheets in a Russian locale separate the fields with semicolons.
        CsvReader reader(table, {.separator = CsvDialect::kDetectSeparator});
        CsvRecord record;
        if (!reader.Next(record)) {
            return WholeTable(in.bad() ? TableProblemKind::cannotRead : TableProblemKind::empty);
        }
        if (!FindColumns(record, text)) return;

        long rows = 0;
        while (reader.Next(record)) {
            if (record.Blank()) continue;
            const long row = reader.RecordNumber();
            if (++rows > kMaxScheduleRows) {
                Problem({TableProblemKind::tooManyRows,
                         row,
                         ScheduleColumn::none,
                         {},
                         0,
                         kMaxScheduleRows});
                break;
            }
            if (RecordProblem(record, row)) continue;
            ReadRow(record.Fields(), row, text);
        }
        if (in.bad()) WholeTableAfterRows(TableProblemKind::cannotRead);
    }

    void WholeTable(TableProblemKind kind) {
        m_table.rows.clear();
        Problem({kind, 0, ScheduleColumn::none, {}});
    }

private:
    void Problem(TableProblem problem) { m_table.problems.push_back(std::move(problem)); }

    // A read that fails part-way: the rows read so far stay, the table says it was cut.
    void WholeTableAfterRows(TableProblemKind kind) {
        Problem({kind, 0, ScheduleColumn::none, {}});
    }

    bool FindColumns(const CsvRecord& header, const TableText& text) {
        if (header.TooLong()) {
            Problem({TableProblemKind::rowTooLong,
                     1,
                     ScheduleColumn::none,
                     {},
                     0,
                     static_cast<std::int64_t>(CsvReader::kMaxRecordBytes)});
            return false;
        }
        const auto names = header.Fields();
        m_fieldCount = names.size();
        bool complete = true;
        for (std::size_t c = 0; c < kScheduleColumnCount; ++c) {
            const QString key = QString::fromLatin1(kColumns[c].key.data(),
                                                    static_cast<qsizetype>(kColumns[c].key.size()));
            const QString heading = QString::fromStdU16String(std::u16string(kColumns[c].heading));
            for (std::size_t i = 0; i < names.size(); ++i) {
                const QString name = FieldText(text, names[i]);
                if (name.compare(key, Qt::CaseInsensitive) != 0 &&
                    name.compare(heading, Qt::CaseInsensitive) != 0) {
                    continue;
                }
                if (m_at[c]) {
                    Problem({TableProblemKind::duplicateColumn, 1, static_cast<ScheduleColumn>(c),
                             Shown(name)});
                    complete = false;
                    break;
                }
                m_at[c] = i;
            }
            if (!m_at[c] && static_cast<ScheduleColumn>(c) != ScheduleColumn::entitledDays) {
                Problem({TableProblemKind::missingColumn, 1, static_cast<ScheduleColumn>(c), {}});
                complete = false;
            }
        }
        return complete;
    }

    bool RecordProblem(const CsvRecord& record, long row) {
        if (record.UnclosedQuoteLine() != 0) {
            Problem({TableProblemKind::unclosedQuote,
                     row,
                     ScheduleColumn::none,
                     {},
                     record.LastLine() - record.UnclosedQuoteLine()});
            return true;
        }
        if (record.TooLong()) {
            Problem({TableProblemKind::rowTooLong,
                     row,
                     ScheduleColumn::none,
                     {},
                     0,
                     static_cast<std::int64_t>(CsvReader::kMaxRecordBytes)});
            return true;
        }
        if (record.BrokenQuote()) {
            Problem({TableProblemKind::brokenQuote, row, ScheduleColumn::none, {}});
            return true;
        }
        if (record.Fields().size() != m_fieldCount) {
            Problem({TableProblemKind::fieldCount,
                     row,
                     ScheduleColumn::none,
                     {},
                     static_cast<std::int64_t>(record.Fields().size()),
                     static_cast<std::int64_t>(m_fieldCount)});
            return true;
        }
        return false;
    }

    // The column's text, or nothing (with its problem) when it is too long.
    std::optional<QString> Text(std::span<const std::string> fields, ScheduleColumn column,
                                long row, const TableText& text) {
        if (!m_at[Index(column)]) return QString();
        QString value = FieldText(text, fields[*m_at[Index(column)]]);
        if (static_cast<std::size_t>(value.size()) > kMaxScheduleFieldChars) {
            Problem({TableProblemKind::fieldTooLong, row, column, Shown(value), 0,
                     static_cast<std::int64_t>(kMaxScheduleFieldChars)});
            return std::nullopt;
        }
        return value;
    }

    std::optional<std::int32_t> Number(const QString& value, ScheduleColumn column, long row) {
        if (value.isEmpty()) {
            Problem({TableProblemKind::emptyField, row, column, {}});
            return std::nullopt;
        }
        if (!AllDigits(value)) {
            Problem({TableProblemKind::notANumber, row, column, Shown(value)});
            return std::nullopt;
        }
        // Digits only: a number too long to hold is out of range like any large one.
        bool fits = false;
        const int number = value.size() <= 9 ? value.toInt(&fits) : 0;
        if (!fits || number < kMinLeaveDays || number > kMaxLeaveDays) {
            Problem({TableProblemKind::outOfRange, row, column, Shown(value), kMinLeaveDays,
                     kMaxLeaveDays});
            return std::nullopt;
        }
        return number;
    }

    void ReadRow(std::span<const std::string> fields, long row, const TableText& text) {
        const std::size_t problemsBefore = m_table.problems.size();
        ScheduleRow read;
        read.row = row;
        const auto department = Text(fields, ScheduleColumn::department, row, text);
        const auto position = Text(fields, ScheduleColumn::position, row, text);
        const auto person = Text(fields, ScheduleColumn::person, row, text);
        const auto number = Text(fields, ScheduleColumn::personnelNumber, row, text);
        const auto firstDay = Text(fields, ScheduleColumn::firstDay, row, text);
        const auto days = Text(fields, ScheduleColumn::days, row, text);
        const auto entitled = Text(fields, ScheduleColumn::entitledDays, row, text);

        if (person && person->isEmpty())
            Problem({TableProblemKind::emptyField, row, ScheduleColumn::person, {}});
        if (firstDay) {
            if (firstDay->isEmpty()) {
                Problem({TableProblemKind::emptyField, row, ScheduleColumn::firstDay, {}});
            } else if (const auto date = ReadTableDate(firstDay->toStdString())) {
                read.firstDay = *date;
            } else {
                Problem(
                    {TableProblemKind::notADate, row, ScheduleColumn::firstDay, Shown(*firstDay)});
            }
        }
        if (days) {
            if (const auto n = Number(*days, ScheduleColumn::days, row)) read.days = *n;
        }
        if (entitled && !entitled->isEmpty())
            read.entitledDays = Number(*entitled, ScheduleColumn::entitledDays, row);
        if (m_table.problems.size() != problemsBefore) return;

        read.department = department->toStdString();
        read.position = position->toStdString();
        read.person = person->toStdString();
        read.personnelNumber = number->toStdString();
        m_table.rows.push_back(std::move(read));
    }

    ScheduleTable& m_table;
    std::size_t m_fieldCount = 0;
    std::array<std::optional<std::size_t>, kScheduleColumnCount> m_at{};
};

// A file opened as a regular file, read as a stream; a failed read shows as a bad stream.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(QFile& file) : m_file(file), m_chunk(std::size_t{64} << 10) {}

protected:
    int_type underflow() override {
        if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
        const qint64 count = m_file.read(m_chunk.data(), static_cast<qint64>(m_chunk.size()));
        if (count < 0) throw std::ios_base::failure("read");
        if (count == 0) return traits_type::eof();
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + count);
        return traits_type::to_int_type(*gptr());
    }

private:
    QFile& m_file;
    std::vector<char> m_chunk;
};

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

std::u16string_view ScheduleColumnHeading(ScheduleColumn column) {
    return column == ScheduleColumn::none ? std::u16string_view() : kColumns[Index(column)].heading;
}

ScheduleTable ReadScheduleTable(std::istream& in) {
    ScheduleTable table;
    TableReader(table).Read(in);
    return table;
}

ScheduleTable ReadScheduleTableFile(const std::filesystem::path& file) {
    ScheduleTable table;
    QFile opened;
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
    FileBuffer buffer(opened);
    std::istream in(&buffer);
    // The buffer's failure makes the stream bad, which the reader reports.
    TableReader(table).Read(in);
    for (TableProblem& problem : table.problems) {
        if (problem.kind == TableProblemKind::cannotRead) problem.systemError = EIO;
    }
    return table;
}
