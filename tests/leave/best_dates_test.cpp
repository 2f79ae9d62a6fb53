// The best dates for a leave: every start day ranked by days of rest, and the best placements
// of a leave in parts, held against plain day-by-day walks and a brute force over every
// placement, on small calendars made for the purpose and on random ones.
#include "leave/best_dates.h"

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "leave/leave_calculation.h"
#include "leave_test_support.h"
#include "reference_best_dates.h"

namespace {

// Saturday and Sunday off and Thursday 13 June 2024 a holiday.
ReferenceCalendar WeekendsAndThursday13June() {
    ReferenceCalendar calendar;
    calendar.weekendDays = {7, 1};
    calendar.holidays = {{6, 13}};
    return calendar;
}

WorkCalendar Applied(const ReferenceCalendar& reference) {
    WorkCalendar calendar;
    reference.ApplyTo(calendar);
    return calendar;
}

StartPeriod Period(Ymd first, Ymd last) {
    return {Day(first), Day(last)};
}

std::string Text(const RestfulLeave& leave) {
    const auto date = [](const DateValue& d) {
        return std::to_string(d.Day()) + "." + std::to_string(d.Month()) + "." +
               std::to_string(d.Year());
    };
    return date(leave.firstDay) + "-" + date(leave.lastDay) + " (" + std::to_string(leave.days) +
           " days, " + date(leave.lastWorkDay) + " / " + date(leave.firstWorkDay) + ", rest " +
           std::to_string(leave.restDays) + ")";
}

std::string Text(const PartsPlacement& placement) {
    std::string text = "rest " + std::to_string(placement.restDays) + ":";
    for (const RestfulLeave& part : placement.parts) text += " " + Text(part);
    return text;
}

TEST(RankStartDays, MostRestFirstAndTheEarlierStartAmongEquals) {
    const WorkCalendar calendar = Applied(WeekendsAndThursday13June());
    // One working day. Friday 14 June after the Thursday holiday makes a four-day weekend;
    // so does a start on the holiday itself, as its one working day is then Friday. A Monday
    // or a Friday, or a start on Saturday or Sunday (the leave is then Monday's), makes three.
    const RankedStarts ranked =
        RankStartDays(calendar, false, 1, Period({2024, 6, 3}, {2024, 6, 16}));
    ASSERT_EQ(ranked.refusal, BestDatesRefusal::none);
    ASSERT_EQ(ranked.leaves.size(), 14u);
    const RestfulLeave fromHoliday{
        Day({2024, 6, 13}), Day({2024, 6, 14}), Day({2024, 6, 12}), Day({2024, 6, 17}), 1, 4};
    const RestfulLeave fromFriday{
        Day({2024, 6, 14}), Day({2024, 6, 14}), Day({2024, 6, 12}), Day({2024, 6, 17}), 1, 4};
    EXPECT_EQ(ranked.leaves[0], fromHoliday) << Text(ranked.leaves[0]);
    EXPECT_EQ(ranked.leaves[1], fromFriday) << Text(ranked.leaves[1]);
    EXPECT_DOUBLE_EQ(ranked.leaves[0].RestPerLeaveDay(), 4.0);
    const Ymd threes[] = {{2024, 6, 3},  {2024, 6, 7},  {2024, 6, 8}, {2024, 6, 9},
                          {2024, 6, 10}, {2024, 6, 15}, {2024, 6, 16}};
    for (std::size_t i = 0; i < std::size(threes); ++i) {
        EXPECT_EQ(ranked.leaves[2 + i].firstDay, Day(threes[i])) << Text(ranked.leaves[2 + i]);
        EXPECT_EQ(ranked.leaves[2 + i].restDays, 3);
    }
    // A start on Saturday 8 June with working days counted: the leave is Monday 10 June.
    EXPECT_EQ(ranked.leaves[4].lastDay, Day({2024, 6, 10}));
    EXPECT_EQ(ranked.leaves[4].lastWorkDay, Day({2024, 6, 7}));
    // Wednesday 12 June gives itself and the holiday; a Tuesday, Wednesday or Thursday of an
    // ordinary week only itself.
    EXPECT_EQ(ranked.leaves[9].firstDay, Day({2024, 6, 12}));
    EXPECT_EQ(ranked.leaves[9].restDays, 2);
    const Ymd ones[] = {{2024, 6, 4}, {2024, 6, 5}, {2024, 6, 6}, {2024, 6, 11}};
    for (std::size_t i = 0; i < std::size(ones); ++i) {
        EXPECT_EQ(ranked.leaves[10 + i].firstDay, Day(ones[i])) << Text(ranked.leaves[10 + i]);
        EXPECT_EQ(ranked.leaves[10 + i].restDays, 1);
    }
}

TEST(RankStartDays, EveryStartDayIsTheWindowsLeaveFromIt) {
    const WorkCalendar calendar = Applied(WeekendsAndThursday13June());
    for (const bool includeDaysOff : {false, true}) {
        const RankedStarts ranked =
            RankStartDays(calendar, includeDaysOff, 9, Period({2024, 5, 20}, {2024, 7, 5}));
        ASSERT_EQ(ranked.leaves.size(), 47u);
        for (const RestfulLeave& leave : ranked.leaves) {
            const LeaveValues window =
                LeaveFromFirstDay(calendar, includeDaysOff, leave.firstDay, 9).values;
            EXPECT_EQ(leave.lastDay, window.dateTo);
            EXPECT_EQ(leave.lastWorkDay, window.lastWorkDay);
            EXPECT_EQ(leave.firstWorkDay, window.firstWorkDay);
            EXPECT_EQ(leave.days, window.days);
        }
    }
}

class RandomCalendars {
public:
    explicit RandomCalendars(std::uint32_t seed) : m_rng(seed) {}

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Weekend weekdays (at least one working weekday), holidays and moved days in `year` and
    // the next, thick enough that a few weeks have several of them.
    ReferenceCalendar Calendar(int year) {
        ReferenceCalendar calendar;
        const int mask = Pick(0, 0x7F) & ~(1 << Pick(0, 6));
        for (std::uint32_t w = 1; w <= 7; ++w) {
            if (mask >> (w - 1) & 1) calendar.weekendDays.push_back(w);
        }
        for (int n = Pick(0, 60); n > 0; --n)
            calendar.holidays.emplace_back(Pick(1, 12), Pick(1, 28));
        calendar.production = Pick(0, 2) != 0;
        for (int y = year; calendar.production && y <= year + 1; ++y) {
            ProductionYear covered{y, {}};
            for (int e = Pick(0, 80); e > 0; --e) {
                covered.days.push_back(
                    {Pick(1, 12), Pick(1, 28), static_cast<DatedDayKind>(Pick(1, 3))});
            }
            calendar.years.push_back(covered);
        }
        return calendar;
    }

    // Two or three parts: short ones, or one of 14 days or more with others, as the law allows.
    std::vector<std::int32_t> Parts() {
        std::vector<std::int32_t> parts(static_cast<std::size_t>(Pick(2, 3)));
        for (auto& part : parts) part = Pick(1, 6);
        if (Pick(0, 3) == 0 || CheckLeaveParts(parts) == BestDatesRefusal::noUnbrokenPart)
            parts[static_cast<std::size_t>(Pick(0, 1))] = Pick(14, 16);
        return parts;
    }

private:
    std::mt19937 m_rng;
};

TEST(RankStartDays, AgreesWithADayByDayWalkOnRandomCalendars) {
    RandomCalendars random(20251229);
    for (int round = 0; round < 200; ++round) {
        const int year = random.Pick(2023, 2026);
        const ReferenceCalendar reference = random.Calendar(year);
        const WorkCalendar calendar = Applied(reference);
        const bool includeDaysOff = random.Pick(0, 1) != 0;
        const std::int32_t days = random.Pick(1, 30);
        const DateValue first = Day({year, random.Pick(1, 12), random.Pick(1, 28)});
        DateValue last = first;
        last.AddDays(random.Pick(0, 60));
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ", " << days << " days, days off counted "
                     << includeDaysOff << ", production " << reference.production);
        const RankedStarts ranked = RankStartDays(calendar, includeDaysOff, days, {first, last});
        ASSERT_EQ(ranked.refusal, BestDatesRefusal::none);
        const auto expected = ReferenceRanking(reference, includeDaysOff, days, first, last);
        ASSERT_EQ(ranked.leaves.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(ranked.leaves[i], expected[i])
                << i << ": " << Text(ranked.leaves[i]) << " against " << Text(expected[i]);
        }
    }
}

TEST(RankStartDays, LeavesOutOnlyTheStartsWhoseLeaveLeavesTheRange) {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    // 31 December 9999 is a Friday: a leave from the 30th of one working day still has its
    // first working day after it on the 31st; a leave from the 31st has none.
    const RankedStarts ranked =
        RankStartDays(calendar, false, 1, Period({9999, 12, 20}, {9999, 12, 31}));
    ASSERT_EQ(ranked.refusal, BestDatesRefusal::none);
    std::vector<DateValue> starts;
    for (const RestfulLeave& leave : ranked.leaves) starts.push_back(leave.firstDay);
    EXPECT_EQ(std::count(starts.begin(), starts.end(), Day({9999, 12, 30})), 1);
    EXPECT_EQ(std::count(starts.begin(), starts.end(), Day({9999, 12, 31})), 0);
    EXPECT_EQ(ranked.leaves.size(), 11u);
}

TEST(BestDatesRefusals, RequestsThatCannotBeAnsweredAreRefusedWithTheirReason) {
    const WorkCalendar calendar = Applied(WeekendsAndThursday13June());
    const StartPeriod year = YearPeriod(2024);
    DateValue lateYear = Day({2024, 1, 1});
    lateYear.AddDays(kMaxStartPeriodDays);
    const StartPeriod tenYearsAndADay{Day({2024, 1, 1}), lateYear};
    DateValue justTenYears = lateYear;
    justTenYears.AddDays(-1);
    struct Case {
        const char* what;
        std::int32_t days;
        StartPeriod period;
        BestDatesRefusal refusal;
    };
    const Case cases[] = {
        {"a year, 28 days", 28, year, BestDatesRefusal::none},
        {"no days", 0, year, BestDatesRefusal::lengthOutOfRange},
        {"the longest leave", kMaxLeaveDays, year, BestDatesRefusal::none},
        {"longer than the longest", kMaxLeaveDays + 1, year, BestDatesRefusal::lengthOutOfRange},
        {"a period backwards", 5, Period({2024, 6, 2}, {2024, 6, 1}),
         BestDatesRefusal::periodNotValid},
        {"a period of one day", 5, Period({2024, 6, 1}, {2024, 6, 1}), BestDatesRefusal::none},
        {"a null bound",
         5,
         {DateValue::Null(), Day({2024, 6, 1})},
         BestDatesRefusal::periodNotValid},
        {"a bound past the range",
         5,
         {Day({2024, 6, 1}), DateValue::FromStoredCount(DateValue::kMaxDay + 1)},
         BestDatesRefusal::periodNotValid},
        {"ten years", 5, {Day({2024, 1, 1}), justTenYears}, BestDatesRefusal::none},
        {"ten years and a day", 5, tenYearsAndADay, BestDatesRefusal::periodTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RankedStarts ranked = RankStartDays(calendar, true, c.days, c.period);
        EXPECT_EQ(ranked.refusal, c.refusal);
        EXPECT_EQ(ranked.leaves.empty(), c.refusal != BestDatesRefusal::none);
        if (c.days >= kMinLeaveDays && c.days <= kMaxLeaveDays) {
            EXPECT_EQ(CheckStartPeriod(c.period), c.refusal);
            const BestPlacements placed =
                BestPartsPlacements(calendar, true, {c.days}, c.period, 3);
            EXPECT_EQ(placed.refusal, c.refusal);
        }
    }
}

TEST(BestDatesRefusals, PartsAddingUpToFourteenDaysNeedOneOfFourteen) {
    struct Case {
        std::vector<std::int32_t> parts;
        BestDatesRefusal refusal;
    };
    const std::vector<std::int32_t> sixteenOnes(16, 1);
    std::vector<std::int32_t> seventeen(17, 1);
    seventeen[0] = 14;
    const Case cases[] = {
        {{14, 7, 7}, BestDatesRefusal::none},
        {{7, 7}, BestDatesRefusal::noUnbrokenPart},
        {{13, 1}, BestDatesRefusal::noUnbrokenPart},
        {{10, 5, 13}, BestDatesRefusal::noUnbrokenPart},
        {{13}, BestDatesRefusal::none},
        {{6, 7}, BestDatesRefusal::none},
        {{14}, BestDatesRefusal::none},
        {{1, 14}, BestDatesRefusal::none},
        {{28}, BestDatesRefusal::none},
        {{}, BestDatesRefusal::noParts},
        {{14, 0}, BestDatesRefusal::lengthOutOfRange},
        {{14, -3}, BestDatesRefusal::lengthOutOfRange},
        {{14, kMaxLeaveDays + 1}, BestDatesRefusal::lengthOutOfRange},
        {sixteenOnes, BestDatesRefusal::noUnbrokenPart},
        {seventeen, BestDatesRefusal::tooManyParts},
    };
    const WorkCalendar calendar = Applied(WeekendsAndThursday13June());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.parts));
        EXPECT_EQ(CheckLeaveParts(c.parts), c.refusal);
        const BestPlacements placed =
            BestPartsPlacements(calendar, true, c.parts, YearPeriod(2024), 2);
        EXPECT_EQ(placed.refusal, c.refusal);
        EXPECT_EQ(placed.placements.empty(), c.refusal != BestDatesRefusal::none);
    }
}

TEST(BestPartsPlacements, AWorkingDayBetweenTwoParts) {
    const WorkCalendar calendar = Applied(WeekendsAndThursday13June());
    // Two parts of one working day from Wednesday 12 June to Monday 17 June. Friday 14 June
    // after the Thursday holiday (four days of rest) and Monday 17 June (three, Saturday to
    // Monday) would make seven, but they touch: Monday is the first working day after
    // Friday's part. The best is Wednesday (Wednesday and the holiday, two days) with a part
    // from the weekend after Friday, which is Monday's leave, three days.
    const BestPlacements placed =
        BestPartsPlacements(calendar, false, {1, 1}, Period({2024, 6, 12}, {2024, 6, 17}), 10);
    ASSERT_EQ(placed.refusal, BestDatesRefusal::none);
    const Ymd seconds[] = {{2024, 6, 15}, {2024, 6, 16}, {2024, 6, 17}};
    ASSERT_EQ(placed.placements.size(), std::size(seconds));
    for (std::size_t i = 0; i < std::size(seconds); ++i) {
        const PartsPlacement& p = placed.placements[i];
        ASSERT_EQ(p.parts.size(), 2u) << Text(p);
        EXPECT_EQ(p.parts[0].firstDay, Day({2024, 6, 12})) << Text(p);
        EXPECT_EQ(p.parts[0].firstWorkDay, Day({2024, 6, 14})) << Text(p);
        EXPECT_EQ(p.parts[1].firstDay, Day(seconds[i])) << Text(p);
        EXPECT_EQ(p.parts[1].lastDay, Day({2024, 6, 17})) << Text(p);
        EXPECT_EQ(p.restDays, 5);
        EXPECT_EQ(p.days, 2);
        EXPECT_DOUBLE_EQ(p.RestPerLeaveDay(), 2.5);
    }
}

TEST(BestPartsPlacements, NothingFitsInAPeriodTooShortForTheParts) {
    const WorkCalendar calendar = Applied(WeekendsAndThursday13June());
    // Three parts of a working day need three start days apart by working days; Monday to
    // Wednesday holds only two such (Monday and Wednesday).
    struct Case {
        std::vector<std::int32_t> parts;
        Ymd first, last;
        std::size_t placements;
    };
    const Case cases[] = {
        {{1, 1, 1}, {2024, 6, 3}, {2024, 6, 5}, 0},
        {{1, 1}, {2024, 6, 3}, {2024, 6, 5}, 1},
        // Fourteen working days from Monday 3 June end on Friday 21 June, back on Monday 24.
        {{14, 14}, {2024, 6, 3}, {2024, 6, 24}, 0},
        {{14, 14}, {2024, 6, 3}, {2024, 6, 25}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.parts));
        const BestPlacements placed =
            BestPartsPlacements(calendar, false, c.parts, Period(c.first, c.last), 10);
        EXPECT_EQ(placed.refusal, BestDatesRefusal::none);
        EXPECT_EQ(placed.placements.size(), c.placements);
    }
}

TEST(BestPartsPlacements, OnePartIsTheHeadOfTheRankedStartDays) {
    RandomCalendars random(125);
    for (int round = 0; round < 50; ++round) {
        const ReferenceCalendar reference = random.Calendar(2025);
        const WorkCalendar calendar = Applied(reference);
        const bool includeDaysOff = round % 2 == 0;
        const std::int32_t days = random.Pick(1, 28);
        const StartPeriod period = YearPeriod(2025);
        const RankedStarts ranked = RankStartDays(calendar, includeDaysOff, days, period);
        const BestPlacements placed =
            BestPartsPlacements(calendar, includeDaysOff, {days}, period, 20);
        ASSERT_EQ(placed.placements.size(), 20u);
        for (std::size_t i = 0; i < placed.placements.size(); ++i) {
            ASSERT_EQ(placed.placements[i].parts.size(), 1u);
            EXPECT_EQ(placed.placements[i].parts[0], ranked.leaves[i]) << round << " " << i;
            EXPECT_EQ(placed.placements[i].restDays, ranked.leaves[i].restDays);
        }
    }
}

// Every placement of two or three parts over a few weeks, tried one by one with leaves
// walked day by day, ranked, the first few against the search's, ties in the same order.
TEST(BestPartsPlacements, AgreeWithABruteForceOverEveryPlacement) {
    RandomCalendars random(20250616);
    int withPlacements = 0, full = 0;
    for (int round = 0; round < 300; ++round) {
        const int year = random.Pick(2024, 2025);
        const ReferenceCalendar reference = random.Calendar(year);
        const WorkCalendar calendar = Applied(reference);
        const bool includeDaysOff = random.Pick(0, 1) != 0;
        const std::vector<std::int32_t> parts = random.Parts();
        const std::int32_t periodDays = random.Pick(7, 35);
        const std::size_t top = static_cast<std::size_t>(random.Pick(1, 12));
        const DateValue first = Day({year, random.Pick(1, 12), random.Pick(1, 28)});
        DateValue last = first;
        last.AddDays(periodDays - 1);
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ", parts " << ::testing::PrintToString(parts) << ", "
                     << periodDays << " days from "
                     << Text(ReferenceLeave(reference, includeDaysOff, first, 1))
                     << ", days off counted " << includeDaysOff << ", top " << top);

        const auto expected = BruteForcePlacements(
            parts, periodDays, top, [&](std::int32_t start, std::int32_t days) {
                DateValue day = first;
                day.AddDays(start);
                return ReferenceLeave(reference, includeDaysOff, day, days);
            });
        const BestPlacements placed =
            BestPartsPlacements(calendar, includeDaysOff, parts, {first, last}, top);
        ASSERT_EQ(placed.refusal, BestDatesRefusal::none);
        ASSERT_EQ(placed.placements.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(placed.placements[i], expected[i])
                << i << ": " << Text(placed.placements[i]) << "\nagainst " << Text(expected[i]);
        }
        withPlacements += expected.empty() ? 0 : 1;
        full += expected.size() == top ? 1 : 0;
    }
    // The rounds reach both ends: periods the parts fill, and more placements than asked for.
    EXPECT_GT(withPlacements, 200);
    EXPECT_GT(full, 150);
    EXPECT_LT(withPlacements, 300);
}

TEST(BestPartsPlacements, EqualPartsAreOnePlacementWhicheverWayRound) {
    const WorkCalendar calendar = Applied(WeekendsAndThursday13June());
    const BestPlacements placed =
        BestPartsPlacements(calendar, true, {14, 7, 7}, YearPeriod(2024), kMaxPlacements);
    ASSERT_EQ(placed.placements.size(), kMaxPlacements);
    std::set<PlacementKey> keys;
    for (const PartsPlacement& p : placed.placements) {
        ASSERT_EQ(p.parts.size(), 3u);
        EXPECT_EQ(p.days, 28);
        EXPECT_TRUE(keys.insert(KeyOf(p)).second) << Text(p);
    }
    for (std::size_t i = 1; i < placed.placements.size(); ++i) {
        EXPECT_GE(placed.placements[i - 1].restDays, placed.placements[i].restDays);
    }
}

TEST(BestPartsPlacements, ASearchBeyondItsMemoryIsRefused) {
    const WorkCalendar calendar = Applied(WeekendsAndThursday13June());
    // Ten parts of ten lengths over ten years: 1024 states on 3660 days.
    const std::vector<std::int32_t> parts{14, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const StartPeriod tenYears{Day({2024, 1, 1}), Day({2033, 12, 31})};
    EXPECT_EQ(BestPartsPlacements(calendar, true, parts, tenYears, 10).refusal,
              BestDatesRefusal::searchTooLarge);
    EXPECT_EQ(BestPartsPlacements(calendar, true, {14, 7, 7}, tenYears, 10).refusal,
              BestDatesRefusal::none);
}

// The parts as people write them; anything else is not taken for parts, and a number too
// large to hold is still refused as too long rather than wrapped into a short one.
TEST(ParseLeaveParts, NumbersSeparatedByCommasPlusSignsOrBlanks) {
    using Parts = std::vector<std::int32_t>;
    const struct {
        const char* text;
        std::optional<Parts> parts;
    } cases[] = {
        {"14,7,7", Parts{14, 7, 7}},
        {" 14, 7 ,7 ", Parts{14, 7, 7}},
        {"14+7+7", Parts{14, 7, 7}},
        {"14 7\t7", Parts{14, 7, 7}},
        {"28", Parts{28}},
        {"0,14", Parts{0, 14}},
        {"99999999999999999999,14", Parts{kMaxLeaveDays + 1, 14}},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"14,", std::nullopt},
        {",14", std::nullopt},
        {"14,,7", std::nullopt},
        {"14;7", std::nullopt},
        {"-14", std::nullopt},
        {"14.5", std::nullopt},
        {"14 дней", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLeaveParts(c.text), c.parts) << "'" << c.text << "'";
    }
    EXPECT_EQ(CheckLeaveParts(*ParseLeaveParts("99999999999999999999,14")),
              BestDatesRefusal::lengthOutOfRange);
}

}  // namespace
