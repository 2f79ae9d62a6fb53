#include "app/leave_days.h"

#include <QLocale>
#include <QStringList>
#include <array>
#include <cmath>

#include "app/leave_calculator.h"

ShownLeave ShownLeave::Of(const LeaveCalculator& leave) {
    return ShownLeave{
        .from = leave.m_dateFrom,
        .to = leave.m_dateTo,
        .lastWorkDay = leave.m_lastWorkDay,
        .firstWorkDay = leave.m_firstWorkDay,
        .daysOffCounted = leave.m_bIncludeDaysOff != 0,
        .calendar = leave.m_calendar,
        .notes = leave.m_strNotes,
        .listedHolidays = {},
    };
}

namespace {

std::optional<QDate> MonthOf(const DateValue& date) {
    const auto parts = date.Calendar();
    if (!parts) return std::nullopt;
    return QDate(parts->year, parts->month, 1);
}

// The month of the first date in the list that has calendar parts.
template <std::size_t N>
std::optional<QDate> FirstMonthOf(const std::array<const DateValue*, N>& dates) {
    for (const DateValue* date : dates) {
        if (auto month = MonthOf(*date)) return month;
    }
    return std::nullopt;
}

// Days since 30 December 1899 against Qt's Julian day numbers.
constexpr qint64 kEpochJulianDay = 2415019;

// A date as a whole day count, also beyond the calendar's range: a leave that runs past
// 31 December 9999 still has its days up to there. Nothing for a date that is not valid.
std::optional<double> WholeDayCount(const DateValue& date) {
    if (std::int64_t day = 0; date.DayNumber(day)) return static_cast<double>(day);
    if (date.Status() != DateStatus::valid) return std::nullopt;
    return std::floor(DateValue::LinearCount(date.StoredCount()));
}

}  // namespace

void ShownLeave::ListHoliday(int month, int day) {
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
        listedHolidays.set(static_cast<std::size_t>(month * 32 + day));
}

bool ShownLeave::IsListedHoliday(QDate day) const {
    return day.isValid() &&
           listedHolidays.test(static_cast<std::size_t>(day.month() * 32 + day.day()));
}

std::optional<QDate> ShownLeave::FirstMonth() const {
    return FirstMonthOf(std::array{&lastWorkDay, &from, &to, &firstWorkDay});
}

std::optional<QDate> ShownLeave::LastMonth() const {
    return FirstMonthOf(std::array{&firstWorkDay, &to, &from, &lastWorkDay});
}

DateValue ToDateValue(QDate day) {
    return DateValue::FromStoredCount(static_cast<double>(day.toJulianDay() - kEpochJulianDay));
}

std::optional<QDate> ToQDate(const DateValue& date) {
    std::int64_t day = 0;
    if (!date.DayNumber(day)) return std::nullopt;
    return QDate::fromJulianDay(day + kEpochJulianDay);
}

DayMarks MarksOf(const ShownLeave& leave, QDate day) {
    const DateValue date = ToDateValue(day);
    const WorkCalendar& calendar = leave.calendar;
    DayMarks marks;

    const auto from = WholeDayCount(leave.from);
    const auto to = WholeDayCount(leave.to);
    const auto count = static_cast<double>(day.toJulianDay() - kEpochJulianDay);
    marks.inLeave = from && to && *from <= count && count <= *to;
    // Counted as the calculation counts: days off count only when the settings say so,
    // holidays never.
    marks.counted = marks.inLeave && !calendar.IsDayOff(date, !leave.daysOffCounted);

    // Holidays are off whatever the weekend weekdays are. A holiday switched off in the
    // settings that the production calendar makes a day off is off as that calendar's
    // holiday, not as a moved day.
    const std::optional<DatedDayKind> dated = calendar.DatedKind(date);
    marks.holiday = calendar.IsDayOff(date, false) ||
                    (dated == DatedDayKind::dayOff && leave.IsListedHoliday(day));
    const bool weekendWeekday = calendar.IsWeekendDay(date.DayOfWeek());
    marks.workingWeekend = weekendWeekday && dated && *dated != DatedDayKind::dayOff;
    marks.weekend = weekendWeekday && !marks.workingWeekend;
    marks.movedDayOff =
        !weekendWeekday && !marks.holiday && dated && *dated == DatedDayKind::dayOff;

    marks.lastWorkDay = ToQDate(leave.lastWorkDay) == day;
    marks.firstWorkDay = ToQDate(leave.firstWorkDay) == day;
    return marks;
}

QString AccessibleDayName(const ShownLeave& leave, QDate day) {
    const DayMarks marks = MarksOf(leave, day);
    QStringList parts{QLocale().toString(day, QStringLiteral("d MMMM yyyy"))};
    if (marks.inLeave) {
        parts << (marks.counted ? QStringLiteral("день отпуска")
                                : QStringLiteral("день отпуска, не входит в продолжительность"));
    }
    if (marks.holiday) parts << QStringLiteral("праздничный день");
    if (marks.movedDayOff) parts << QStringLiteral("перенесённый выходной");
    if (marks.weekend) parts << QStringLiteral("выходной");
    if (marks.workingWeekend) {
        switch (day.dayOfWeek()) {
            case Qt::Saturday: parts << QStringLiteral("рабочая суббота"); break;
            case Qt::Sunday: parts << QStringLiteral("рабочее воскресенье"); break;
            default: parts << QStringLiteral("рабочий выходной день"); break;
        }
    }
    if (marks.lastWorkDay) parts << QStringLiteral("последний рабочий день перед отпуском");
    if (marks.firstWorkDay) parts << QStringLiteral("первый рабочий день после отпуска");
    if (parts.size() == 1) parts << QStringLiteral("рабочий день");
    return parts.join(QStringLiteral(", "));
}

QString ShownDateText(const DateValue& date) {
    if (date.Status() == DateStatus::null || date.Calendar())
        return QString::fromStdU16String(date.ToText());
    return QString::fromUtf16(kDateOutsideCalendarText);
}
