// What the calendar view shows of one calculated leave: a copy of the calculation's results
// (the four dates, whether days off count, the working-day calendar and the notes), and
// what each day is in it. Nothing here works out a date: every answer is one of the
// calendar's own.
#pragma once

#include <QDate>
#include <QString>
#include <bitset>
#include <optional>
#include <string>

#include "leave/date_value.h"
#include "leave/work_calendar.h"

class LeaveCalculator;

struct ShownLeave {
    DateValue from;
    DateValue to;
    DateValue lastWorkDay;
    DateValue firstWorkDay;
    bool daysOffCounted = false;  // m_bIncludeDaysOff: weekend days count in the duration
    WorkCalendar calendar;
    std::u16string notes;
    // Every holiday the settings list, a day off or not (bit month * 32 + day): one switched
    // off there is still a holiday when the production calendar makes its date a day off.
    std::bitset<13 * 32> listedHolidays;

    static ShownLeave Of(const LeaveCalculator& leave);

    void ListHoliday(int month, int day);
    bool IsListedHoliday(QDate day) const;

    // The first and the last month shown, as their first days: from the month of the last
    // working day before the leave to the month of the first working day after it. A date
    // without calendar parts gives way to the nearest one that has them; nothing when no
    // date has any.
    std::optional<QDate> FirstMonth() const;
    std::optional<QDate> LastMonth() const;
};

// The marks of one day. Several may hold at once: a holiday on a Sunday inside the leave.
struct DayMarks {
    bool inLeave = false;
    bool counted = false;         // a day of the leave that counts in its duration
    bool weekend = false;         // a weekend weekday that stays a day off
    bool holiday = false;
    bool movedDayOff = false;     // the production calendar's day off on a working weekday
    bool workingWeekend = false;  // a weekend weekday the production calendar makes working
    bool lastWorkDay = false;     // the last working day before the leave
    bool firstWorkDay = false;    // the first working day after it

    bool IsDayOff() const { return weekend || holiday || movedDayOff; }
};

DayMarks MarksOf(const ShownLeave& leave, QDate day);

// The day as a screen reader says it: "13 июня 2025, перенесённый выходной".
QString AccessibleDayName(const ShownLeave& leave, QDate day);

// A date as this program's own texts write it (the copy of a leave): the short date, or,
// for one beyond 1 January 100 ... 31 December 9999, kDateOutsideCalendarText.
QString ShownDateText(const DateValue& date);
inline constexpr char16_t kDateOutsideCalendarText[] = u"за пределами календаря";

// The program's date type and Qt's, for whole days.
DateValue ToDateValue(QDate day);
std::optional<QDate> ToQDate(const DateValue& date);
