// A department's leave schedule for one year: every part of every person's leave worked out
// with the window's own calculation, and checked against the Labour Code and against how
// many people a department can spare. In: the rows of a table as values (reading the table
// is a file format's job) and the problems met reading it. Out: the schedule as values and
// the findings as typed data; texts are made from them where they are shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "leave/date_value.h"
#include "leave/day_kinds.h"
#include "leave/work_calendar.h"

// The basic annual leave (Labour Code, article 115): a person's entitlement when the table
// gives none.
inline constexpr std::int32_t kDefaultEntitledDays = 28;
// One part of a split leave must be at least this long in calendar days (article 125),
// once a person is entitled to that many.
inline constexpr std::int32_t kLongestPartAtLeast = 14;

// ---------------------------------------------------------------------------------------
// The input: a table read.

// The table's columns, in the order of the form.
enum class ScheduleColumn : std::uint8_t {
    department,  // the structural unit
    position,
    person,  // the full name
    personnelNumber,
    firstDay,
    days,
    entitledDays,  // optional; kDefaultEntitledDays without it
    // Optional: with a hire date the year's entitlement is worked out from the working
    // years, the annual days (entitledDays where this is missing) and the days left on 1
    // January, instead of taken as typed.
    hireDate,
    annualDays,
    balanceDays,  // days left from earlier years on 1 January, to two decimals
    none,         // a problem of the whole row or table, not of one column
};
inline constexpr std::size_t kScheduleColumnCount = 10;

// One readable row of the table: one part of a person's leave. Texts are UTF-8 as the table
// had them, spaces around them taken off.
struct ScheduleRow {
    long row = 0;  // the table's row number as a spreadsheet shows it (the header is row 1)
    std::string department;
    std::string position;
    std::string person;
    std::string personnelNumber;
    DateValue firstDay;     // a valid date at midnight
    std::int32_t days = 0;  // counted as the settings count, kMinLeaveDays ... kMaxLeaveDays
    std::optional<std::int32_t> entitledDays;
    DateValue hireDate = DateValue::Null();  // null where the table gives none
    std::optional<std::int32_t> annualDays;
    std::optional<std::int64_t> balanceHundredths;  // may be below zero: days taken ahead
};

// What is wrong with a row, or with the whole table (then nothing could be read).
enum class TableProblemKind : std::uint8_t {
    // The whole table; nothing read.
    notText,          // it holds NUL bytes (UTF-16, a spreadsheet's own format)
    cannotRead,       // the system could not read it (`readFailure`)
    empty,            // no header row
    missingColumn,    // the header lacks `column`
    duplicateColumn,  // the header names `column` twice
    // One row, which is left out; the other rows go on.
    fieldCount,     // `count` fields where the header has `limit`
    unclosedQuote,  // a quote opened on this row never closes: `count` lines after it lost
    brokenQuote,    // text follows a closing quote
    rowTooLong,     // longer than the reader keeps
    emptyField,     // `column` is empty and must not be
    notADate,       // `column` holds `text`, neither YYYY-MM-DD nor DD.MM.YYYY
    noSuchDay,      // `column` holds `text` in one of those forms, of a day that does not exist
    notANumber,     // `column` holds `text`, not a whole number (or, for balanceDays, a
                    // number with at most two decimals)
    outOfRange,     // `column` holds a number outside `count` ... `limit`
    fieldTooLong,   // `column` holds more than `limit` characters
    tooManyRows,    // rows from this one on were not read: more than `limit` rows
    // The row's leave, from its first day for its days, ends after 31 December 9999, where
    // the calendar ends: it has no last day to plan.
    endsBeyondCalendar,
};

// Why a table file could not be read (TableProblemKind::cannotRead).
enum class TableReadFailure : std::uint8_t {
    missing,     // no such file
    folder,      // a folder has the name
    notRegular,  // a pipe, a device or a socket has the name
    denied,      // the user may not read it
    failed,      // anything else the system reported (`systemError`)
};

struct TableProblem {
    TableProblemKind kind = TableProblemKind::notText;
    long row = 0;  // as ScheduleRow::row; 0 for the table as a whole
    ScheduleColumn column = ScheduleColumn::none;
    std::string text;  // the field as read (UTF-8), cut short where long
    std::int64_t count = 0;
    std::int64_t limit = 0;
    TableReadFailure readFailure = TableReadFailure::failed;  // for cannotRead
    int systemError = 0;                                      // errno, for cannotRead

    friend bool operator==(const TableProblem&, const TableProblem&) = default;
};

// A table as read: its readable rows in order and its problems in order. A problem of the
// whole table comes with no rows.
struct ScheduleTable {
    std::vector<ScheduleRow> rows;
    std::vector<TableProblem> problems;
};

struct ScheduleOptions {
    // The year of the schedule; without it, the year in which most parts start (the earliest
    // of those that tie).
    std::optional<int> year;
    // How many people of one department may be away on one working day; without it the
    // schedule reports each department's busiest days instead.
    std::optional<std::int32_t> maxAway;
};

// ---------------------------------------------------------------------------------------
// The output: the schedule.

inline constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

// Days of the schedule's year as indexes [from, to); empty where a part misses the year.
struct DaySpan {
    std::size_t from = 0;
    std::size_t to = 0;

    bool empty() const { return from >= to; }
    bool Has(std::size_t day) const { return from <= day && day < to; }
    friend bool operator==(const DaySpan&, const DaySpan&) = default;
};

// One part of a leave as the window works it out from its first day and duration.
struct SchedulePart {
    std::size_t person = kNoIndex;  // into Schedule::people
    long row = 0;                   // the table's row
    std::int32_t days = 0;          // counted days, as the table gives them
    // The part's days that are not public holidays: the Labour Code's calendar days, which
    // are `days` when days off are counted. The form, the entitlement and the findings
    // count these.
    std::int32_t calendarDays = 0;
    DateValue firstDay;
    DateValue lastDay;       // never beyond the calendar: such a row is not planned
    DateValue lastWorkDay;   // the last working day before the part
    DateValue firstWorkDay;  // the first working day after it; null beyond the calendar
    DaySpan inYear;          // the part's days within the schedule's year
    std::int32_t calendarDaysInYear = 0;  // of those, the ones that are not public holidays
};

struct SchedulePerson {
    std::size_t department = kNoIndex;  // into Schedule::departments
    std::string position;               // as on the person's first row
    std::string name;
    std::string personnelNumber;
    std::int32_t entitledDays = kDefaultEntitledDays;  // from the first row that gives it
    // With a hire date, the entitlement above is worked out: the days earned within the
    // year (Labour Code, article 121; Rules, p. 35) and those left on 1 January, rounded up
    // to whole days in the person's favour.
    DateValue hireDate = DateValue::Null();
    std::optional<std::int32_t> annualDays;
    std::int64_t balanceHundredths = 0;
    std::int64_t entitledHundredths = 0;               // the worked-out entitlement before rounding
    std::vector<std::size_t> parts;                    // into Schedule::parts, by first day
    std::int32_t plannedDays = 0;                      // the parts' calendar days added up
    // The parts' calendar days that fall within the schedule's year (a day two parts
    // cover counts once).
    std::int32_t daysInYear = 0;
};

struct ScheduleDepartment {
    std::string name;
    std::vector<std::size_t> people;  // into Schedule::people, in the order of the table
    // How many of its people are away on each day of the year (a person with parts that
    // overlap counts once), Schedule::days long.
    std::vector<std::int32_t> away;
    // The same for working days only (days off are 0): the days the limit applies to.
    std::int32_t busiest = 0;  // the most away on one working day
};

struct DayRun {
    DateValue first;
    DateValue last;

    friend bool operator==(const DayRun&, const DayRun&) = default;
};

// What the schedule finds, one type per kind. Indexes point into the Schedule.
namespace finding {

// A row left out, or the table unreadable.
struct UnreadableRow {
    TableProblem problem;
};
// The person's parts add up to other than their entitlement, in calendar days.
struct PlannedNotEntitled {
    std::size_t person = kNoIndex;
    std::int32_t planned = 0;
    std::int32_t entitled = 0;
};
// No part reaches kLongestPartAtLeast calendar days.
struct NoLongPart {
    std::size_t person = kNoIndex;
    std::int32_t longest = 0;  // the longest part's calendar days
};
// The part begins on or before the last day of an earlier one.
struct PartsOverlap {
    std::size_t part = kNoIndex;
    std::size_t earlier = kNoIndex;
    DayRun shared;  // the days both cover
};
// The part begins with no working day after an earlier one: they make one leave.
struct PartsTouch {
    std::size_t part = kNoIndex;
    std::size_t earlier = kNoIndex;
};
struct StartsOutsideYear {
    std::size_t part = kNoIndex;
};
struct RunsPastYearEnd {
    std::size_t part = kNoIndex;
};
struct StartsOnDayOff {
    std::size_t part = kNoIndex;
    DateValue nextWorkingDay;
};
// Two or more people in one department under one personnel number: each is planned on
// their own, and the rows are named.
struct SharedPersonnelNumber {
    std::vector<std::size_t> people;  // in the order of the table
};
// Rows of one person disagree on their position or entitlement: the first row's holds.
struct RowsDisagree {
    enum class Field : std::uint8_t { position, entitledDays, hireDate, annualDays, balanceDays };
    std::size_t person = kNoIndex;
    Field field = Field::position;
    std::vector<long> rows;  // the person's rows that differ from the first one
};
// The part starts before the person's first six months of work are over (Labour Code,
// article 122): the first leave is due from `firstLeaveFrom`.
struct BeforeSixMonths {
    std::size_t part = kNoIndex;
    DateValue firstLeaveFrom;
};
// The part asks for more days than the person will have on its first day: those left on
// 1 January and earned since, less the earlier parts of the year.
struct MoreThanEarned {
    std::size_t part = kNoIndex;
    std::int64_t availableHundredths = 0;
};
// Working days on which more of the department are away than the limit allows.
struct TooManyAway {
    std::size_t department = kNoIndex;
    DayRun run;  // days off inside it do not break it
    std::int32_t most = 0;
    std::int32_t limit = 0;
    std::vector<std::size_t> people;  // those away on any of its working days
};
// Without a limit: the working days on which most of the department are away.
struct BusiestDays {
    std::size_t department = kNoIndex;
    std::int32_t most = 0;
    std::vector<DayRun> runs;
    std::vector<std::size_t> people;  // those away on any of their working days
};
// The table names nobody: it has a heading and no rows.
struct NobodyInTable {};
// The production calendar does not cover the schedule's year: only weekends and the
// settings' holidays are known.
struct YearNotCovered {
    int year = 0;
};

}  // namespace finding

using ScheduleFinding =
    std::variant<finding::UnreadableRow, finding::PlannedNotEntitled, finding::NoLongPart,
                 finding::PartsOverlap, finding::PartsTouch, finding::StartsOutsideYear,
                 finding::RunsPastYearEnd, finding::StartsOnDayOff, finding::BeforeSixMonths,
                 finding::MoreThanEarned, finding::SharedPersonnelNumber, finding::RowsDisagree,
                 finding::TooManyAway, finding::BusiestDays, finding::NobodyInTable,
                 finding::YearNotCovered>;

// Who and what a finding is about, as indexes into the schedule (kNoIndex where it names
// none): a part's finding names its person and department too.
struct FindingSubject {
    std::size_t department = kNoIndex;
    std::size_t person = kNoIndex;
    std::size_t part = kNoIndex;
    std::size_t otherPart = kNoIndex;
};

struct Schedule {
    int year = 0;
    DateValue firstDay;         // 1 January of the year
    std::int32_t dayCount = 0;  // 365 or 366
    bool includeDaysOff = false;
    std::optional<std::int32_t> maxAway;

    // In the order the table first names them; a person's parts by first day. A person is
    // told by their personnel number, or by their name where it is empty, within a
    // department.
    std::vector<ScheduleDepartment> departments;
    std::vector<SchedulePerson> people;  // grouped by department
    std::vector<SchedulePart> parts;     // grouped by department and person

    // What each day of the year is, leave aside: weekends, holidays, moved days.
    std::vector<DayKinds> days;

    // The table's problems first, then each person's findings in the schedule's order,
    // then each department's.
    std::vector<ScheduleFinding> findings;

    // The day of the year (0 ...) a date is, or nothing outside the year.
    std::optional<std::size_t> DayIndex(const DateValue& date) const;
    // The date of a day of the year.
    DateValue DayAt(std::size_t index) const;
    // Whether more of the department's people than the limit are away on that working day.
    bool IsOverLimit(std::size_t department, std::size_t day) const;
    // Whether a day of a leave counts towards its calendar days: every day but a public
    // holiday, whatever the settings count (Labour Code, article 120).
    bool IsCalendarDay(std::size_t day) const { return !days[day].holiday; }
    // The part of the person that covers the day, or kNoIndex.
    std::size_t PartOnDay(std::size_t person, std::size_t day) const;

    FindingSubject SubjectOf(const ScheduleFinding& finding) const;
    // The days a finding speaks of as one run: a part's own days, a department's days over
    // its limit or its one busiest run; nothing where it names several runs or no days.
    std::optional<DayRun> DaysOf(const ScheduleFinding& finding) const;
    // The table's row a finding points at: the problem's, the part's, or the person's
    // first; 0 for none.
    long RowOf(const ScheduleFinding& finding) const;
    // Whether a finding asks for a change (all do but the busiest days and the note that
    // the calendar does not cover the year).
    static bool NeedsALook(const ScheduleFinding& finding);
};

// The schedule of the table's rows, worked out with the calendar and counting mode of the
// settings.
Schedule PlanSchedule(const WorkCalendar& calendar, bool includeDaysOff, const ScheduleTable& table,
                      const ScheduleOptions& options);
