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

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "formats/calendar_settings.h"
#include "formats/csv_stream.h"
#include "formats/schedule_table.h"
#include "formats/settings_file.h"
#include "formats/table_dates.h"
#include "formats/table_encoding.h"
#include "leave/duration_text.h"
#include "texts/leave_notes_text.h"
#include "texts/schedule_text.h"

namespace {

// The columns the calculation reads, found as the schedule finds them: by their English
// keys or their Russian headings.
constexpr std::array<ScheduleColumn, 2> kReadColumns = {ScheduleColumn::firstDay,
                                                        ScheduleColumn::days};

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

std::string Utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

LeavePlanner::LeavePlanner(const PlanOptions& options) {
    // A year that cannot be read is replaced by the shipped one; the plan goes on, and the
    // user hears of it as the window's user does.
    LoadedFolderSettings loaded = LoadFolderSettings(options.folder, options.productionCalendar);
    if (!loaded.settings) {
        const std::string file = loaded.failure.file.string();
        if (loaded.failure.kind == FolderSettingsFailure::Kind::cannotOpen)
            throw PlanError("cannot read the settings file '" + file + "'");
        throw PlanError("'" + file +
                        "': " + QString::fromStdU16String(loaded.failure.detail).toStdString() +
                        " (not a settings file, damaged, or written under another key)");
    }
    for (const std::u16string& problem : loaded.settings->warnings)
        m_warnings.push_back(QString::fromStdU16String(problem).simplified().toStdString());
    m_calendar = std::move(loaded.settings->calendar);
    m_includeDaysOff = options.includeDaysOff.value_or(loaded.settings->includeDaysOff);
}

LeavePlanner::~LeavePlanner() = default;

const LeaveResult& LeavePlanner::Plan(const DateValue& firstDay, std::u16string_view daysText) {
    // A window just opened holds the initial duration until a number is typed.
    m_leave = LeaveFromFirstDay(m_calendar, m_includeDaysOff, firstDay,
                                ParseDurationText(daysText).value_or(kInitialLeaveDays));
    return m_leave;
}

std::string PlanDateText(const DateValue& date, TableDateForm form) {
    if (!date.Calendar()) return kDateOutsideCalendarText.ToQString().toStdString();
    return TableDateText(date, form);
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
        if (at) {
            throw PlanError(Utf8(
                QCoreApplication::translate("lomaris-plan",
                                            "Строка 1: столбец «%1» назван в заголовке дважды.")
                    .arg(QString::fromUtf8(wanted.data(), static_cast<qsizetype>(wanted.size())))));
        }
        at = i;
    }
    return at;
}

// The whole table's problems, a line each.
PlanError TableError(const std::vector<TableProblem>& problems) {
    QStringList lines;
    for (const TableProblem& problem : problems) {
        // The schedule's words for an empty table name every column of its form.
        if (problem.kind == TableProblemKind::empty) {
            lines << QCoreApplication::translate(
                         "lomaris-plan",
                         "Таблица пуста: нужна строка заголовка со столбцами %1 и %2.")
                         .arg(schedule_text::ColumnName(ScheduleColumn::firstDay),
                              schedule_text::ColumnName(ScheduleColumn::days));
        } else {
            lines << schedule_text::TableProblemText(problem);
        }
    }
    return PlanError(Utf8(lines.join(u'\n')));
}

Columns FindColumns(const ScheduleTableReader& reader) {
    Columns columns;
    const auto names = reader.Header();
    columns.count = names.size();
    columns.planCount = columns.count;
    for (std::size_t i = 0; i < kWrittenColumnCount; ++i) {
        // The planned length goes where the length was typed, whatever its heading.
        columns.written[i] =
            i == kPlannedDays ? *reader.Column(ScheduleColumn::days)
                              : FindColumn(names, kWrittenColumns[i]).value_or(columns.planCount);
        if (columns.written[i] == columns.planCount) ++columns.planCount;
    }
    return columns;
}

// What is wrong with a row whose fields were read, or nothing; fills in the leave and the
// form of its dates when the row can be planned.
std::optional<QString> PlanRow(LeavePlanner& planner, const ScheduleTableReader& reader,
                               const LeaveResult*& leave, TableDateForm& form) {
    const auto problem = [&reader](TableProblemKind kind, ScheduleColumn column) {
        return schedule_text::TableProblemText(reader.FieldProblem(kind, column));
    };
    const QString firstDayText = reader.Text(ScheduleColumn::firstDay);
    if (firstDayText.isEmpty())
        return problem(TableProblemKind::emptyField, ScheduleColumn::firstDay);
    const std::optional<TableDate> firstDay = ReadTableDate(firstDayText.toStdString());
    if (!firstDay) {
        // A date of the right form that names no day is said to be so, as the schedule says it.
        return problem(HasTableDateForm(firstDayText.toStdString()) ? TableProblemKind::noSuchDay
                                                                    : TableProblemKind::notADate,
                       ScheduleColumn::firstDay);
    }

    // The duration box takes any text; an empty one changes nothing and one without a
    // number is refused, so neither can give a leave.
    const std::u16string days = reader.Text(ScheduleColumn::days).toStdU16String();
    if (days.empty()) return problem(TableProblemKind::emptyField, ScheduleColumn::days);
    if (!ParseDurationText(days))
        return problem(TableProblemKind::notANumber, ScheduleColumn::days);

    leave = &planner.Plan(firstDay->date, days);
    form = firstDay->form;
    // The calendar ends on 31 December 9999; a leave without an end there has none to give.
    if (!leave->values.dateTo.Calendar()) {
        return QCoreApplication::translate(
                   "lomaris-plan",
                   "Строка %1: отпуск кончается после 31.12.9999, за пределами календаря.")
            .arg(reader.Row());
    }
    return std::nullopt;
}

// The output refused the plan: the system's reason, read straight after the write failed.
PlanError CannotWrite() {
    return PlanError(std::string("cannot write the plan: ") + std::strerror(errno));
}

// The plan as it goes out: the table's own rows in the table's own form, with the columns the
// plan fills in, a row at a time.
class PlanWriter {
public:
    PlanWriter(std::ostream& out, const ScheduleTableReader& reader, const Columns& columns)
        : m_out(out),
          m_writer(out, reader.Separator()),
          m_text(reader.Encoding()),
          m_columns(columns),
          m_plan(columns.planCount) {}

    // The table's header with the plan's columns added. The plan is in the table's own form,
    // so that it goes back where the table came from. A spreadsheet that wrote a byte-order
    // mark needs it to read the plan as UTF-8; so does one that writes semicolons, the form of
    // a spreadsheet in a Russian locale, unless the table is in its code page.
    void Heading(const ScheduleTableReader& reader) {
        if (m_text.Encoding() == TableEncoding::utf8 &&
            (reader.HadByteOrderMark() || reader.Separator() == ';')) {
            m_writer.Raw(kByteOrderMark);
        }
        for (std::size_t i = 0; i < m_columns.count; ++i) m_plan[i] = reader.Header()[i];
        for (std::size_t i = 0; i < kWrittenColumnCount; ++i) {
            if (m_columns.written[i] >= m_columns.count)
                m_plan[m_columns.written[i]] = kWrittenColumns[i];
        }
        WriteRecord();
    }

    // A row that could not be planned, with its error (UTF-8).
    void FailedRow(std::span<const std::string> fields, const std::string& error) {
        TableFields(fields);
        // The table's own `days` keeps what was typed there, for the user to mend.
        for (std::size_t i = 0; i < kWrittenColumnCount; ++i) {
            if (i != kPlannedDays) m_plan[m_columns.written[i]] = {};
        }
        m_errorText = m_text.FromUtf8(error);
        m_plan[m_columns.written[kError]] = m_errorText;
        EndRow();
    }

    // A row with its leave, the leave's dates in the form of the row's first day.
    void PlannedRow(std::span<const std::string> fields, const LeaveResult& leave,
                    TableDateForm form) {
        TableFields(fields);
        const std::string& notes = NotesText(leave);
        m_lastDay = DateText(leave.values.dateTo, form);
        m_lastWorkingDay = DateText(leave.values.lastWorkDay, form);
        m_firstWorkingDay = DateText(leave.values.firstWorkDay, form);
        m_plannedDays = std::to_string(leave.values.days);
        m_plan[m_columns.written[kLastDay]] = m_lastDay;
        m_plan[m_columns.written[kLastWorkingDay]] = m_lastWorkingDay;
        m_plan[m_columns.written[kFirstWorkingDay]] = m_firstWorkingDay;
        m_plan[m_columns.written[kPlannedDays]] = m_plannedDays;
        m_plan[m_columns.written[kNotes]] = notes;
        m_plan[m_columns.written[kError]] = {};
        EndRow();
    }

    // Hands what is written so far to the output.
    void Flush() {
        if (!m_writer.Flush()) throw CannotWrite();
    }

private:
    // The table's columns as they came, held to the header's width so that the plan stays
    // rectangular (the error says when fields were missing or extra); a row too long to be
    // read has none.
    void TableFields(std::span<const std::string> fields) {
        for (std::size_t i = 0; i < m_columns.count; ++i) {
            m_plan[i] = i < fields.size() ? std::string_view(fields[i]) : std::string_view();
        }
    }

    // The leave's notes in the table's code page. There are only a few dozen notes texts:
    // each is converted once.
    const std::string& NotesText(const LeaveResult& leave) {
        JoinNotes(leave, m_notes);
        auto known = std::find_if(m_joined.begin(), m_joined.end(),
                                  [&](const auto& pair) { return pair.first == m_notes; });
        if (known == m_joined.end()) {
            known =
                m_joined.emplace(m_joined.end(), m_notes,
                                 m_text.FromUtf8(QString::fromStdU16String(m_notes).toStdString()));
        }
        return known->second;
    }

    // In the table's code page: a date beyond the calendar is said in words.
    std::string DateText(const DateValue& date, TableDateForm form) const {
        return m_text.FromUtf8(PlanDateText(date, form));
    }

    void WriteRecord() {
        for (const std::string_view field : m_plan) m_writer.Field(field);
        m_writer.EndRecord();
    }

    // After each of the table's rows: a full disk or a closed pipe, and nothing more would
    // arrive, however long the table.
    void EndRow() {
        WriteRecord();
        if (!m_out) throw CannotWrite();
    }

    std::ostream& m_out;
    CsvWriter m_writer;
    const TableText& m_text;
    const Columns m_columns;
    // The current row's fields, viewing the table's row and the texts kept below.
    std::vector<std::string_view> m_plan;
    // The texts of a row, kept here for the row's views of them.
    std::string m_lastDay, m_lastWorkingDay, m_firstWorkingDay, m_plannedDays, m_errorText;
    std::u16string m_notes;
    std::vector<std::pair<std::u16string, std::string>> m_joined;
};

}  // namespace

PlanCounts PlanTable(LeavePlanner& planner, std::istream& in, std::ostream& out,
                     std::ostream& errors) {
    ScheduleTableReader reader(in);
    if (!reader.Open(kReadColumns)) throw TableError(reader.Problems());
    PlanWriter plan(out, reader, FindColumns(reader));
    plan.Heading(reader);

    PlanCounts counts;
    const LeaveResult* leave = nullptr;
    TableDateForm form = TableDateForm::iso;
    while (reader.Next()) {
        ++counts.rows;

        std::optional<QString> error;
        if (const auto problem = reader.RowProblem()) {
            error = schedule_text::TableProblemText(*problem);
            if (problem->kind == TableProblemKind::unclosedQuote)
                counts.lostLines += problem->count;
        } else {
            error = PlanRow(planner, reader, leave, form);
        }
        if (error) {
            ++counts.failed;
            const std::string utf8 = Utf8(*error);
            errors << "lomaris-plan: " << utf8 << "\n";
            plan.FailedRow(reader.Fields(), utf8);
        } else {
            plan.PlannedRow(reader.Fields(), *leave, form);
        }
    }
    // What was planned goes out, also when the table breaks off, with the reason the rest
    // was not.
    plan.Flush();
    if (!reader.Problems().empty()) throw TableError(reader.Problems());
    return counts;
}
