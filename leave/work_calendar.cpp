#include "leave/work_calendar.h"

bool WorkCalendar::IsDayOff(const DateValue& date, bool bWeekends) const {
    const auto parts = date.Calendar();
    if (!parts) return false;
    if (bWeekends && IsWeekendDay(parts->dayOfWeek)) return true;
    return m_holidayKeys.test(HolidayKey(parts->month, parts->day));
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
