// The working-day calendar: weekday numbers that are days off and holidays recurring on the
// same day and month every year. Holidays are always days off; whether weekend weekdays
// are is chosen per call.
//
// The official production calendar can be laid over it: in the years it covers, a dated
// day off is off like a weekend day (so it counts in a leave only when weekend days do),
// and a weekend weekday that it names a working day is one. Holidays stay holidays.
//
// Every query answers in a time that does not grow with the leave: the pattern of days off
// repeats every 400 years (146097 days, exactly 20871 weeks), so bit vectors with rank and
// select over one such cycle, built once per calendar, answer for the whole range, and the
// production calendar's few dated days are corrections to them. Dates far out or between
// midnights are taken to the range by day_steps. Not for use from several threads at once.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "leave/date_value.h"
#include "leave/production_calendar.h"

class WorkCalendar {
public:
    bool IsDayOff(const DateValue& date, bool bWeekends) const;

    // The nearest working day strictly before (after) the date. A search always ends: a
    // date without calendar parts (outside 1 January 100 ... 31 December 9999, or not
    // valid) is never a day off, so at worst the search stops just past the range.
    DateValue PrevWorkingDay(DateValue date, bool bWeekends) const;
    DateValue NextWorkingDay(DateValue date, bool bWeekends) const;

    // NextWorkingDay applied `count` times (PrevWorkingDay for a negative count), for any
    // count and any date: the result is the one those one-day steps give.
    DateValue StepWorkingDays(DateValue date, std::int32_t count, bool bWeekends) const;

    // How many days from `from` to `to`, both included, are not days off: the days a walk
    // of one-day steps from `from` visits while it is on or before `to`. 0 when `from` is not
    // on or before `to` (or either is not valid); at most INT32_MAX. Far beyond the range a
    // double cannot hold every day, and from 2^53 days on such a walk stops moving and would
    // never end; then only the days of the range between the two dates are counted.
    std::int32_t CountWorkingDays(const DateValue& from, const DateValue& to, bool bWeekends) const;

    enum class HolidaysFound { none, onWorkingWeekday, onWeekendDay };
    // Whether holidays fall from `from` to `to` (the days that walk visits, or, where it would
    // never end, the days of the range between the two dates); onWeekendDay as soon as one of
    // them falls on a weekend weekday, whichever holidays come before it.
    HolidaysFound HolidaysWithin(const DateValue& from, const DateValue& to) const;

    // Whether a weekday number (1 = Sunday ... 7 = Saturday) is a weekend day.
    bool IsWeekendDay(int dayOfWeek) const {
        return dayOfWeek >= 1 && dayOfWeek <= 7 && (m_weekendMask >> dayOfWeek & 1u) != 0;
    }

    // The production calendar's years; from then on it takes part in every query. Entries
    // naming a day their year lacks are ignored. A later year replaces an earlier one of
    // the same number, and a later entry an earlier one of the same date.
    void SetProductionCalendar(const std::vector<ProductionYear>& years);
    // Back to the weekend weekdays and the holidays alone.
    void ClearProductionCalendar();
    bool UsesProductionCalendar() const { return m_usesProductionCalendar; }
    // Whether the production calendar is in use and covers the year, or every day from one
    // date to another (false when either has no calendar parts).
    bool CoversYear(int year) const;
    bool CoversAllOf(const DateValue& from, const DateValue& to) const;
    // The production calendar's entry for the date's day, if it is in use and has one.
    std::optional<DatedDayKind> DatedKind(const DateValue& date) const;

    void ClearWeekendDays();
    void AddWeekendDay(std::uint32_t dayOfWeek);
    void ClearHolidays();
    void AddHoliday(const DateValue& holiday);

    const std::vector<std::uint32_t>& WeekendDays() const { return m_weekendDays; }
    const std::vector<DateValue>& Holidays() const { return m_holidays; }

    // Builds the tables the queries use now rather than at the first query after a change.
    void PrepareTables() const { Tables(); }

private:
    class DayTables;
    struct Span;

    const DayTables& Tables() const { return m_tables ? *m_tables : BuildTables(); }
    const DayTables& BuildTables() const;  // see DayTables' constructor
    void Changed() { m_tables.reset(); }

    // The day-off test on a day number inside the range.
    bool IsDayOffNumber(std::int64_t day, bool bWeekends) const;
    // The covered year's entry of a day number, if it has one.
    std::optional<DatedDayKind> DatedKindNumber(std::int64_t day) const;

    std::vector<std::uint32_t> m_weekendDays;
    std::vector<DateValue> m_holidays;

    // The two lists as sets: a test costs the same however many holidays there are.
    std::uint8_t m_weekendMask = 0;      // bit n set: weekday n (1-7) is off
    std::bitset<13 * 32> m_holidayKeys;  // bit month*32+day set: a holiday

    // The covered years in order, each with its entries by day of the year (0: none).
    struct CoveredYear {
        int year;
        std::int64_t firstDay;  // day number of 1 January
        std::vector<std::uint8_t> kinds;
    };
    bool m_usesProductionCalendar = false;
    std::vector<CoveredYear> m_coveredYears;
    // Consecutive covered years joined: [first, end) as day numbers, in order.
    struct CoveredRun {
        std::int64_t first, end;
    };
    std::vector<CoveredRun> m_coveredRuns;

    // Built from all of the above at the first query after a change; shared by copies.
    mutable std::shared_ptr<const DayTables> m_tables;
};
