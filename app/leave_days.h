// What the calendar view, the export and the copy show of one calculated leave: the
// calculation's result (the five values and the typed notes) with the working-day calendar
// and the counting mode it was calculated with, and what each day is in it. Nothing here
// works out a date: every answer is the calculation's or the calendar's own.
#pragma once

#include <QDate>
#include <QString>
#include <bitset>
#include <optional>

#include "leave/date_value.h"
#include "leave/day_kinds.h"
#include "leave/leave_calculation.h"
#include "leave/work_calendar.h"
#include "texts/leave_notes_text.h"

class LeaveCalculator;

struct ShownLeave {
    LeaveResult result;
    WorkCalendar calendar;
    bool includeDaysOff = false;  // weekend days count in the duration
    // Every holiday the settings list, a day off or not (bit month * 32 + day): one switched
    // off there is still a holiday when the production calendar makes its date a day off.
    std::bitset<13 * 32> listedHolidays;

    // The last result of the window's calculation, with its calendar and counting mode.
    static ShownLeave Of(const LeaveCalculator& leave);

    const LeaveValues& Values() const { return result.values; }

    void ListHoliday(int month, int day);
    bool IsListedHoliday(QDate day) const;

    // The first and the last month shown, as their first days: from the month of the last
    // working day before the leave to the month of the first working day after it. A date
    // without calendar parts gives way to the nearest one that has them; nothing when no
    // date has any.
    std::optional<QDate> FirstMonth() const;
    std::optional<QDate> LastMonth() const;
};

// What one day is for the leave: the calculation's day kinds, where a holiday the settings
// list but switch off is a holiday on a date the production calendar makes a day off.
DayKinds KindsOf(const ShownLeave& leave, QDate day);

// The day as a screen reader says it: "13 июня 2025, перенесённый выходной".
QString AccessibleDayName(const ShownLeave& leave, QDate day);

// A date as this program's own texts write it (the copy of a leave): the short date, or,
// for one beyond 1 January 100 ... 31 December 9999, kDateOutsideCalendarText.
QString ShownDateText(const DateValue& date);

// The program's date type and Qt's, for whole days.
DateValue ToDateValue(QDate day);
std::optional<QDate> ToQDate(const DateValue& date);
