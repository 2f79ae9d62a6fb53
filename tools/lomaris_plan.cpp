#include "tools/lomaris_plan.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include <QString>

#include "leave/duration_text.h"
#include "formats/calendar_settings.h"
#include "formats/csv_stream.h"
#include "formats/settings_file.h"
#include "formats/table_encoding.h"
#include "texts/leave_notes_text.h"

namespace {

constexpr std::string_view kFirstDayColumn = "first_day";
constexpr std::string_view kDaysColumn = "days";

// The columns the plan fills in, in the order they are added to a table without them.
// `days` is always one of the table's own: the length after its limits replaces the text
// typed there, so that a plan read back in gives the same plan.
enum WrittenColumn : std::size_t {
    kLastDay,
    kLastWorkingDay,
    kFirstWorkingDay,
    kPlannedDays,
    kNotes,
    kError,
    kWrittenColumnCount
};
constexpr std::array<std::string_view, kWrittenColumnCount> kWrittenColumns = {
    "last_day", "last_working_day", "first_working_day", "days", "notes", "error"};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A field's text for a message: quoted, control characters shown as '?', long texts cut
// (never inside a UTF-8 sequence), so that a stray byte cannot upset the terminal.
std::string Shown(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string shown = "'";
    std::size_t i = 0;
    for (; i < text.size() && i < kLongest; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        shown += byte < 0x20 || byte == 0x7F ? '?' : text[i];
    }
    if (i < text.size()) {
        // Cut inside a character: drop its first bytes too.
        if (IsContinuationByte(text[i])) {
            while (shown.size() > 1 && IsContinuationByte(shown.back())) shown.pop_back();
            if (shown.size() > 1) shown.pop_back();
        }
        shown += "...";
    }
    return shown + "'";
}

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int Number(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

LeavePlanner::LeavePlanner(const PlanOptions& options) {
    const std::filesystem::path settingsFile = options.folder / kSettingsFileName;
    // A year that cannot be read is replaced by the shipped one; the plan goes on, and the
    // user hears of it as the window's user does.
    for (const std::u16string& problem :
         ApplyFolderProductionCalendar(options.folder, m_calendar, options.productionCalendar)) {
        m_warnings.push_back(QString::fromStdU16String(problem).simplified().toStdString());
    }
    std::uint32_t includeDaysOff = 0;
    try {
        // Without calc.cfg the window carries on with an empty calendar; a plan made so would
        // look right and be wrong.
        if (!ReadSettingsIntoCalendar(settingsFile, includeDaysOff, m_calendar)) {
            throw PlanError("cannot read the settings file '" + settingsFile.string() + "'");
        }
    } catch (const SettingsFileError& error) {
        throw PlanError("'" + settingsFile.string() + "': " + error.what() +
                        " (not a settings file, damaged, or written under another key)");
    }
    m_includeDaysOff = options.includeDaysOff.value_or(includeDaysOff != 0);
}

LeavePlanner::~LeavePlanner() = default;

const LeaveResult& LeavePlanner::Plan(const SYSTEMTIME& firstDay, std::u16string_view daysText) {
    // A window just opened holds the initial duration until a number is typed.
    m_leave = LeaveFromFirstDay(m_calendar, m_includeDaysOff, DateValue::FromSystemTime(firstDay),
                                ParseDurationText(daysText).value_or(kInitialLeaveDays));
    return m_leave;
}

std::optional<SYSTEMTIME> ParseFirstDay(std::string_view text) {
    text = Trimmed(text);
    if (text.size() != 10) return std::nullopt;
    std::string_view year, month, day;
    if (text[4] == '-' && text[7] == '-') {
        year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
    } else if (text[2] == '.' && text[5] == '.') {
        day = text.substr(0, 2), month = text.substr(3, 2), year = text.substr(6, 4);
    } else {
        return std::nullopt;
    }
    if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;

    SYSTEMTIME date;
    date.wYear = static_cast<std::uint16_t>(Number(year));
    date.wMonth = static_cast<std::uint16_t>(Number(month));
    date.wDay = static_cast<std::uint16_t>(Number(day));
    if (DateValue::FromSystemTime(date).Status() != DateStatus::valid) return std::nullopt;
    return date;
}

std::string IsoDateText(const DateValue& date) {
    const auto parts = date.Calendar();
    if (!parts) return {};
    // By hand rather than through printf: three of these for every row.
    std::string text = "0000-00-00";
    auto put = [&text](std::size_t end, int n) {
        for (std::size_t at = end; n > 0; n /= 10) text[--at] = static_cast<char>('0' + n % 10);
    };
    put(4, parts->year);
    put(7, parts->month);
    put(10, parts->day);
    return text;
}

void JoinNotes(const LeaveResult& leave, std::u16string& text) {
    text.clear();
    for (const LeaveNote& note : leave.notes) {
        std::u16string line = LeaveNoteText(note, leave);
        while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.pop_back();
        if (line.empty()) continue;
        if (!text.empty()) text += u" | ";
        text += line;
    }
}

namespace {

// Where the columns stand: those the calculation reads in the table, and those the plan
// writes in the plan, either a column of the table's own or one added after them.
struct Columns {
    std::size_t count = 0;  // of the table
    std::size_t firstDay = 0;
    std::size_t days = 0;
    std::array<std::size_t, kWrittenColumnCount> written{};
    std::size_t planCount = 0;  // of the plan
};

bool SameName(std::string_view name, std::string_view wanted) {
    name = Trimmed(name);
    return name.size() == wanted.size() &&
           std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// The column of that name in the header, if any; a name given twice cannot be told apart.
std::optional<std::size_t> FindColumn(std::span<const std::string> names, std::string_view wanted) {
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!SameName(names[i], wanted)) continue;
        if (at) throw PlanError("the header names the column '" + std::string(wanted) + "' twice");
        at = i;
    }
    return at;
}

Columns FindColumns(const CsvRecord& header) {
    Columns columns;
    const auto names = header.Fields();
    columns.count = names.size();
    auto required = [&](std::string_view wanted) {
        const auto at = FindColumn(names, wanted);
        if (!at) {
            throw PlanError("the header has no column '" + std::string(wanted) +
                            "' (it needs first_day and days)");
        }
        return *at;
    };
    columns.firstDay = required(kFirstDayColumn);
    columns.days = required(kDaysColumn);
    columns.planCount = columns.count;
    for (std::size_t i = 0; i < kWrittenColumnCount; ++i) {
        columns.written[i] = FindColumn(names, kWrittenColumns[i]).value_or(columns.planCount);
        if (columns.written[i] == columns.planCount) ++columns.planCount;
    }
    return columns;
}

// What is wrong with a row whose fields were read, in UTF-8, or nothing; fills in the leave
// when the row can be planned.
std::optional<std::string> PlanRow(LeavePlanner& planner, const Columns& columns,
                                   const TableText& text, std::span<const std::string> fields,
                                   const LeaveResult*& leave) {
    if (fields.size() != columns.count) {
        return std::to_string(fields.size()) + " fields where the header has " +
               std::to_string(columns.count);
    }

    const std::string& firstDayText = fields[columns.firstDay];
    const auto firstDay = ParseFirstDay(firstDayText);
    if (!firstDay) {
        if (Trimmed(firstDayText).empty()) return std::string("first_day is empty");
        return "first_day " + Shown(text.ToUtf8(firstDayText)) +
               " is not a date as YYYY-MM-DD or DD.MM.YYYY";
    }

    // The duration box takes any text; an empty one changes nothing and one without a
    // number is refused, so neither can give a leave.
    const std::string& daysText = fields[columns.days];
    if (daysText.empty()) return std::string("days is empty");
    const std::u16string days = text.ToUtf16(daysText);
    if (!ParseDurationText(days)) {
        return "days " + Shown(text.ToUtf8(daysText)) + " is not a whole number";
    }

    leave = &planner.Plan(*firstDay, days);
    // The calendar ends on 31 December 9999; a leave without an end there has none to give.
    if (!leave->values.dateTo.Calendar()) return std::string("the leave runs past 31 December 9999");
    return std::nullopt;
}

// The output refused the plan: the system's reason, read straight after the write failed.
PlanError CannotWrite() {
    return PlanError(std::string("cannot write the plan: ") + std::strerror(errno));
}

// What is wrong with the record as it was read, or nothing. `lostLines` counts the lines a
// quote left open took from the rows after it.
std::optional<std::string> RecordProblem(const CsvRecord& record, long& lostLines) {
    lostLines = 0;
    std::string problem;
    if (record.UnclosedQuoteLine() != 0) {
        problem = "the quote opened on line " + std::to_string(record.UnclosedQuoteLine()) +
                  " is never closed";
        lostLines = record.LastLine() - record.UnclosedQuoteLine();
        if (lostLines > 0) {
            problem += ": the " + std::to_string(lostLines) +
                       (lostLines == 1 ? " line after it, to the end of the table, went into "
                                         "this row and its row is lost"
                                       : " lines after it, to the end of the table, went into "
                                         "this row and their rows are lost");
        }
    } else if (record.BrokenQuote()) {
        problem = "text follows the closing quote of a field";
    }
    if (record.TooLong()) {
        const std::string tooLong = "the row is longer than " +
                                    std::to_string(CsvReader::kMaxRecordBytes) +
                                    " bytes and was not read";
        problem = problem.empty() ? tooLong : problem + "; " + tooLong;
    }
    if (problem.empty()) return std::nullopt;
    return problem;
}

}  // namespace

PlanCounts PlanTable(LeavePlanner& planner, std::istream& in, std::ostream& out,
                     std::ostream& errors) {
    std::string start(kEncodingSampleBytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw PlanError("cannot read the table");
    const auto encoding = DetectTableEncoding(start);
    if (!encoding) {
        throw PlanError(
            "the table is not CSV text: it holds NUL bytes (UTF-16, as a spreadsheet saves "
            "\"Unicode text\"?); save it as CSV in UTF-8 or in Windows-1251");
    }
    const TableText text(*encoding);
    ReadAheadBuffer readAhead(std::move(start), in);
    std::istream table(&readAhead);

    // Spreadsheets in a Russian locale separate the fields with semicolons.
    CsvReader reader(table, {.separator = CsvDialect::kDetectSeparator});
    CsvRecord record;
    if (!reader.Next(record)) {
        if (in.bad()) throw PlanError("cannot read the table");
        throw PlanError("the table is empty: it needs a header row with first_day and days");
    }
    if (record.TooLong()) throw PlanError("the header row is too long");
    const Columns columns = FindColumns(record);

    // The plan in the table's own form, so that it goes back where the table came from. A
    // spreadsheet that wrote a byte-order mark needs it to read the plan as UTF-8; so does
    // one that writes semicolons, the form of a spreadsheet in a Russian locale, unless the
    // table is in its code page.
    CsvWriter writer(out, reader.Separator());
    if (text.Encoding() == TableEncoding::utf8 &&
        (reader.HadByteOrderMark() || reader.Separator() == ';')) {
        writer.Raw(kByteOrderMark);
    }
    std::vector<std::string_view> plan(columns.planCount);
    for (std::size_t i = 0; i < columns.count; ++i) plan[i] = record.Fields()[i];
    for (std::size_t i = 0; i < kWrittenColumnCount; ++i) {
        if (columns.written[i] >= columns.count) plan[columns.written[i]] = kWrittenColumns[i];
    }
    for (const std::string_view field : plan) writer.Field(field);
    writer.EndRecord();

    PlanCounts counts;
    const LeaveResult* leave = nullptr;
    // The texts of a row, kept here for the row's views of them.
    std::string lastDay, lastWorkingDay, firstWorkingDay, plannedDays, errorText;
    std::u16string notes;
    // There are only a few dozen notes texts: each is converted once.
    std::vector<std::pair<std::u16string, std::string>> joined;
    while (reader.Next(record)) {
        if (record.Blank()) continue;
        ++counts.rows;

        long lostLines = 0;
        auto error = RecordProblem(record, lostLines);
        counts.lostLines += lostLines;
        // The table's columns as they came, held to the header's width so that the plan
        // stays rectangular (the error says when fields were missing or extra); a row too
        // long to be read has none.
        const auto fields = record.TooLong() ? std::span<const std::string>() : record.Fields();
        if (!error) error = PlanRow(planner, columns, text, fields, leave);
        for (std::size_t i = 0; i < columns.count; ++i) {
            plan[i] = i < fields.size() ? std::string_view(fields[i]) : std::string_view();
        }
        if (error) {
            ++counts.failed;
            // The table's own `days` keeps what was typed there, for the user to mend.
            for (std::size_t i = 0; i < kWrittenColumnCount; ++i) {
                if (i != kPlannedDays) plan[columns.written[i]] = {};
            }
            errorText = text.FromUtf8(*error);
            plan[columns.written[kError]] = errorText;
            errors << "lomaris-plan: row " << reader.RecordNumber() << ": " << *error << "\n";
        } else {
            JoinNotes(*leave, notes);
            auto known = std::find_if(joined.begin(), joined.end(),
                                      [&](const auto& pair) { return pair.first == notes; });
            if (known == joined.end()) {
                known = joined.emplace(joined.end(), notes,
                                       text.FromUtf8(QString::fromStdU16String(notes).toStdString()));
            }
            lastDay = IsoDateText(leave->values.dateTo);
            lastWorkingDay = IsoDateText(leave->values.lastWorkDay);
            firstWorkingDay = IsoDateText(leave->values.firstWorkDay);
            plannedDays = std::to_string(leave->values.days);
            plan[columns.written[kLastDay]] = lastDay;
            plan[columns.written[kLastWorkingDay]] = lastWorkingDay;
            plan[columns.written[kFirstWorkingDay]] = firstWorkingDay;
            plan[columns.written[kPlannedDays]] = plannedDays;
            plan[columns.written[kNotes]] = known->second;
            plan[columns.written[kError]] = {};
        }
        for (const std::string_view field : plan) writer.Field(field);
        writer.EndRecord();
        // A full disk or a closed pipe: nothing more would arrive, however long the table.
        if (!out) throw CannotWrite();
    }
    if (in.bad()) throw PlanError("cannot read the table");
    if (!writer.Flush()) throw CannotWrite();
    return counts;
}
