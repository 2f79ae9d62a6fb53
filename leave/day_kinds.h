// What one day is for a calculated leave, for a view that marks every day: each answer is
// one of the working-day calendar's own. Several hold at once: a holiday on a Sunday inside
// the leave.
#pragma once

#include "leave/date_value.h"
#include "leave/leave_calculation.h"
#include "leave/work_calendar.h"

struct DayKinds {
    bool inLeave = false;
    bool counted = false;         // a day of the leave that counts in its duration
    bool weekend = false;         // a weekend weekday that stays a day off
    bool holiday = false;
    bool movedDayOff = false;     // the production calendar's day off on a working weekday
    bool workingWeekend = false;  // a weekend weekday the production calendar makes working
    bool lastWorkDay = false;     // the last working day before the leave
    bool firstWorkDay = false;    // the first working day after it

    bool IsDayOff() const { return weekend || holiday || movedDayOff; }

    friend bool operator==(const DayKinds&, const DayKinds&) = default;
};

// The kinds of `day` (a date with calendar parts) for the leave `leave` as calculated with
// this calendar and counting mode. A date without calendar parts is none of them.
DayKinds DayKindsOf(const WorkCalendar& calendar, bool includeDaysOff, const LeaveValues& leave,
                    const DateValue& day);
