// The working-day calendar: weekday numbers that are days off and holidays recurring on the
// same day and month every year. Holidays are always days off; whether weekend weekdays
// are is chosen per call.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "leave/date_value.h"

class WorkCalendar {
public:
    bool IsDayOff(const DateValue& date, bool bWeekends) const;

    // The nearest working day strictly before (after) the date. A search always ends: a
    // date without calendar parts (outside 1 January 100 ... 31 December 9999, or not
    // valid) is never a day off, so at worst the search stops just past the range.
    DateValue PrevWorkingDay(DateValue date, bool bWeekends) const;
    DateValue NextWorkingDay(DateValue date, bool bWeekends) const;

    // Whether a weekday number (1 = Sunday ... 7 = Saturday) is a weekend day.
    bool IsWeekendDay(int dayOfWeek) const;

    void ClearWeekendDays();
    void AddWeekendDay(std::uint32_t dayOfWeek);
    void ClearHolidays();
    void AddHoliday(const DateValue& holiday);

    const std::vector<std::uint32_t>& WeekendDays() const { return m_weekendDays; }
    const std::vector<DateValue>& Holidays() const { return m_holidays; }

private:
    static constexpr std::size_t HolidayKey(int month, int day) {
        return static_cast<std::size_t>(month * 32 + day);
    }

    std::vector<std::uint32_t> m_weekendDays;
    std::vector<DateValue> m_holidays;

    // Lookups derived from the two lists, so that a test costs one calendar conversion
    // however many holidays there are: the hot path of every duration keystroke.
    std::uint8_t m_weekendMask = 0;     // bit n set: weekday n (1-7) is off
    std::bitset<13 * 32> m_holidayKeys;  // bit month*32+day set: a holiday
};
