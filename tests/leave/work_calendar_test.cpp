/*
 * Checks WorkCalendar on small calendars whose answers can be worked out by hand. Most tests start
 * from a weekend of Saturday and Sunday plus one holiday, then ask for single days, for the
 * nearest working day, or for steps, counts and holidays over a range. The bulk queries are
 * compared with loops over the single-day ones, so a failure in IsDayOff or in the searches can
 * show up there too. Invalid dates, stray weekday numbers and the ends of the supported range have
 * their own cases.
 */
#include "leave/work_calendar.h"

#include <gtest/gtest.h>

namespace {

// Impossible dates are passed through on purpose: 29 February 2023 gives an invalid value, which
// several tests below need.
DateValue Day(int y, int m, int d) {
    return DateValue::FromParts(y, m, d, 0, 0, 0);
}

// Saturday and Sunday off, one holiday on 12 June (a Wednesday in 2024, a Sunday in 2022).
WorkCalendar WeekendAndJune12() {
    WorkCalendar calendar;
    // Weekdays are numbered from Sunday as 1 to Saturday as 7.
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    calendar.AddHoliday(Day(2024, 6, 12));
    return calendar;
}

// The flag governs weekend weekdays only. Saturday 8 June 2024 changes its answer with the flag,
// while 12 June is off even with the flag false.
TEST(WorkCalendarDayOff, WeekendsOnlyWhenAskedHolidaysAlways) {
    const WorkCalendar calendar = WeekendAndJune12();
    struct Row {
        DateValue date;
        bool weekends, dayOff;
    } rows[] = {
        {Day(2024, 6, 12), false, true},  // the holiday
        {Day(2024, 6, 8), false, false},  // a Saturday, weekends not asked
        {Day(2024, 6, 8), true, true},
        {Day(2022, 6, 12), false, true},  // the holiday's year is ignored
        {Day(2024, 6, 11), true, false},
        {DateValue::FromParts(2024, 6, 12, 18, 30, 0), false, true},  // time of day does not matter
    };
    for (const auto& row : rows) {
        EXPECT_EQ(calendar.IsDayOff(row.date, row.weekends), row.dayOff)
            << row.date.StoredCount() << " weekends=" << row.weekends;
    }
}

// With weekends on, Friday 7 June leads to Monday the 10th; with them off, to Saturday the 8th.
// From the 11th both settings give the 13th, because the holiday is skipped either way. The last
// row lands exactly on the final day of the range.
TEST(WorkCalendarSearch, FindsTheNearestWorkingDayStrictlyBeforeOrAfter) {
    const WorkCalendar calendar = WeekendAndJune12();
    struct Row {
        bool next;
        DateValue from;
        bool weekends;
        DateValue expected;
    } rows[] = {
        {true, Day(2024, 6, 7), true, Day(2024, 6, 10)},
        {true, Day(2024, 6, 10), true, Day(2024, 6, 11)},  // never the date itself
        {true, Day(2024, 6, 11), true, Day(2024, 6, 13)},
        {true, Day(2024, 6, 7), false, Day(2024, 6, 8)},
        {true, Day(2024, 6, 11), false, Day(2024, 6, 13)},
        {false, Day(2024, 6, 13), true, Day(2024, 6, 11)},
        {false, Day(2024, 6, 10), true, Day(2024, 6, 7)},
        {false, Day(2024, 6, 10), false, Day(2024, 6, 9)},
        {true, Day(9999, 12, 30), true, Day(9999, 12, 31)},
    };
    for (const auto& row : rows) {
        const DateValue found = row.next ? calendar.NextWorkingDay(row.from, row.weekends)
                                         : calendar.PrevWorkingDay(row.from, row.weekends);
        EXPECT_EQ(found, row.expected) << (row.next ? "next from " : "prev from ")
                                       << row.from.StoredCount() << " weekends=" << row.weekends;
    }
}

// The start is a Saturday, which shows that no weekday is off until it is added, even when
// weekends are asked for.
TEST(WorkCalendarSearch, EmptyCalendarMovesExactlyOneDay) {
    const WorkCalendar empty;
    const DateValue day = Day(2024, 6, 8);
    EXPECT_EQ(empty.NextWorkingDay(day, true), Day(2024, 6, 9));
    EXPECT_EQ(empty.PrevWorkingDay(day, true), Day(2024, 6, 7));
    EXPECT_FALSE(empty.IsDayOff(day, true));
}

TEST(WorkCalendarHoliday, February29HeldAsInvalidMatchesNothing) {
    WorkCalendar calendar;
    // The list keeps the invalid entry as it is. The two checks after it show that it neither
    // matches 29 February of a leap year nor slides to 1 March.
    calendar.AddHoliday(Day(2023, 2, 29));  // not a date: invalid
    ASSERT_EQ(calendar.Holidays().front().Status(), DateStatus::invalid);
    EXPECT_FALSE(calendar.IsDayOff(Day(2024, 2, 29), false));
    EXPECT_FALSE(calendar.IsDayOff(Day(2024, 3, 1), false));
    // Nor does it make undated values days off: a search from one ends after one step.
    const DateValue invalid = Day(2023, 2, 30);
    EXPECT_FALSE(calendar.IsDayOff(invalid, true));
    // The expected value is built with the same AddDays, so the test requires exactly one step
    // without fixing what an invalid date stores.
    DateValue stepped = invalid;
    stepped.AddDays(1);
    EXPECT_DOUBLE_EQ(calendar.NextWorkingDay(invalid, true).StoredCount(), stepped.StoredCount());

    WorkCalendar leap;
    // A valid 29 February matches in leap years only; in 2027 the holiday does not move to 1
    // March.
    leap.AddHoliday(Day(2024, 2, 29));
    EXPECT_TRUE(leap.IsDayOff(Day(2028, 2, 29), false));
    EXPECT_FALSE(leap.IsDayOff(Day(2027, 3, 1), false));
}

// The loop adds ten numbers and the last call one more, hence the 11 entries: numbers outside 1 to
// 7 stay in the list but match no date. All seven real weekdays are off here, so an undated value
// would be caught if it were given any weekday.
TEST(WorkCalendarWeekend, InvalidDatesAndStrayNumbersAreNeverWeekendDays) {
    WorkCalendar calendar;
    for (std::uint32_t w = 0; w <= 9; ++w) calendar.AddWeekendDay(w);
    calendar.AddWeekendDay(0xFFFFFFFFu);  // -1 as stored: must not match an undated value
    EXPECT_FALSE(calendar.IsDayOff(Day(2023, 2, 29), true));
    EXPECT_FALSE(calendar.IsDayOff(DateValue::Null(), true));
    EXPECT_EQ(calendar.WeekendDays().size(), 11u);
}

// The list acts as a set. Fourteen days in a row meet every weekday twice, so a difference on any
// of them would show.
TEST(WorkCalendarWeekend, ListOrderAndRepetitionDoNotMatter) {
    WorkCalendar a, b;
    a.AddWeekendDay(1);
    a.AddWeekendDay(7);
    for (std::uint32_t w : {7u, 7u, 1u}) b.AddWeekendDay(w);
    for (int d = 1; d <= 14; ++d) {
        EXPECT_EQ(a.IsDayOff(Day(2024, 6, d), true), b.IsDayOff(Day(2024, 6, d), true));
    }
    b.ClearWeekendDays();
    EXPECT_FALSE(b.IsDayOff(Day(2024, 6, 8), true));
}

// No day inside the range can end the search, so it stops at the first day outside, which is not a
// day off. A caller can therefore receive a date beyond either limit.
TEST(WorkCalendarSearch, AllWeekdaysOffRunsToJustBeyondTheRange) {
    WorkCalendar calendar;
    for (std::uint32_t w = 1; w <= 7; ++w) calendar.AddWeekendDay(w);
    const DateValue day = Day(2024, 6, 10);

    const DateValue after = calendar.NextWorkingDay(day, true);
    EXPECT_DOUBLE_EQ(after.StoredCount(), DateValue::kMaxDay + 1);  // 1 January 10000
    // Status does not reveal the overrun: the value is still valid and only its text says
    // otherwise.
    EXPECT_EQ(after.Status(), DateStatus::valid);
    EXPECT_EQ(after.ToText(), u"Invalid DateTime");

    const DateValue before = calendar.PrevWorkingDay(day, true);
    EXPECT_DOUBLE_EQ(before.StoredCount(), DateValue::kMinDay - 1);  // 31 December 99

    // Without weekends the same calendar has working days everywhere.
    EXPECT_EQ(calendar.NextWorkingDay(day, false), Day(2024, 6, 11));
}

}  // namespace

namespace {

// The bulk queries walk whole days as plain numbers; a date with a time of day takes the
// date-stepping route. Both must agree with the day-by-day definitions.
TEST(WorkCalendarBulk, WholeDaysAndTimesOfDayAgreeWithDayByDaySearches) {
    WorkCalendar calendar = WeekendAndJune12();
    calendar.AddHoliday(Day(2024, 11, 4));
    for (const int hour : {0, 15}) {
        SCOPED_TRACE(hour);
        // The start is a Monday, and 40 steps forward cross the holiday on Monday 12 June 2023, so
        // both weekends and a holiday are skipped.
        const DateValue from = DateValue::FromParts(2023, 5, 29, hour, 0, 0);
        // Zero must return the start itself, and the negative counts exercise the backward search.
        for (const std::int32_t count : {0, 1, 5, 40, -1, -40}) {
            DateValue expected = from;
            for (std::int32_t i = 0; i < std::abs(count); ++i) {
                expected = count > 0 ? calendar.NextWorkingDay(expected, true)
                                     : calendar.PrevWorkingDay(expected, true);
            }
            EXPECT_EQ(calendar.StepWorkingDays(from, count, true), expected) << count;
        }
        // The end has the same hour as the start, so the daily walk meets it exactly and 30 June
        // is included.
        const DateValue to = DateValue::FromParts(2024, 6, 30, hour, 0, 0);
        int working = 0;
        for (DateValue d = from; d <= to; d.AddDays(1))
            working += calendar.IsDayOff(d, true) ? 0 : 1;
        EXPECT_EQ(calendar.CountWorkingDays(from, to, true), working);
        // A reversed range is empty and gives 0, not a negative count.
        EXPECT_EQ(calendar.CountWorkingDays(to, from, true), 0);
    }
}

// The range from 2022 to 2024 holds 12 June as a Sunday, a Monday and a Wednesday, and the one
// Sunday decides. A start at 9:00 on the holiday still finds it. A reversed range finds nothing,
// and neither does an invalid start, although a holiday lies before the end.
TEST(WorkCalendarBulk, HolidaysWithinAWeekendHolidayOutranksTheRest) {
    const WorkCalendar calendar = WeekendAndJune12();
    using Found = WorkCalendar::HolidaysFound;
    struct Row {
        DateValue from, to;
        Found expected;
    } rows[] = {
        {Day(2024, 6, 3), Day(2024, 6, 11), Found::none},
        {Day(2024, 6, 12), Day(2024, 6, 12), Found::onWorkingWeekday},  // a Wednesday
        {Day(2022, 6, 12), Day(2022, 6, 12), Found::onWeekendDay},      // a Sunday
        {Day(2022, 6, 1), Day(2024, 6, 30), Found::onWeekendDay},
        {DateValue::FromParts(2024, 6, 12, 9, 0, 0), Day(2024, 6, 13), Found::onWorkingWeekday},
        {Day(2024, 6, 13), Day(2024, 6, 12), Found::none},
        {Day(2023, 2, 29), Day(2024, 6, 30), Found::none},  // not a date
    };
    for (const auto& row : rows) {
        EXPECT_EQ(calendar.HolidaysWithin(row.from, row.to), row.expected)
            << row.from.StoredCount() << ".." << row.to.StoredCount();
    }
}

}  // namespace
