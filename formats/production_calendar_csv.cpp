#include "formats/production_calendar_csv.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string>

#include "formats/csv_stream.h"
#include "formats/production_calendar_parsing.h"

using namespace production_calendar;

namespace {

constexpr int kMonths = 12;

constexpr std::array<const char16_t*, kMonths> kMonthNames = {
    u"январь", u"февраль", u"март",     u"апрель",  u"май",    u"июнь",
    u"июль",   u"август",  u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};

constexpr char16_t kMostWeekendsLeftOutText[] =
    u"из %1 суббот и воскресений месяца в списке выходных нет %2, и все они стали бы "
    u"рабочими днями. В производственном календаре месяц перечисляет все свои выходные; "
    u"этот файл, видимо, другая таблица (например, число рабочих дней по месяцам).";

// Fields separated by commas (or semicolons, as spreadsheets save them in a Russian
// locale), in double quotes when they hold the separator, a quote doubled inside them;
// lines end in LF or CR LF. A quote opens a quoted stretch wherever it stands, so that a
// hand-typed space before a quoted cell does not split it.

// A file that may be read never meets the reader's limit on a record's length.
static_assert(kMaxProductionCalendarFileSize <= CsvReader::kMaxRecordBytes);

struct CsvRow {
    long line = 0;  // where the row starts
    std::vector<QByteArray> fields;
};

// Whether a record says nothing: a blank line, or one of empty cells as spreadsheets leave
// below a table.
bool IsEmptyRecord(const std::vector<QByteArray>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const QByteArray& field) { return field.trimmed().isEmpty(); });
}

// The rows that say something; a quote left open anywhere refuses the whole file.
std::vector<CsvRow> ReadCsvRows(std::string_view contents) {
    std::istringstream in{std::string(contents)};
    CsvReader reader(in, {.separator = CsvDialect::kDetectSeparator,
                          .quotesAnywhere = true,
                          .loneCrEndsLine = false});
    CsvRecord record;
    std::vector<CsvRow> rows;
    while (reader.Next(record)) {
        if (record.UnclosedQuoteLine() != 0) {
            Fail(AtLine(record.UnclosedQuoteLine()) + QStringLiteral("кавычка не закрыта."));
        }
        if (record.TooLong()) FailTooLarge();  // text handed over directly, never a file
        CsvRow row{record.Line(), {}};
        for (const std::string& field : record.Fields()) {
            row.fields.push_back(QByteArray::fromStdString(field));
        }
        if (!IsEmptyRecord(row.fields)) rows.push_back(std::move(row));
    }
    return rows;
}

bool IsAllDigits(const QByteArray& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A month cell's days off, each with its mark ('\0', '*' or '+').
using ListedDays = std::map<int, char>;

ListedDays ParseMonthCell(const QByteArray& cell, int year, int month, const QString& where) {
    ListedDays listed;
    const QByteArray trimmed = cell.trimmed();
    const auto cannotParse = [&] {
        Fail(where + QStringLiteral("не удалось разобрать «%1»: ожидаются числа дней через "
                                    "запятую, после числа может стоять * или +.")
                         .arg(QString::fromUtf8(trimmed)));
    };
    if (trimmed.isEmpty()) Fail(where + QStringLiteral("не указан ни один день."));
    for (const QByteArray& item : trimmed.split(',')) {
        QByteArray token = item.trimmed();
        char mark = '\0';
        if (token.endsWith('*') || token.endsWith('+')) {
            mark = token.back();
            token = token.chopped(1).trimmed();
        }
        if (!IsAllDigits(token) || token.size() > 2) cannotParse();
        const int day = token.toInt();
        if (!QDate(year, month, day).isValid()) {
            Fail(where + QStringLiteral("дня %1 в этом месяце нет.").arg(QString::fromUtf8(token)));
        }
        if (!listed.emplace(day, mark).second) {
            Fail(where + QStringLiteral("день %1 указан дважды.").arg(day));
        }
    }
    return listed;
}

// The entries a month's listed days off make, once the month is found to be one of a
// production calendar.
void AddMonthEntries(const ListedDays& listed, int year, int month, const QString& where,
                     YearEntries& entries) {
    const int days = QDate(year, month, 1).daysInMonth();
    // A production calendar names every day off of a month: Saturdays and Sundays go
    // unnamed only when a decree made them working days, one or two a month at most. A
    // table that leaves most of them out is some other table of the same shape (the
    // monthly counts of working days are the usual one); taken as a calendar it would make
    // those weekends working days.
    int weekendDays = 0;
    int weekendDaysLeftOut = 0;
    for (int day = 1; day <= days; ++day) {
        if (!IsWeekend(QDate(year, month, day))) continue;
        ++weekendDays;
        if (!listed.contains(day)) ++weekendDaysLeftOut;
    }
    if (2 * weekendDaysLeftOut > weekendDays) {
        Fail(where +
             QString::fromUtf16(kMostWeekendsLeftOutText).arg(weekendDays).arg(weekendDaysLeftOut));
    }

    for (int day = 1; day <= days; ++day) {
        const bool weekend = IsWeekend(QDate(year, month, day));
        const auto found = listed.find(day);
        if (found == listed.end()) {
            if (weekend) entries.Add(month, day, DatedDayKind::workingWeekend);
        } else if (found->second == '*') {
            entries.Add(month, day, DatedDayKind::shortened);
        } else if (!weekend) {
            entries.Add(month, day, DatedDayKind::dayOff);
        }
    }
}

}  // namespace

std::vector<ProductionYear> ParseProductionCalendarCsv(std::string_view contents) {
    const std::vector<CsvRow> records = ReadCsvRows(contents);
    if (records.empty()) Fail(QStringLiteral("Файл пуст."));

    // The header names the columns; a file that starts with a year has none.
    std::size_t first = 0;
    const CsvRow& header = records[0];
    if (!IsAllDigits(header.fields[0].trimmed())) {
        if (header.fields.size() < 1 + kMonths) {
            Fail(AtLine(header.line) +
                 QStringLiteral("ожидается XML или таблица CSV, в которой за годом идут "
                                "двенадцать месяцев: это не производственный календарь."));
        }
        first = 1;
    }
    if (first == records.size()) {
        Fail(QStringLiteral("В таблице нет ни одного года: за строкой заголовка ничего нет."));
    }

    std::vector<ProductionYear> years;
    std::map<int, long> lineOfYear;
    for (std::size_t at = first; at < records.size(); ++at) {
        const CsvRow& record = records[at];
        const QString where = AtLine(record.line);
        if (record.fields.size() < 1 + kMonths) {
            Fail(where + QStringLiteral("ожидаются год и двенадцать месяцев через запятую, а "
                                        "полей здесь %1.")
                             .arg(record.fields.size()));
        }
        const int year = ParseYear(QString::fromUtf8(record.fields[0]), where);
        if (const auto [seen, added] = lineOfYear.emplace(year, record.line); !added) {
            Fail(where + QStringLiteral("год %1 уже был в строке %2.").arg(year).arg(seen->second));
        }
        // Every cell is read before any is judged: a cell that cannot be read is the first
        // thing to mend.
        std::array<QString, kMonths> cellWhere;
        std::array<ListedDays, kMonths> listed;
        for (int month = 1; month <= kMonths; ++month) {
            const auto at = static_cast<std::size_t>(month - 1);
            cellWhere[at] = QStringLiteral("Строка %1, %2 %3: ")
                                .arg(record.line)
                                .arg(QString::fromUtf16(kMonthNames[at]))
                                .arg(year);
            listed[at] = ParseMonthCell(record.fields[at + 1], year, month, cellWhere[at]);
        }
        YearEntries entries(year);
        for (int month = 1; month <= kMonths; ++month) {
            const auto at = static_cast<std::size_t>(month - 1);
            AddMonthEntries(listed[at], year, month, cellWhere[at], entries);
        }
        years.push_back(entries.Take());
    }
    return years;
}

