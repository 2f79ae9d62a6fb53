#include "leave/work_calendar.h"

#include <array>
#include <memory>

namespace {

// The Gregorian calendar repeats every 400 years, which are exactly 146097 days and
// 20871 weeks. A table of the month and day of every day of one such cycle turns the
// day-off test into two lookups: every keystroke in the duration box steps through up to
// eleven years of days, and a full date conversion per day would dominate it.
constexpr std::int64_t kCycleDays = 146097;

using CycleTable = std::array<std::uint16_t, kCycleDays>;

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

int WeekdayOfDayNumber(std::int64_t day) { return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1; }

}  // namespace

bool WorkCalendar::IsDayOff(const DateValue& date, bool bWeekends) const {
    const auto day = date.DayNumber();
    if (!day) return false;
    if (bWeekends && IsWeekendDay(WeekdayOfDayNumber(*day))) return true;
    const std::int64_t inCycle = (*day % kCycleDays + kCycleDays) % kCycleDays;
    return m_holidayKeys.test(MonthDayKeys()[static_cast<std::size_t>(inCycle)]);
}

DateValue WorkCalendar::PrevWorkingDay(DateValue date, bool bWeekends) const {
    do {
        date.AddDays(-1);
    } while (IsDayOff(date, bWeekends));
    return date;
}

DateValue WorkCalendar::NextWorkingDay(DateValue date, bool bWeekends) const {
    do {
        date.AddDays(+1);
    } while (IsDayOff(date, bWeekends));
    return date;
}

bool WorkCalendar::IsWeekendDay(int dayOfWeek) const {
    return dayOfWeek >= 1 && dayOfWeek <= 7 && (m_weekendMask >> dayOfWeek & 1u) != 0;
}

void WorkCalendar::ClearWeekendDays() {
    m_weekendDays.clear();
    m_weekendMask = 0;
}

void WorkCalendar::AddWeekendDay(std::uint32_t dayOfWeek) {
    m_weekendDays.push_back(dayOfWeek);
    // Numbers outside 1-7 come only from a damaged file; they match no date.
    if (dayOfWeek >= 1 && dayOfWeek <= 7) m_weekendMask |= static_cast<std::uint8_t>(1u << dayOfWeek);
}

void WorkCalendar::ClearHolidays() {
    m_holidays.clear();
    m_holidayKeys.reset();
}

void WorkCalendar::AddHoliday(const DateValue& holiday) {
    m_holidays.push_back(holiday);
    // A holiday without calendar parts (29 February moved into a common year) matches nothing.
    if (const auto parts = holiday.Calendar()) m_holidayKeys.set(HolidayKey(parts->month, parts->day));
}
