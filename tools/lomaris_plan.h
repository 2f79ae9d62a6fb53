// Plans a whole table of leaves with the main window's own calculation: each row's first day
// is picked and its duration typed, with the pin pressed, into what amounts to a window just
// opened on the same settings. So the window and the table always agree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/table_dates.h"
#include "leave/date_value.h"
#include "leave/system_time.h"

struct PlanOptions {
    // Where calc.cfg and the production calendar are read from; nothing is written there.
    std::filesystem::path folder;
    // Overrides of the stored switches, for this run only.
    std::optional<bool> productionCalendar;
    std::optional<bool> includeDaysOff;
};

// Nothing can be planned: the settings cannot be read, the table is not CSV text or has no
// usable header, or the input or the output fails. The text says what, for the user.
class PlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One leave as the window shows it after the duration has been typed.
struct PlannedLeave {
    DateValue lastDay;
    DateValue lastWorkingDay;
    DateValue firstWorkingDay;
    std::int32_t days = 0;  // after its limits
    // The warnings after the summary line, each ending in CR LF as in the notes box.
    std::u16string warnings;
};

class LeavePlanner {
public:
    // Reads the settings once; throws PlanError when they cannot be read.
    explicit LeavePlanner(const PlanOptions& options);
    ~LeavePlanner();
    LeavePlanner(const LeavePlanner&) = delete;
    LeavePlanner& operator=(const LeavePlanner&) = delete;

    // The leave from `firstDay` (a valid date) for the duration text `daysText`, which
    // must hold a number by the rule of the duration box. Nothing of an earlier leave
    // carries over.
    PlannedLeave Plan(const SYSTEMTIME& firstDay, std::u16string_view daysText);

    // What the window would have warned of while reading the settings and went on without
    // (an imported production calendar year that cannot be read), one UTF-8 line each.
    const std::vector<std::string>& SettingsWarnings() const { return m_warnings; }

private:
    class Calculator;
    std::unique_ptr<Calculator> m_calculator;
    std::vector<std::string> m_warnings;
};

// The warnings of a notes text joined with " | ", in UTF-8.
std::string JoinedWarnings(std::u16string_view warnings);

struct PlanCounts {
    long rows = 0;    // leaves read (blank lines not counted)
    long failed = 0;  // of them, rows that could not be planned
    // Lines after a quote left open, read into its row rather than as rows of their own.
    long lostLines = 0;
};

// Reads the table from `in` and writes the plan to `out`, row by row, in the table's form
// (its separator, and a byte-order mark where a spreadsheet wants one); columns the plan
// fills in replace the table's columns of the same names. Each row that cannot be planned
// is written with its error and reported on `errors` with its row number. Throws PlanError
// when nothing more can be done (see above); rows written by then stay written.
PlanCounts PlanTable(LeavePlanner& planner, std::istream& in, std::ostream& out,
                     std::ostream& errors);
