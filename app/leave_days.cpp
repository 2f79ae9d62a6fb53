/*
 * Answers questions about one calculated leave from a snapshot: which months it spans, what a
 * given day is in it, and how days and dates read as text. The snapshot starts without listed
 * holidays, so they have to be added before the first day is asked about. Day kinds come from the
 * shared calculation and are adjusted here for those holidays; the spoken day name is built from
 * the adjusted kinds, so both agree.
 */
#include "app/leave_days.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <array>

#include "app/leave_calculator.h"
#include "platform/local_services.h"

namespace {

// The words of the calendar view: CalendarView::tr("...").
struct CalendarView {
    Q_DECLARE_TR_FUNCTIONS(CalendarView)
};

}  // namespace

// Result and calendar are held by value, so a later recalculation does not change a snapshot
// already taken.
ShownLeave ShownLeave::Of(const LeaveCalculator& leave) {
    return ShownLeave{
        .result = leave.LastResult(),
        .calendar = leave.m_calendar,
        .includeDaysOff = leave.m_bIncludeDaysOff != 0,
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
    // Array order is the preference: a later date is consulted only when all before it lack
    // calendar parts.
    for (const DateValue* date : dates) {
        if (auto month = MonthOf(*date)) return month;
    }
    return std::nullopt;
}

}  // namespace

void ShownLeave::ListHoliday(int month, int day) {
    // Out-of-range pairs are dropped, which keeps the index inside the 416 bits: 13 June is 6 * 32
    // + 13 = 205, and the highest, 31 December, is 415.
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
        listedHolidays.set(static_cast<std::size_t>(month * 32 + day));
}

bool ShownLeave::IsListedHoliday(QDate day) const {
    // The year plays no part, so a listed holiday matches in every year.
    return day.isValid() &&
           listedHolidays.test(static_cast<std::size_t>(day.month() * 32 + day.day()));
}

std::optional<QDate> ShownLeave::FirstMonth() const {
    const LeaveValues& v = result.values;
    return FirstMonthOf(std::array{&v.lastWorkDay, &v.dateFrom, &v.dateTo, &v.firstWorkDay});
}

std::optional<QDate> ShownLeave::LastMonth() const {
    const LeaveValues& v = result.values;
    // The reverse of FirstMonth's order, so the fallback moves inward from the leave's end.
    return FirstMonthOf(std::array{&v.firstWorkDay, &v.dateTo, &v.dateFrom, &v.lastWorkDay});
}

DateValue ToDateValue(QDate day) {
    // Qt's Julian day shifted to the program's own epoch; ToQDate adds the same constant back.
    return DateValue::FromStoredCount(
        static_cast<double>(day.toJulianDay() - day_number::kEpochJulianDay));
}

std::optional<QDate> ToQDate(const DateValue& date) {
    std::int64_t day = 0;
    if (!date.DayNumber(day)) return std::nullopt;
    return QDate::fromJulianDay(day + day_number::kEpochJulianDay);
}

DayKinds KindsOf(const ShownLeave& leave, QDate day) {
    const DateValue date = ToDateValue(day);
    DayKinds kinds = DayKindsOf(leave.calendar, leave.includeDaysOff, leave.result.values, date);
    // Such a holiday is off as the production calendar's holiday, not as a moved day.
    if (leave.IsListedHoliday(day) && leave.calendar.DatedKind(date) == DatedDayKind::dayOff) {
        kinds.holiday = true;
        kinds.movedDayOff = false;
    }
    return kinds;
}

QString AccessibleDayName(const ShownLeave& leave, QDate day) {
    const DayKinds marks = KindsOf(leave, day);
    QStringList parts{platform::InterfaceLocale().toString(day, QStringLiteral("d MMMM yyyy"))};
    if (marks.inLeave) {
        parts << (marks.counted ? CalendarView::tr("день отпуска")
                                : CalendarView::tr("день отпуска, не входит в продолжительность"));
    }
    if (marks.holiday) parts << CalendarView::tr("праздничный день");
    if (marks.movedDayOff) parts << CalendarView::tr("перенесённый выходной");
    if (marks.weekend) parts << CalendarView::tr("выходной");
    if (marks.workingWeekend) {
        switch (day.dayOfWeek()) {
            case Qt::Saturday: parts << CalendarView::tr("рабочая суббота"); break;
            case Qt::Sunday: parts << CalendarView::tr("рабочее воскресенье"); break;
            // Reached when a Monday to Friday date carries the working weekend mark.
            default: parts << CalendarView::tr("рабочий выходной день"); break;
        }
    }
    if (marks.lastWorkDay) parts << CalendarView::tr("последний рабочий день перед отпуском");
    if (marks.firstWorkDay) parts << CalendarView::tr("первый рабочий день после отпуска");
    // Only the date is in the list, so no mark applied and the day is an ordinary working one.
    if (parts.size() == 1) parts << CalendarView::tr("рабочий день");
    return parts.join(QStringLiteral(", "));
}

QString ShownDateText(const DateValue& date) {
    // A null date keeps its own text; the replacement is for non-null dates without calendar
    // parts.
    if (date.Status() == DateStatus::null || date.Calendar())
        return QString::fromStdU16String(date.ToText());
    return kDateOutsideCalendarText.ToQString();
}
