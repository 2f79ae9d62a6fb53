// The calculation as a value: what the other faces of the program ask of it, without the
// window's fields or its notes text. A plan of many leaves asks for "first day and duration,
// the pin pressed"; a calendar view asks for the five values and what each day is.
#include "leave/leave_calculation.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "leave/day_kinds.h"
#include "leave/duration_text.h"
#include "app/leave_calculator.h"
#include "leave/year_runs.h"
#include "leave_test_support.h"
#include "texts/leave_notes_text.h"

namespace {

WorkCalendar SaturdaySundayAndJune12() {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    calendar.AddHoliday(Day({2024, 6, 12}));
    return calendar;
}

const ProductionYear k2024Moves{2024,
                                {{4, 27, DatedDayKind::workingWeekend},
                                 {4, 29, DatedDayKind::dayOff},
                                 {4, 30, DatedDayKind::dayOff},
                                 {12, 28, DatedDayKind::workingWeekend},
                                 {12, 30, DatedDayKind::dayOff},
                                 {12, 31, DatedDayKind::dayOff}}};

LeaveInput Input(const WorkCalendar& calendar, Ymd from, Ymd to, int days, bool keepDays = true,
                 bool includeDaysOff = false) {
    return {calendar, {Day(from), Day(to), days, Day({2024, 5, 31}), Day({2024, 6, 24})}, keepDays, includeDaysOff};
}

std::vector<LeaveNoteKind> Kinds(const LeaveResult& result) {
    std::vector<LeaveNoteKind> kinds;
    for (const LeaveNote& note : result.notes) kinds.push_back(note.kind);
    return kinds;
}

TEST(LeaveAsAValue, NotesAreTypedAndNameTheirDays) {
    const WorkCalendar calendar = SaturdaySundayAndJune12();
    // The pin released and both dates on the holiday: a leave of one day off.
    const LeaveResult onHoliday =
        RecalculateLeave(Input(calendar, {2024, 6, 12}, {2024, 6, 12}, 14, false), EditedValue::dateFrom);
    EXPECT_EQ(onHoliday.values.days, 0);
    EXPECT_EQ(Kinds(onHoliday), (std::vector{LeaveNoteKind::startIsDayOff, LeaveNoteKind::endIsDayOff,
                                             LeaveNoteKind::holidayWithin}));
    EXPECT_EQ(onHoliday.notes[0].date, Day({2024, 6, 12}));
    EXPECT_EQ(onHoliday.notes[1].date, Day({2024, 6, 12}));
    EXPECT_EQ(onHoliday.notes[2].date, DateValue::Null());  // the leave itself

    // The last working day set on a Saturday: the note names that Saturday, and the result
    // has the true working day.
    LeaveInput saturday = Input(calendar, {2024, 6, 3}, {2024, 6, 21}, 14, false);
    saturday.values.lastWorkDay = Day({2024, 6, 8});
    const LeaveResult corrected = RecalculateLeave(saturday, EditedValue::lastWorkDay);
    ASSERT_EQ(corrected.notes.size(), 2u);
    EXPECT_EQ(corrected.notes[0], (LeaveNote{LeaveNoteKind::lastWorkDayIsDayOff, Day({2024, 6, 8})}));
    EXPECT_EQ(corrected.notes[1].kind, LeaveNoteKind::holidayWithin);
    EXPECT_EQ(corrected.values.lastWorkDay, Day({2024, 6, 7}));
    EXPECT_EQ(corrected.values.dateFrom, Day({2024, 6, 10}));
}

TEST(LeaveAsAValue, TheProductionCalendarsNotesCarryTheDayAndTheYears) {
    WorkCalendar calendar = SaturdaySundayAndJune12();
    calendar.SetProductionCalendar({k2024Moves});
    // A week before the May move ends on the working Saturday 27 April.
    const LeaveResult week =
        RecalculateLeave(Input(calendar, {2024, 4, 22}, {2024, 4, 26}, 5, false), EditedValue::dateFrom);
    ASSERT_EQ(week.notes.size(), 1u);
    EXPECT_EQ(week.notes[0], (LeaveNote{LeaveNoteKind::backOnWorkingWeekendDay, Day({2024, 4, 27})}));
    EXPECT_TRUE(week.uncoveredYears.empty());

    // From 2022 to 2026 only 2024 is covered: the other years as runs.
    const LeaveResult years =
        RecalculateLeave(Input(calendar, {2022, 3, 1}, {2026, 3, 2}, 5, false), EditedValue::dateTo);
    EXPECT_TRUE(years.notes.Has(LeaveNoteKind::yearsNotCovered));
    EXPECT_EQ(years.notes[years.notes.size() - 1].kind, LeaveNoteKind::yearsNotCovered);
    EXPECT_EQ(years.uncoveredYears, (std::vector<YearRun>{{2022, 2023}, {2025, 2026}}));
}

TEST(LeaveAsAValue, TheInputIsLeftAsItWasAndAReusedResultStartsAfresh) {
    WorkCalendar calendar = SaturdaySundayAndJune12();
    calendar.SetProductionCalendar({k2024Moves});
    const LeaveInput input = Input(calendar, {2022, 6, 6}, {2026, 1, 1}, 10);
    const LeaveValues before = input.values;
    LeaveResult result = RecalculateLeave(input, EditedValue::days);
    EXPECT_EQ(input.values, before);
    EXPECT_FALSE(result.uncoveredYears.empty());

    // Into the same result, a leave that needs no notes at all.
    RecalculateLeave(Input(calendar, {2024, 6, 3}, {2024, 6, 3}, 3), EditedValue::days, result);
    EXPECT_TRUE(result.notes.empty());
    EXPECT_TRUE(result.uncoveredYears.empty());
    EXPECT_EQ(result, RecalculateLeave(Input(calendar, {2024, 6, 3}, {2024, 6, 3}, 3), EditedValue::days));
}

TEST(LeaveAsAValue, NumbersOutsideTheFiveValuesRunNoMode) {
    EXPECT_EQ(EditedValueOf(0), EditedValue::dateFrom);
    EXPECT_EQ(EditedValueOf(4), EditedValue::days);
    EXPECT_EQ(EditedValueOf(5), EditedValue::none);
    EXPECT_EQ(EditedValueOf(-1), EditedValue::none);
    EXPECT_EQ(EditedValueOf(INT32_MIN), EditedValue::none);

    // No mode: the dates come to midnight, the duration stays as it was, the notes are new.
    const WorkCalendar calendar = SaturdaySundayAndJune12();
    LeaveInput input = Input(calendar, {2024, 6, 3}, {2024, 6, 21}, 99);
    input.values.dateFrom = DateValue::FromParts(2024, 6, 3, 15, 0, 0);
    const LeaveResult result = RecalculateLeave(input, EditedValue::none);
    EXPECT_EQ(result.values.dateFrom, Day({2024, 6, 3}));
    EXPECT_EQ(result.values.days, 99);
    EXPECT_EQ(Kinds(result), std::vector{LeaveNoteKind::holidayWithin});
}

// What a plan of many leaves asks, against the window it stands for: a window that has just
// opened, the first day picked, the duration typed (a text it cannot read leaves the
// window's 28 days).
TEST(LeaveAsAValue, FirstDayAndDurationGiveWhatTheWindowShows) {
    std::mt19937 rng(2800);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::u16string texts[] = {u"14", u"0", u"5000", u"-3", u"abc", u"", u" 9", u"28"};
    for (int round = 0; round < 400; ++round) {
        LeaveCalculator window;
        window.m_calendar = SaturdaySundayAndJune12();
        if (round % 2) window.m_calendar.SetProductionCalendar({k2024Moves});
        window.m_bIncludeDaysOff = static_cast<std::uint32_t>(pick(0, 1));
        window.Recalculate(window.m_nLastEdited);  // as the window does on opening

        const Ymd first{pick(2023, 2025), pick(1, 12), pick(1, 28)};
        const std::u16string& text = texts[pick(0, 7)];
        window.OnDateFromChange(Picked(first));
        window.OnDaysChange(text);

        const LeaveResult result =
            LeaveFromFirstDay(window.m_calendar, window.m_bIncludeDaysOff != 0, Day(first),
                              ParseDurationText(text).value_or(kInitialLeaveDays));
        SCOPED_TRACE(testing::Message() << first.year << "-" << first.month << "-" << first.day << " "
                                        << Utf8(text));
        EXPECT_EQ(result.values.dateFrom, window.m_dateFrom);
        EXPECT_EQ(result.values.dateTo, window.m_dateTo);
        EXPECT_EQ(result.values.days, window.m_nDays);
        EXPECT_EQ(result.values.lastWorkDay, window.m_lastWorkDay);
        EXPECT_EQ(result.values.firstWorkDay, window.m_firstWorkDay);
        EXPECT_EQ(Utf8(LeaveNotesText(result)), Utf8(window.m_strNotes));
        EXPECT_EQ(result, window.LastResult());
    }
}

TEST(LeaveAsAValue, WhatEachDayOfALeaveIs) {
    WorkCalendar calendar = SaturdaySundayAndJune12();
    calendar.AddHoliday(Day({2024, 4, 28}));  // a Sunday
    calendar.SetProductionCalendar({k2024Moves});
    // Thursday 25 April to Tuesday 30 April 2024, days off not counted.
    const LeaveValues leave{Day({2024, 4, 25}), Day({2024, 4, 30}), 3, Day({2024, 4, 24}), Day({2024, 5, 1})};
    struct Row {
        Ymd day;
        DayKinds kinds;
    } rows[] = {
        {{2024, 4, 24}, {.lastWorkDay = true}},
        {{2024, 4, 25}, {.inLeave = true, .counted = true}},
        {{2024, 4, 27}, {.inLeave = true, .counted = true, .workingWeekend = true}},
        {{2024, 4, 28}, {.inLeave = true, .weekend = true, .holiday = true}},
        {{2024, 4, 29}, {.inLeave = true, .movedDayOff = true}},
        {{2024, 5, 1}, {.firstWorkDay = true}},
        {{2024, 5, 2}, {}},  // a working day
        {{2024, 6, 12}, {.holiday = true}},
        {{2024, 6, 15}, {.weekend = true}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DayKindsOf(calendar, false, leave, Day(row.day)), row.kinds)
            << row.day.month << "-" << row.day.day;
    }
    // Days off count when the settings say so; holidays never do.
    EXPECT_TRUE(DayKindsOf(calendar, true, leave, Day({2024, 4, 29})).counted);
    EXPECT_FALSE(DayKindsOf(calendar, true, leave, Day({2024, 4, 28})).counted);
    // A date without calendar parts is nothing.
    EXPECT_EQ(DayKindsOf(calendar, false, leave, DateValue::FromStoredCount(DateValue::kMaxDay + 1)), DayKinds{});
}

TEST(YearRuns, ConsecutiveYearsJoin) {
    EXPECT_EQ(YearRunsOf({}), std::vector<YearRun>{});
    EXPECT_EQ(YearRunsOf({2013}), (std::vector<YearRun>{{2013, 2013}}));
    EXPECT_EQ(YearRunsOf({2026, 2013, 2014, 2015, 2028, 2027, 2014}),
              (std::vector<YearRun>{{2013, 2015}, {2026, 2028}}));
    std::vector<YearRun> runs;
    for (const int year : {100, 101, 103, 9999}) AppendYear(runs, year);
    EXPECT_EQ(runs, (std::vector<YearRun>{{100, 101}, {103, 103}, {9999, 9999}}));
}

}  // namespace
