// The recalculation of one leave as a function of values. In: the five linked values as the
// window holds them (the dates at any time of day), which of them was edited, the pin, the
// counting mode and the working-day calendar. Out: the five values and the notes as typed
// data, in the order they arise. No text is made here: the summary line and the notes are
// written from the result where they are shown, in the user's language.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "leave/date_value.h"
#include "leave/work_calendar.h"
#include "leave/year_runs.h"

// The duration's limits when a duration shapes the leave, and its value in a new window.
inline constexpr std::int32_t kMinLeaveDays = 1;
inline constexpr std::int32_t kMaxLeaveDays = 2800;
inline constexpr std::int32_t kInitialLeaveDays = 28;

// The five values of one leave. Compared as DateValue compares: a date that is not valid
// equals nothing.
struct LeaveValues {
    DateValue dateFrom;      // the first day of the leave
    DateValue dateTo;        // its last day
    std::int32_t days = 0;   // its duration in counted days
    DateValue lastWorkDay;   // the last working day before it
    DateValue firstWorkDay;  // the first working day after it

    friend bool operator==(const LeaveValues&, const LeaveValues&) = default;
};

// Which value the user changed; the numbers are those of the window's fields. `none` runs no
// mode: the dates are brought to midnight and the notes refreshed.
enum class EditedValue : std::int32_t {
    dateFrom = 0,
    dateTo = 1,
    lastWorkDay = 2,
    firstWorkDay = 3,
    days = 4,
    none = -1,
};

struct LeaveInput {
    const WorkCalendar& calendar;
    LeaveValues values;
    // The pin: a changed first or last day keeps the duration and moves the other end. When
    // it is released the duration is counted between the two dates.
    bool keepDays = true;
    // Weekend weekdays (and the production calendar's days off) count towards the duration;
    // holidays never do.
    bool includeDaysOff = false;
};

enum class LeaveNoteKind : std::uint8_t {
    lastWorkDayIsDayOff,   // the last working day was set on a day off, and corrected
    firstWorkDayIsDayOff,  // the first working day was set on a day off, and corrected
    startIsDayOff,         // the leave starts on a day off
    endIsDayOff,           // the leave ends on a day off
    holidayOnWeekendDay,   // a holiday within the leave falls on a weekend weekday
    holidayWithin,         // holidays fall within the leave, none on a weekend weekday
    // The first working day after the leave is a weekend weekday that the production calendar
    // makes a working day (a working Saturday, say).
    backOnWorkingWeekendDay,
    yearsNotCovered,  // the production calendar does not cover these years of the leave
};

struct LeaveNote {
    LeaveNoteKind kind = LeaveNoteKind::holidayWithin;
    // The day the note speaks of: the working day that was set on a day off; the first or
    // the last day of the leave; the first working day after it. Null for the holiday
    // notes (the leave itself) and the years note (LeaveResult::uncoveredYears).
    DateValue date = DateValue::Null();

    friend bool operator==(const LeaveNote&, const LeaveNote&) = default;
};

// The notes of one recalculation, in the order they arise; at most one of each kind, and
// never both working-day notes nor both holiday notes.
class LeaveNotes {
public:
    static constexpr std::size_t kCapacity = 6;

    void Add(const LeaveNote& note);
    void Clear() { m_size = 0; }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const LeaveNote& operator[](std::size_t i) const { return m_notes[i]; }
    const LeaveNote* begin() const { return m_notes.data(); }
    const LeaveNote* end() const { return m_notes.data() + m_size; }
    bool Has(LeaveNoteKind kind) const;

    friend bool operator==(const LeaveNotes& a, const LeaveNotes& b);

private:
    std::array<LeaveNote, kCapacity> m_notes{};
    std::size_t m_size = 0;
};

struct LeaveResult {
    LeaveValues values;  // the summary line speaks of the two dates and the duration
    LeaveNotes notes;
    // The years of the leave and of its two working days that the production calendar does
    // not cover, in order, for the note yearsNotCovered.
    std::vector<YearRun> uncoveredYears;

    friend bool operator==(const LeaveResult&, const LeaveResult&) = default;
};

// The recalculation. The second form reuses the result's storage: repeated, it allocates
// nothing.
LeaveResult RecalculateLeave(const LeaveInput& input, EditedValue edited);
void RecalculateLeave(const LeaveInput& input, EditedValue edited, LeaveResult& result);

// A leave from its first day and its duration with the pin pressed, as the window gives it
// when those two are entered: what a plan of many leaves asks.
LeaveResult LeaveFromFirstDay(const WorkCalendar& calendar, bool includeDaysOff,
                              const DateValue& firstDay, std::int32_t days);

// The window's field number of an edited value; numbers outside 0-4 are `none`.
EditedValue EditedValueOf(std::int32_t number);
