// How many days of annual paid leave a person has: their working years, counted from the hire
// date, the days each earns, the days the leaves taken use, and what is paid out on leaving.
// In: the hire date, the annual days, the periods that do not count towards the leave service
// and the leaves taken, as values. Out: values and typed notes; the texts are made where they
// are shown.
//
// Working years run from the hire date (Labour Code, article 122): the first to the day
// before its anniversary, each next one from the day after the last. Days that do not count
// towards the leave service (article 121) move the end of their working year, and so of every
// later one, by as many days: absence without a good reason, a child-care leave, and unpaid
// leave beyond kUnpaidDaysCounted calendar days within one working year. A working year ends
// on the day its counted days reach the calendar days of a year from its first day.
//
// "On a date" always includes that day: the service of the day itself counts, and a leave
// that starts on it has used its days.
//
// Months are counted from a working year's first day: a month from the 15th ends on the 14th
// of the next month. Where the next month has no such day (a month from 31 January), its
// count ends on the last day of that shorter month.
//
// Within an unfinished working year the days earned are annual days × months of service ÷ 12
// (Rules on regular and additional leaves, p. 35): whole months, moved on by the days that do
// not count, a remainder of kHalfMonthDays or more counting as a month and a shorter one
// dropped. Days are held exactly, in twelfths of a day, so that no sum drifts; they are
// rounded only where they are shown.
//
// Days used are charged to the oldest working year that has days left of its annual days; a
// leave beyond them all is charged to the working year it starts in, whose balance goes
// below zero (days taken ahead). A leave counts whole from its first day on.
//
// Every query walks the working years and the periods once: no time grows with the days
// between the dates, only with the number of years and events.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "leave/date_value.h"
#include "leave/work_calendar.h"

// Unpaid leave counts towards the leave service up to this many calendar days within one
// working year (article 121).
inline constexpr std::int32_t kUnpaidDaysCounted = 14;
// A remainder of this many days or more counts as a whole month of service; a shorter one is
// dropped (Rules, p. 35: half a month or more).
inline constexpr std::int32_t kHalfMonthDays = 15;
// From this many months of service in the last working year, leaving pays out its full
// annual days (Rules, p. 28).
inline constexpr std::int32_t kFullYearFromMonths = 11;
// The first leave may be taken once this many months of continuous work are done (art. 122).
inline constexpr std::int32_t kFirstLeaveAfterMonths = 6;

// Days of leave, exactly: a day earned is annual days × months ÷ 12, so twelfths of a day
// hold every figure without rounding.
struct LeaveDays {
    std::int64_t twelfths = 0;

    static constexpr LeaveDays Whole(std::int64_t days) { return {days * 12}; }

    // In hundredths of a day, rounded half up (a tie goes towards the larger number).
    std::int64_t RoundedHundredths() const;

    friend LeaveDays operator+(LeaveDays a, LeaveDays b) { return {a.twelfths + b.twelfths}; }
    friend LeaveDays operator-(LeaveDays a, LeaveDays b) { return {a.twelfths - b.twelfths}; }
    LeaveDays& operator+=(LeaveDays b) {
        twelfths += b.twelfths;
        return *this;
    }
    friend auto operator<=>(const LeaveDays&, const LeaveDays&) = default;
};

// What a period that does not count towards the leave service is.
enum class UncountedKind : std::uint8_t {
    unpaid,     // unpaid leave: only the days beyond kUnpaidDaysCounted in a working year
    childCare,  // child-care leave until the child is three (article 256): every day
    absence,    // absence without a good reason, a suspension (article 76): every day
};

struct UncountedPeriod {
    UncountedKind kind = UncountedKind::absence;
    DateValue firstDay;  // both days included, valid dates
    DateValue lastDay;

    friend bool operator==(const UncountedPeriod&, const UncountedPeriod&) = default;
};

// An annual paid leave taken, as the leave calculation works it out: its days are those it
// counts (a public holiday inside is not one of them).
struct TakenLeave {
    DateValue firstDay;
    DateValue lastDay;
    std::int32_t days = 0;

    friend bool operator==(const TakenLeave&, const TakenLeave&) = default;
};

// A leave from its first day and duration, as the window gives it with the pin pressed. Its
// days used are its calendar days less the public holidays inside, as the law counts an
// annual leave, also where the settings count its length in working days.
TakenLeave LeaveTaken(const WorkCalendar& calendar, bool includeDaysOff, const DateValue& firstDay,
                      std::int32_t days);
// A leave from its first to its last day: its calendar days less the public holidays.
TakenLeave LeaveTakenBetween(const WorkCalendar& calendar, bool includeDaysOff,
                             const DateValue& firstDay, const DateValue& lastDay);

// One person's history. Periods and leaves in any order; periods may overlap (a day is
// counted once, and not at all when an absence or a child-care leave covers it).
struct LeaveHistory {
    DateValue hireDate;  // a valid date
    std::int32_t annualDays = 28;
    std::vector<UncountedPeriod> uncounted;
    std::vector<TakenLeave> leaves;
};

// One working year as seen on a date.
struct WorkingYear {
    DateValue firstDay;
    // Its last day as far as the periods given reach; a later period that does not count
    // would move it.
    DateValue lastDay;
    std::int32_t notCountedDays = 0;  // of its days, from the first to the last
    // Months of service on the date: kMonthsInYear for a year that is over.
    std::int32_t serviceMonths = 0;
    LeaveDays earned;
    LeaveDays used;

    LeaveDays Balance() const { return earned - used; }

    friend bool operator==(const WorkingYear&, const WorkingYear&) = default;
};

inline constexpr std::int32_t kMonthsInYear = 12;

enum class BalanceNoteKind : std::uint8_t {
    // The leave starts before the first day a first leave may (`date`).
    leaveBeforeSixMonths,
};

struct BalanceNote {
    BalanceNoteKind kind = BalanceNoteKind::leaveBeforeSixMonths;
    std::size_t leave = 0;  // into LeaveHistory::leaves
    DateValue date;

    friend bool operator==(const BalanceNote&, const BalanceNote&) = default;
};

// The balance on a date, everything from the hire date to it.
struct BalanceOnDate {
    // The working years up to the one the date lies in; none before the hire date.
    std::vector<WorkingYear> years;
    LeaveDays earned;
    LeaveDays used;

    LeaveDays Balance() const { return earned - used; }
    // The working year the date lies in, if any.
    const WorkingYear* Current() const { return years.empty() ? nullptr : &years.back(); }
};

// Which rule gave the days paid out on leaving (article 127).
enum class PayoutRule : std::uint8_t {
    // Annual days × months of service ÷ 12 in the last working year (Rules, p. 35); a year
    // over gives them all.
    monthsOfService,
    // kFullYearFromMonths months of service or more in the last working year, short of a
    // whole year: its full annual days (Rules, p. 28).
    fullYearFromElevenMonths,
};

struct Payout {
    // The balance on the last working day under the rule: below zero for days taken ahead.
    LeaveDays days;
    PayoutRule rule = PayoutRule::monthsOfService;
    BalanceOnDate balance;  // as the rule gives it
};

class LeaveBalance {
public:
    explicit LeaveBalance(const LeaveHistory& history);

    // The balance on the date (included).
    BalanceOnDate On(const DateValue& date) const;
    // What is paid out when the date is the last working day.
    Payout OnLeaving(const DateValue& lastWorkingDay) const;

    // The first day a leave may start: after kFirstLeaveAfterMonths months of service.
    DateValue FirstLeaveFrom() const;
    // The leaves that start before it, in the order given.
    const std::vector<BalanceNote>& Notes() const { return m_notes; }

private:
    // A run of days that do not count, or of unpaid days that count only in part.
    struct Segment {
        std::int64_t first, last;
        bool unpaid;
    };
    struct Leave {
        std::int64_t first;
        std::int32_t days;
    };

    BalanceOnDate Walk(std::int64_t date) const;

    std::int64_t m_hire = 0;
    std::int32_t m_annualDays = 0;
    std::vector<Segment> m_segments;  // in order, not overlapping
    std::vector<Leave> m_leaves;      // by first day
    std::int64_t m_firstLeaveFrom = 0;
    std::vector<BalanceNote> m_notes;
};
