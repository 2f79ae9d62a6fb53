// Every calendar query answers, for any stored count: counts of steps near the 32-bit
// limits, huge and infinite dates, NaN, and the values a hair outside the range. Where a
// one-day walk would end, the answer is the walk's; where it would never end (far out, a
// double stops moving), the days of the range between the two dates count. The whole
// executable runs under a time limit of its own (see CMakeLists.txt).
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "reference_calendar.h"
#include "platform/system_time.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoTo53 = 9007199254740992.0;

DateValue At(double stored) { return DateValue::FromStoredCount(stored); }

ReferenceCalendar SaturdaySundayAndJune12() {
    ReferenceCalendar calendar;
    calendar.weekendDays = {7, 1};
    calendar.holidays = {{6, 12}};
    return calendar;
}

TEST(CalendarTotality, StepsNearThe32BitLimitsDoNotWrap) {
    WorkCalendar calendar;  // Saturday and Sunday off
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const std::int32_t least = std::numeric_limits<std::int32_t>::min();
    struct Row {
        double from;
        std::int32_t count;
        double expected;  // day by day
    } rows[] = {
        {DateValue::kMinDay, most, 2147859327.0},
        {0.0, most, 2148328922.0},
        {DateValue::kMaxDay, least, -2145558297.0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(calendar.StepWorkingDays(At(row.from), row.count, true).StoredCount(), row.expected)
            << row.from << " by " << row.count;
        // The same walk with a time of day ends on the same day at the same time.
        const DateValue noon = At(row.from >= 0 ? row.from + 0.5 : row.from - 0.5);
        const double end = calendar.StepWorkingDays(noon, row.count, true).StoredCount();
        EXPECT_EQ(end, row.expected >= 0 ? row.expected + 0.5 : row.expected - 0.5) << row.from;
    }
}

// Far out a step may round or not move at all; the many-step answer is still the one that
// single steps give.
TEST(CalendarTotality, StepsFarOutMatchSingleSteps) {
    WorkCalendar calendar;
    const ReferenceCalendar reference = SaturdaySundayAndJune12();
    reference.ApplyTo(calendar);
    const double starts[] = {kTwoTo53 - 3,       kTwoTo53 + 2,  -kTwoTo53 - 2, -kTwoTo53 - 4,
                             -1e16,              9e15,          1e300,         -1e300,
                             2251799813685248.5, -1099511627777.25, 1099511627775.75, 0.3};
    for (const double start : starts) {
        for (const std::int32_t count : {1, -1, 5, -5, 1000, -1000}) {
            EXPECT_EQ(calendar.StepWorkingDays(At(start), count, true).StoredCount(),
                      reference.Step(At(start), count, true).StoredCount())
                << std::setprecision(17) << start << " by " << count;
        }
    }
    // Infinity stays; minus infinity has no linear count, and a step makes it NaN.
    EXPECT_EQ(calendar.NextWorkingDay(At(kInf), true).StoredCount(), kInf);
    EXPECT_EQ(calendar.PrevWorkingDay(At(kInf), true).StoredCount(), kInf);
    for (const double odd : {-kInf, kNaN}) {
        EXPECT_TRUE(std::isnan(calendar.NextWorkingDay(At(odd), true).StoredCount()));
        EXPECT_TRUE(std::isnan(calendar.PrevWorkingDay(At(odd), true).StoredCount()));
    }
}

TEST(CalendarTotality, CountsAndHolidayNotesAlwaysAnswer) {
    WorkCalendar calendar;
    const ReferenceCalendar reference = SaturdaySundayAndJune12();
    reference.ApplyTo(calendar);
    using Found = WorkCalendar::HolidaysFound;
    const DateValue first = At(DateValue::kMinDay), last = At(DateValue::kMaxDay);
    const DateValue day = At(45460);  // Monday 19 June 2024
    const std::int64_t untilDay = reference.Count(first, day, true);
    const std::int64_t fromDay = reference.Count(day, last, true);
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    struct Row {
        double from, to;
        std::int64_t count;  // Saturday and Sunday off
        Found holidays;
    } rows[] = {
        // Walks that would never end: the days of the range between the two dates.
        {1e300, 1e300, 0, Found::none},
        {kInf, kInf, 0, Found::none},
        {-kInf, -kInf, 0, Found::none},
        {-1e16, 45460, untilDay, Found::onWeekendDay},
        {45460, kInf, fromDay, Found::onWeekendDay},
        {45460, 1e300, fromDay, Found::onWeekendDay},
        {9e15, kInf, 0, Found::none},
        {kTwoTo53 - 10, kTwoTo53 + 100, 0, Found::none},
        // Walks that end, however long: all their days, held at INT32_MAX.
        {-9e15, 45460, most, Found::onWeekendDay},
        {0, 4e9, most, Found::onWeekendDay},
        {-4e9 - 0.5, 45460.5, most, Found::onWeekendDay},
        {2251799813685248.5, 2251799813685258.5, 11, Found::none},
        {kTwoTo53 - 10, kTwoTo53 - 1, 10, Found::none},
        // Nothing to walk: minus infinity, like NaN, has no linear count to compare.
        {-kInf, 45460, 0, Found::none},
        {kNaN, kNaN, 0, Found::none},
        {kNaN, 45460, 0, Found::none},
        {45460, kNaN, 0, Found::none},
        {kInf, -kInf, 0, Found::none},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(calendar.CountWorkingDays(At(row.from), At(row.to), true), row.count)
            << std::setprecision(17) << row.from << ".." << row.to;
        EXPECT_EQ(calendar.HolidaysWithin(At(row.from), At(row.to)), row.holidays)
            << std::setprecision(17) << row.from << ".." << row.to;
    }
    // A null or invalid date counts nothing (null <= null holds, but a null walk never ends).
    EXPECT_EQ(calendar.CountWorkingDays(DateValue::Null(), DateValue::Null(), true), 0);
    EXPECT_EQ(calendar.HolidaysWithin(DateValue::Null(), DateValue::Null()), Found::none);
}

TEST(CalendarTotality, ValuesAHairOutsideTheRangeHaveNoCalendarParts) {
    // The last half second of 31 December 99 and of 31 December 9999 would round onto a
    // day of the range or past it; the range applies to the day the value lies in.
    for (const double stored : {-657435.9999999999, 2958465.9999999999}) {
        DateValue value = At(stored);
        SYSTEMTIME st{};
        EXPECT_EQ(value.Day(), -1) << std::setprecision(17) << stored;
        EXPECT_EQ(value.DayOfWeek(), -1);
        EXPECT_FALSE(value.ToSystemTime(st));
        EXPECT_EQ(value.ToText(), kInvalidDateText);
        value.ToMidnight();
        EXPECT_EQ(value.Status(), DateStatus::invalid);
    }
    // Half a second earlier they are still the range's last and first days' neighbours.
    SYSTEMTIME st{};
    ASSERT_TRUE(At(2958465.99999).ToSystemTime(st));
    EXPECT_EQ(st.wYear, 9999);
    EXPECT_EQ(st.wSecond, 59);
}

TEST(CalendarTotality, TimeRoundsToTheNearestSecondOnTheExactValue) {
    const double justBelowHalf = 5.787037037037037e-06;  // the double nearest half a second
    const double justAboveHalf = std::nextafter(justBelowHalf, 1.0);
    SYSTEMTIME st{};
    ASSERT_TRUE(At(justBelowHalf).ToSystemTime(st));
    EXPECT_EQ(st.wSecond, 0);
    ASSERT_TRUE(At(justAboveHalf).ToSystemTime(st));
    EXPECT_EQ(st.wSecond, 1);
    // Before the epoch the fraction counts the same way: -1.25 is 29 December 1899, 06:00.
    ASSERT_TRUE(At(-1.25).ToSystemTime(st));
    EXPECT_EQ(st.wDay, 29);
    EXPECT_EQ(st.wHour, 6);
    EXPECT_EQ(st.wSecond, 0);
}

}  // namespace
