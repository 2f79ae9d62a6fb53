#include "leave/work_calendar.h"

#include <array>
#include <memory>

namespace {

// The Gregorian calendar repeats every 400 years, which are exactly 146097 days and
// 20871 weeks. A table of the month and day of every day of one such cycle turns the
// day-off test into two lookups: every keystroke in the duration box steps through up to
// eleven years of days, and a full date conversion per day would dominate it.
constexpr std::int64_t kCycleDays = 146097;

using CycleTable = std::array<std::uint16_t, static_cast<std::size_t>(kCycleDays)>;

const CycleTable& MonthDayKeys() {
    static const std::unique_ptr<const CycleTable> table = [] {
        auto keys = std::make_unique<CycleTable>();
        for (std::int64_t day = 0; day < kCycleDays; ++day) {
            const auto parts = DateValue::FromStoredCount(static_cast<double>(day)).Calendar();
            (*keys)[static_cast<std::size_t>(day)] =
                static_cast<std::uint16_t>(parts->month * 32 + parts->day);
        }
        return keys;
    }();
    return *table;
}

constexpr auto kFirstDay = static_cast<std::int64_t>(DateValue::kMinDay);
constexpr auto kLastDay = static_cast<std::int64_t>(DateValue::kMaxDay);

// 1 = Sunday ... 7 = Saturday, for a day number inside the range.
int WeekdayOfDayNumber(std::int64_t day) {
    constexpr auto kFirstWeekday = static_cast<std::uint64_t>(((kFirstDay + 6) % 7 + 7) % 7);
    return static_cast<int>((static_cast<std::uint64_t>(day - kFirstDay) + kFirstWeekday) % 7) + 1;
}

// The day number of a valid value at midnight, inside the range or beyond it (where no
// day is off); false for anything else, which is then stepped as a date.
bool WholeDayNumber(const DateValue& date, std::int64_t& day) {
    constexpr double kFarOut = 1e9;
    const double count = date.StoredCount();
    if (date.Status() != DateStatus::valid || !(count > -kFarOut && count < kFarOut)) return false;
    day = static_cast<std::int64_t>(count);
    return static_cast<double>(day) == count;
}

}  // namespace

bool WorkCalendar::IsDayOff(const DateValue& date, bool bWeekends) const {
    std::int64_t day = 0;
    return date.DayNumber(day) && IsDayOffNumber(day, bWeekends);
}

inline bool WorkCalendar::IsDayOffNumber(std::int64_t day, bool bWeekends) const {
    if (day < kFirstDay || day > kLastDay) return false;
    return (bWeekends && IsWeekendDay(WeekdayOfDayNumber(day))) || IsHolidayNumber(day);
}

inline bool WorkCalendar::IsHolidayNumber(std::int64_t day) const {
    // Counted from the first day of the range the number is never negative: one unsigned
    // remainder instead of two signed ones.
    constexpr auto kFirstInCycle =
        static_cast<std::uint64_t>((kFirstDay % kCycleDays + kCycleDays) % kCycleDays);
    const auto inCycle = (static_cast<std::uint64_t>(day - kFirstDay) + kFirstInCycle) % kCycleDays;
    return m_holidayKeys.test(MonthDayKeys()[inCycle]);
}

DateValue WorkCalendar::PrevWorkingDay(DateValue date, bool bWeekends) const {
    return StepWorkingDays(date, -1, bWeekends);
}

DateValue WorkCalendar::NextWorkingDay(DateValue date, bool bWeekends) const {
    return StepWorkingDays(date, +1, bWeekends);
}

DateValue WorkCalendar::StepWorkingDays(DateValue date, std::int32_t count, bool bWeekends) const {
    const int step = count < 0 ? -1 : +1;
    if (std::int64_t start = 0; WholeDayNumber(date, start)) {
        std::int64_t day = start;
        for (std::int32_t i = 0; i != count; i += step) {
            do {
                day += step;
            } while (IsDayOffNumber(day, bWeekends));
        }
        date.AddDays(static_cast<std::int32_t>(day - start));
        return date;
    }
    for (std::int32_t i = 0; i != count; i += step) {
        do {
            date.AddDays(step);
        } while (IsDayOff(date, bWeekends));
    }
    return date;
}

std::int32_t WorkCalendar::CountWorkingDays(const DateValue& from, const DateValue& to,
                                            bool bWeekends) const {
    std::int32_t n = 0;
    if (std::int64_t first = 0, last = 0; WholeDayNumber(from, first) && WholeDayNumber(to, last)) {
        for (std::int64_t day = first; day <= last; ++day)
            n += IsDayOffNumber(day, bWeekends) ? 0 : 1;
        return n;
    }
    if (from.Status() != DateStatus::valid || to.Status() != DateStatus::valid) return 0;
    for (DateValue d = from; d <= to; d.AddDays(1)) n += IsDayOff(d, bWeekends) ? 0 : 1;
    return n;
}

WorkCalendar::HolidaysFound WorkCalendar::HolidaysWithin(const DateValue& from,
                                                         const DateValue& to) const {
    HolidaysFound found = HolidaysFound::none;
    auto visit = [&](std::int64_t day) {
        if (day < kFirstDay || day > kLastDay || !IsHolidayNumber(day)) return false;
        if (IsWeekendDay(WeekdayOfDayNumber(day))) return true;
        found = HolidaysFound::onWorkingWeekday;
        return false;
    };
    if (std::int64_t first = 0, last = 0; WholeDayNumber(from, first) && WholeDayNumber(to, last)) {
        for (std::int64_t day = first; day <= last; ++day) {
            if (visit(day)) return HolidaysFound::onWeekendDay;
        }
        return found;
    }
    if (from.Status() != DateStatus::valid || to.Status() != DateStatus::valid)
        return HolidaysFound::none;
    for (DateValue d = from; d <= to; d.AddDays(1)) {
        if (std::int64_t day = 0; d.DayNumber(day) && visit(day))
            return HolidaysFound::onWeekendDay;
    }
    return found;
}

void WorkCalendar::ClearWeekendDays() {
    m_weekendDays.clear();
    m_weekendMask = 0;
}

void WorkCalendar::AddWeekendDay(std::uint32_t dayOfWeek) {
    m_weekendDays.push_back(dayOfWeek);
    // Numbers outside 1-7 come only from a damaged file; they match no date.
    if (dayOfWeek >= 1 && dayOfWeek <= 7)
        m_weekendMask |= static_cast<std::uint8_t>(1u << dayOfWeek);
}

void WorkCalendar::ClearHolidays() {
    m_holidays.clear();
    m_holidayKeys.reset();
}

void WorkCalendar::AddHoliday(const DateValue& holiday) {
    m_holidays.push_back(holiday);
    // A holiday without calendar parts (29 February moved into a common year) matches nothing.
    if (const auto parts = holiday.Calendar())
        m_holidayKeys.set(HolidayKey(parts->month, parts->day));
}
