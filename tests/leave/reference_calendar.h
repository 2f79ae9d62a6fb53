// The working-day rule written out plainly from the lists and the date's own calendar parts,
// and the queries as one-day walks: what the working-day calendar's tables must agree with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "leave/work_calendar.h"

// Answers working-day questions straight from plain lists, without any prepared tables, so a test
// can compare the answers with those of WorkCalendar. ApplyTo hands the lists to a WorkCalendar,
// so fill them first. IsDayOff then judges one date from the same lists, asking Dated for
// production calendar entries, and the walks in Step, Count and Holidays rest on it.
struct ReferenceCalendar {
    std::vector<std::uint32_t> weekendDays;
    std::vector<std::pair<int, int>> holidays;  // month, day
    bool production = false;
    std::vector<ProductionYear> years;

    void ApplyTo(WorkCalendar& calendar) const {
        for (const std::uint32_t w : weekendDays) calendar.AddWeekendDay(w);
        // The year only carries the month and day. 2024 is a leap year, so a holiday on 29
        // February still makes a real date.
        for (const auto& [month, day] : holidays)
            calendar.AddHoliday(DateValue::FromParts(2024, month, day, 0, 0, 0));
        if (production) calendar.SetProductionCalendar(years);
    }

    // The order of the checks is the rule: a listed holiday is off whatever a dated entry says,
    // and without bWeekends the dated entries are not consulted.
    bool IsDayOff(const DateValue& date, bool bWeekends) const {
        const auto parts = date.Calendar();
        if (!parts) return false;
        for (const auto& [month, day] : holidays) {
            if (month == parts->month && day == parts->day) return true;
        }
        if (!bWeekends) return false;
        // A dated entry overrides the weekday list both ways: it can free a Monday or make a
        // listed Saturday a working day.
        if (const auto* kind = Dated(*parts)) return *kind == DatedDayKind::dayOff;
        return std::find(weekendDays.begin(), weekendDays.end(),
                         static_cast<std::uint32_t>(parts->dayOfWeek)) != weekendDays.end();
    }

    bool Covers(int year) const {
        return production && std::any_of(years.begin(), years.end(),
                                         [year](const ProductionYear& y) { return y.year == year; });
    }

    // The result points into years, so it holds only until that vector changes.
    const DatedDayKind* Dated(const CalendarDay& parts) const {
        if (!production) return nullptr;
        // The last year of a number wins, as when a user's import replaces a shipped year, and
        // within a year the last entry of a date.
        for (auto y = years.rbegin(); y != years.rend(); ++y) {
            if (y->year != parts.year) continue;
            for (auto e = y->days.rbegin(); e != y->days.rend(); ++e) {
                if (e->month == parts.month && e->day == parts.day) return &e->kind;
            }
            // The search ends at the last year with this number even when it lacks the date;
            // earlier duplicates are not merged in.
            return nullptr;
        }
        return nullptr;
    }

    // A count of 0 returns the date unchanged, even a day off. With Saturday and Sunday off, one
    // step from Friday 7 June 2024 passes the 8th and 9th and stops on the 10th.
    DateValue Step(DateValue date, std::int32_t count, bool bWeekends) const {
        const int step = count < 0 ? -1 : 1;
        for (std::int32_t i = 0; i != count; i += step) {
            do {
                date.AddDays(step);
            } while (IsDayOff(date, bWeekends));
        }
        return date;
    }

    // Both ends count, and a reversed range gives 0. The walk keeps the time of day of from, so
    // starting at 15:00 leaves out a last day given as midnight.
    std::int64_t Count(const DateValue& from, const DateValue& to, bool bWeekends) const {
        std::int64_t n = 0;
        for (DateValue d = from; d <= to; d.AddDays(1)) n += IsDayOff(d, bWeekends) ? 0 : 1;
        return n;
    }

    WorkCalendar::HolidaysFound Holidays(const DateValue& from, const DateValue& to) const {
        auto found = WorkCalendar::HolidaysFound::none;
        for (DateValue d = from; d <= to; d.AddDays(1)) {
            // Passing false limits the test to the holiday list, so dated entries never count as
            // holidays here.
            if (!IsDayOff(d, false)) continue;
            if (std::find(weekendDays.begin(), weekendDays.end(),
                          static_cast<std::uint32_t>(d.DayOfWeek())) != weekendDays.end())
                return WorkCalendar::HolidaysFound::onWeekendDay;
            // The walk goes on after this, because a later holiday on a weekend weekday outranks
            // it.
            found = WorkCalendar::HolidaysFound::onWorkingWeekday;
        }
        return found;
    }
};
