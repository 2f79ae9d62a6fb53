#include "leave/day_kinds.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

std::optional<std::int64_t> DayNumberOf(const DateValue& date) {
    std::int64_t day = 0;
    if (!date.DayNumber(day)) return std::nullopt;
    return day;
}

// The day a date lies in, also beyond the calendar's range: a leave that runs past
// 31 December 9999 still has its days up to there. Nothing for a date that is not valid.
std::optional<double> WholeDayOf(const DateValue& date) {
    if (const auto day = DayNumberOf(date)) return static_cast<double>(*day);
    if (date.Status() != DateStatus::valid) return std::nullopt;
    return std::floor(DateValue::LinearCount(date.StoredCount()));
}

}  // namespace

DayKinds DayKindsOf(const WorkCalendar& calendar, bool includeDaysOff, const LeaveValues& leave,
                    const DateValue& date) {
    DayKinds kinds;
    const auto day = DayNumberOf(date);
    if (!day) return kinds;

    const auto from = WholeDayOf(leave.dateFrom);
    const auto to = WholeDayOf(leave.dateTo);
    const auto at = static_cast<double>(*day);
    kinds.inLeave = from && to && *from <= at && at <= *to;
    // Counted as the calculation counts: days off count only when the settings say so,
    // holidays never.
    kinds.counted = kinds.inLeave && !calendar.IsDayOff(date, !includeDaysOff);

    // Holidays are off whatever the weekend weekdays are.
    kinds.holiday = calendar.IsDayOff(date, false);
    const bool weekendWeekday = calendar.IsWeekendDay(date.DayOfWeek());
    const std::optional<DatedDayKind> dated = calendar.DatedKind(date);
    kinds.workingWeekend = weekendWeekday && dated && *dated != DatedDayKind::dayOff;
    kinds.weekend = weekendWeekday && !kinds.workingWeekend;
    kinds.movedDayOff = !weekendWeekday && !kinds.holiday && dated && *dated == DatedDayKind::dayOff;

    kinds.lastWorkDay = DayNumberOf(leave.lastWorkDay) == day;
    kinds.firstWorkDay = DayNumberOf(leave.firstWorkDay) == day;
    return kinds;
}
