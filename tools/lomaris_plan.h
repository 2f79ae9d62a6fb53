// Plans a whole table of leaves with the main window's own calculation: each row is the leave
// the window gives when its first day is picked and its duration typed with the pin pressed,
// on the same settings. So the window and the table always agree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/table_dates.h"
#include "leave/date_value.h"
#include "leave/leave_calculation.h"
#include "leave/work_calendar.h"

struct PlanOptions {
    // Where calc.cfg and the production calendar are read from; nothing is written there.
    std::filesystem::path folder;
    // Overrides of the stored switches, for this run only.
    std::optional<bool> productionCalendar;
    std::optional<bool> includeDaysOff;
};

// Nothing can be planned: the settings cannot be read, the table is not CSV text or has no
// usable header, or the input or the output fails. The text says what, for the user, a line
// for each problem.
class PlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LeavePlanner {
public:
    // Reads the settings once; throws PlanError when they cannot be read.
    explicit LeavePlanner(const PlanOptions& options);
    ~LeavePlanner();
    LeavePlanner(const LeavePlanner&) = delete;
    LeavePlanner& operator=(const LeavePlanner&) = delete;

    // The leave from `firstDay` (a valid date at midnight) for the duration text
    // `daysText`, which must hold a number by the rule of the duration box: the five values
    // (the duration after its limits) and the notes. The result is the planner's, until the
    // next call.
    const LeaveResult& Plan(const DateValue& firstDay, std::u16string_view daysText);

    // What the window would have warned of while reading the settings and went on without
    // (an imported production calendar year that cannot be read), one UTF-8 line each.
    const std::vector<std::string>& SettingsWarnings() const { return m_warnings; }

    // The calendar and counting mode the leaves are planned with.
    const WorkCalendar& Calendar() const { return m_calendar; }
    bool IncludesDaysOff() const { return m_includeDaysOff; }

private:
    WorkCalendar m_calendar;
    bool m_includeDaysOff = false;
    LeaveResult m_leave;
    std::vector<std::string> m_warnings;
};

// A date of a plan in UTF-8, in the form given (the form of the table's first day); a date
// without calendar parts, before 1 January 100 or after 31 December 9999, in the words the
// window's copy of a leave and its best dates use: "за пределами календаря".
std::string PlanDateText(const DateValue& date, TableDateForm form);

// The notes of a leave as the notes box words them, joined with " | ", into `text`.
void JoinNotes(const LeaveResult& leave, std::u16string& text);

struct PlanCounts {
    long rows = 0;    // leaves read (blank lines not counted)
    long failed = 0;  // of them, rows that could not be planned
    // Lines after a quote left open, read into its row rather than as rows of their own.
    long lostLines = 0;
};

// Reads the table from `in` with the schedule's reader (the same forms, the columns first_day
// and days by their English or Russian headings) and writes the plan to `out`, row by row,
// in the table's form (its separator, its code page, and a byte-order mark where a
// spreadsheet wants one), each row's dates in the form of its first day; columns the plan
// fills in replace the table's columns of the same names. Each row that cannot be planned
// is written with its error, in the words of the schedule's, and reported on `errors`.
// Throws PlanError when nothing more can be done (see above); rows written by then stay
// written.
PlanCounts PlanTable(LeavePlanner& planner, std::istream& in, std::ostream& out,
                     std::ostream& errors);
