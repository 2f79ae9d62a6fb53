// The leave balance: cases worked out by hand, each showing one rule, and the working years
// and months of service held against a plain day-by-day walk on random histories.
#include "leave/leave_balance.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "leave/day_number.h"

namespace {

struct Ymd {
    int year, month, day;
};

DateValue Day(Ymd d) {
    return DateValue::FromParts(d.year, d.month, d.day, 0, 0, 0);
}

std::string Text(const DateValue& date) {
    const auto c = date.Calendar();
    if (!c) return "(none)";
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", c->day, c->month, c->year);
    return text;
}

struct Period {
    UncountedKind kind;
    Ymd first, last;
};

struct Taken {
    Ymd first;
    std::int32_t days;
};

LeaveHistory History(Ymd hire, std::int32_t annualDays, const std::vector<Period>& periods,
                     const std::vector<Taken>& leaves) {
    LeaveHistory history;
    history.hireDate = Day(hire);
    history.annualDays = annualDays;
    for (const Period& p : periods)
        history.uncounted.push_back({p.kind, Day(p.first), Day(p.last)});
    // The core reads only a leave's first day and its days.
    for (const Taken& t : leaves) history.leaves.push_back({Day(t.first), Day(t.first), t.days});
    return history;
}

// One working year as the balance should show it; days in hundredths.
struct YearSeen {
    Ymd first, last;
    std::int32_t notCounted;
    std::int32_t months;
    std::int64_t earned, used;
};

struct BalanceCase {
    const char* rule;
    Ymd hire;
    std::int32_t annualDays;
    std::vector<Period> uncounted;
    std::vector<Taken> leaves;
    Ymd on;
    std::vector<YearSeen> years;
    std::int64_t balance;  // hundredths
};

constexpr Ymd kHire = {2021, 3, 15};
constexpr auto kUnpaid = UncountedKind::unpaid;
constexpr auto kChildCare = UncountedKind::childCare;
constexpr auto kAbsence = UncountedKind::absence;

// One row per rule: the history, the date, then each working year as seen on it and the
// balance.
// clang-format off
const BalanceCase kBalanceCases[] = {
    {"six whole months end on 14.09, and the day itself is served",
     kHire, 28, {}, {}, {2021, 9, 14},
     {{kHire, {2022, 3, 14}, 0, 6, 1400, 0}}, 1400},
    {"5 months 14 days: a remainder under half a month is dropped",
     kHire, 28, {}, {}, {2021, 8, 28},
     {{kHire, {2022, 3, 14}, 0, 5, 1167, 0}}, 1167},
    {"5 months 15 days: half a month counts as a whole one",
     kHire, 28, {}, {}, {2021, 8, 29},
     {{kHire, {2022, 3, 14}, 0, 6, 1400, 0}}, 1400},
    {"the day before the hire date: no working year yet",
     kHire, 28, {}, {}, {2021, 3, 14}, {}, 0},
    {"the first day of service is not half a month",
     kHire, 28, {}, {}, kHire,
     {{kHire, {2022, 3, 14}, 0, 0, 0, 0}}, 0},
    {"annual days 31: 6 months give 15.50",
     kHire, 31, {}, {}, {2021, 9, 14},
     {{kHire, {2022, 3, 14}, 0, 6, 1550, 0}}, 1550},
    {"annual days 44: 5 months give 18.33",
     kHire, 44, {}, {}, {2021, 8, 28},
     {{kHire, {2022, 3, 14}, 0, 5, 1833, 0}}, 1833},
    {"annual days 36: a whole year and 1 month",
     kHire, 36, {}, {}, {2022, 4, 14},
     {{kHire, {2022, 3, 14}, 0, 12, 3600, 0},
      {{2022, 3, 15}, {2023, 3, 14}, 0, 1, 300, 0}}, 3900},
    {"a child-care leave of two years moves the first working year's end and every later one",
     kHire, 28, {{kChildCare, {2021, 6, 1}, {2023, 5, 31}}}, {}, {2025, 3, 14},
     {{kHire, {2024, 3, 13}, 730, 12, 2800, 0},
      {{2024, 3, 14}, {2025, 3, 13}, 0, 12, 2800, 0},
      {{2025, 3, 14}, {2026, 3, 13}, 0, 0, 0, 0}}, 5600},
    {"20 unpaid days in one working year: the 6 beyond 14 do not count; 14 in the next all do",
     kHire, 28, {{kUnpaid, {2021, 7, 1}, {2021, 7, 20}}, {kUnpaid, {2022, 7, 1}, {2022, 7, 14}}}, {},
     {2023, 3, 21},
     {{kHire, {2022, 3, 20}, 6, 12, 2800, 0},
      {{2022, 3, 21}, {2023, 3, 20}, 0, 12, 2800, 0},
      {{2023, 3, 21}, {2024, 3, 20}, 0, 0, 0, 0}}, 5600},
    {"20 unpaid days across two working years, 9 and 11: none beyond 14 in either",
     kHire, 28, {{kUnpaid, {2022, 3, 6}, {2022, 3, 25}}}, {}, {2022, 3, 15},
     {{kHire, {2022, 3, 14}, 0, 12, 2800, 0},
      {{2022, 3, 15}, {2023, 3, 14}, 0, 0, 0, 0}}, 2800},
    {"unpaid days under an absence are the absence's: they use none of the 14",
     kHire, 28, {{kAbsence, {2021, 7, 1}, {2021, 7, 10}}, {kUnpaid, {2021, 7, 1}, {2021, 7, 24}}}, {},
     {2021, 9, 14},
     {{kHire, {2022, 3, 24}, 10, 6, 1400, 0}}, 1400},
    {"an absence moves the months of service on: 5 months 14 days instead of 17",
     kHire, 28, {{kAbsence, {2021, 5, 10}, {2021, 5, 12}}}, {}, {2021, 8, 31},
     {{kHire, {2022, 3, 17}, 3, 5, 1167, 0}}, 1167},
    {"days used are charged to the oldest working year that has days left",
     kHire, 28, {}, {{{2021, 10, 1}, 14}, {{2022, 6, 1}, 28}}, {2023, 3, 14},
     {{kHire, {2022, 3, 14}, 0, 12, 2800, 2800},
      {{2022, 3, 15}, {2023, 3, 14}, 0, 12, 2800, 1400}}, 1400},
    {"a leave that starts on the date has used its days; a later one has not",
     kHire, 28, {}, {{{2021, 10, 1}, 14}, {{2021, 10, 2}, 3}}, {2021, 10, 1},
     {{kHire, {2022, 3, 14}, 0, 7, 1633, 1400}}, 233},
    {"days taken ahead of those earned: the balance goes below zero",
     kHire, 28, {}, {{{2021, 10, 1}, 28}, {{2022, 4, 1}, 7}}, {2022, 5, 1},
     {{kHire, {2022, 3, 14}, 0, 12, 2800, 2800},
      {{2022, 3, 15}, {2023, 3, 14}, 0, 2, 467, 700}}, -233},
    {"a leave beyond the annual days is charged to the working year it starts in",
     kHire, 28, {}, {{{2021, 10, 1}, 40}, {{2022, 4, 1}, 5}}, {2022, 4, 14},
     {{kHire, {2022, 3, 14}, 0, 12, 2800, 4000},
      {{2022, 3, 15}, {2023, 3, 14}, 0, 1, 233, 500}}, -1467},
};
// clang-format on

// Failures name the rule rather than the bytes of the case.
void PrintTo(const BalanceCase& c, std::ostream* out) {
    *out << c.rule;
}

class HandCases : public testing::TestWithParam<BalanceCase> {};

TEST_P(HandCases, YearsAndBalance) {
    const BalanceCase& c = GetParam();
    SCOPED_TRACE(c.rule);
    const LeaveBalance balance(History(c.hire, c.annualDays, c.uncounted, c.leaves));
    const BalanceOnDate on = balance.On(Day(c.on));
    ASSERT_EQ(on.years.size(), c.years.size());
    LeaveDays earned, used;
    for (std::size_t i = 0; i < c.years.size(); ++i) {
        SCOPED_TRACE("working year " + std::to_string(i + 1));
        const WorkingYear& year = on.years[i];
        const YearSeen& seen = c.years[i];
        EXPECT_EQ(Text(year.firstDay), Text(Day(seen.first)));
        EXPECT_EQ(Text(year.lastDay), Text(Day(seen.last)));
        EXPECT_EQ(year.notCountedDays, seen.notCounted);
        EXPECT_EQ(year.serviceMonths, seen.months);
        EXPECT_EQ(year.earned.RoundedHundredths(), seen.earned);
        EXPECT_EQ(year.used.RoundedHundredths(), seen.used);
        earned += year.earned;
        used += year.used;
    }
    EXPECT_EQ(on.earned, earned);
    EXPECT_EQ(on.used, used);
    EXPECT_EQ(on.Balance().RoundedHundredths(), c.balance);
}

INSTANTIATE_TEST_SUITE_P(LeaveBalance, HandCases, testing::ValuesIn(kBalanceCases));

struct PayoutCase {
    const char* rule;
    std::vector<Taken> leaves;
    Ymd lastWorkingDay;
    std::int64_t days;  // hundredths
    PayoutRule by;
    std::int32_t months;
};

// clang-format off
const PayoutCase kPayoutCases[] = {
    {"11 whole months: the full annual days",
     {}, {2022, 2, 14}, 2800, PayoutRule::fullYearFromElevenMonths, 11},
    {"10 months 16 days make 11: the full annual days",
     {}, {2022, 1, 30}, 2800, PayoutRule::fullYearFromElevenMonths, 11},
    {"10 months 14 days make 10: 28 × 10 ÷ 12",
     {}, {2022, 1, 28}, 2333, PayoutRule::monthsOfService, 10},
    {"a whole working year: its annual days by months",
     {}, {2022, 3, 14}, 2800, PayoutRule::monthsOfService, 12},
    {"days used come off the payout",
     {{{2021, 10, 1}, 14}}, {2022, 1, 28}, 933, PayoutRule::monthsOfService, 10},
    {"11 months of the second working year",
     {{{2021, 10, 1}, 28}}, {2023, 2, 14}, 2800, PayoutRule::fullYearFromElevenMonths, 11},
};
// clang-format on

void PrintTo(const PayoutCase& c, std::ostream* out) {
    *out << c.rule;
}

class PayoutCases : public testing::TestWithParam<PayoutCase> {};

TEST_P(PayoutCases, DaysAndRule) {
    const PayoutCase& c = GetParam();
    SCOPED_TRACE(c.rule);
    const LeaveBalance balance(History(kHire, 28, {}, c.leaves));
    const Payout payout = balance.OnLeaving(Day(c.lastWorkingDay));
    EXPECT_EQ(payout.days.RoundedHundredths(), c.days);
    EXPECT_EQ(payout.rule, c.by);
    ASSERT_FALSE(payout.balance.years.empty());
    EXPECT_EQ(payout.balance.years.back().serviceMonths, c.months);
    EXPECT_EQ(payout.balance.Balance(), payout.days);
}

INSTANTIATE_TEST_SUITE_P(LeaveBalance, PayoutCases, testing::ValuesIn(kPayoutCases));

// Twelfths never fall on a half of a hundredth; the sign must not bend the rounding.
TEST(LeaveDays, RoundsToHundredthsHalfUp) {
    const struct {
        std::int64_t twelfths, hundredths;
    } cases[] = {{0, 0}, {1, 8}, {2, 17}, {140, 1167}, {-1, -8}, {-2, -17}, {-112, -933}, {6, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(LeaveDays{c.twelfths}.RoundedHundredths(), c.hundredths) << c.twelfths;
    }
}

TEST(LeaveBalance, LeaveBeforeSixMonthsIsNoted) {
    const LeaveBalance plain(History(kHire, 28, {}, {{{2021, 8, 1}, 14}, {{2021, 9, 15}, 14}}));
    EXPECT_EQ(Text(plain.FirstLeaveFrom()), "15.09.2021");
    ASSERT_EQ(plain.Notes().size(), 1u);
    EXPECT_EQ(plain.Notes()[0],
              (BalanceNote{BalanceNoteKind::leaveBeforeSixMonths, 0, Day({2021, 9, 15})}));

    // Three days of absence put the six months three days later.
    const LeaveBalance absent(History(kHire, 28, {{kAbsence, {2021, 5, 10}, {2021, 5, 12}}},
                                      {{{2021, 9, 15}, 14}, {{2021, 9, 18}, 14}}));
    EXPECT_EQ(Text(absent.FirstLeaveFrom()), "18.09.2021");
    ASSERT_EQ(absent.Notes().size(), 1u);
    EXPECT_EQ(absent.Notes()[0].leave, 0u);
}

// A public holiday inside a leave is not one of its days, so the leave uses one day fewer.
TEST(LeaveBalance, HolidayInsideALeaveIsNotUsed) {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    calendar.AddHoliday(Day({2022, 6, 12}));  // a Sunday in 2022, a holiday every year

    const TakenLeave between =
        LeaveTakenBetween(calendar, /*includeDaysOff=*/true, Day({2022, 6, 1}), Day({2022, 6, 14}));
    EXPECT_EQ(between.days, 13);
    const TakenLeave typed = LeaveTaken(calendar, true, Day({2022, 6, 1}), 14);
    EXPECT_EQ(Text(typed.lastDay), "15.06.2022");
    EXPECT_EQ(typed.days, 14);

    LeaveHistory history = History(kHire, 28, {}, {});
    history.leaves = {between};
    // 28 of the first working year, 3 months of the second (7), 13 used.
    EXPECT_EQ(LeaveBalance(history).On(Day({2022, 6, 14})).Balance().RoundedHundredths(), 2200);
}

// ---------------------------------------------------------------------------------------
// The plain walk: a day at a time, with nothing but the rules as written.

struct DayCivil {
    int year, month, day;
};

DayCivil Civil(std::int64_t day) {
    const auto c = day_number::ToCivil(day);
    return {c.year, c.month, c.day};
}

int MonthLength(int year, int month) {
    const int next = month == 12 ? 1 : month + 1;
    const int nextYear = month == 12 ? year + 1 : year;
    return static_cast<int>(day_number::FromCivil(nextYear, next, 1) -
                            day_number::FromCivil(year, month, 1));
}

struct ReferenceYear {
    std::int64_t first, last, notCounted;
};

struct Reference {
    std::vector<ReferenceYear> years;  // up to the one the date lies in, its end included
    std::int32_t months = 0;           // of service in that one on the date
};

Reference Walk(std::int64_t hire, const std::vector<UncountedPeriod>& periods, std::int64_t date) {
    const auto dayNumber = [](const DateValue& d) {
        std::int64_t n = 0;
        d.DayNumber(n);
        return n;
    };
    // 0 counted, 1 unpaid, 2 not counted at all.
    const auto kindOf = [&](std::int64_t day) {
        int kind = 0;
        for (const UncountedPeriod& p : periods) {
            if (day < dayNumber(p.firstDay) || day > dayNumber(p.lastDay)) continue;
            kind = std::max(kind, p.kind == UncountedKind::unpaid ? 1 : 2);
        }
        return kind;
    };
    // A year from `first`: the days to the same day a year later, or to 1 March after
    // 29 February.
    const auto yearDays = [](std::int64_t first) {
        const DayCivil c = Civil(first);
        const bool leapDay = c.month == 2 && c.day == 29 && MonthLength(c.year + 1, 2) == 28;
        const std::int64_t next =
            leapDay ? day_number::FromCivil(c.year + 1, 3, 1)
                    : day_number::FromCivil(c.year + 1, static_cast<unsigned>(c.month),
                                            static_cast<unsigned>(c.day));
        return next - first;
    };

    Reference result;
    if (date < hire) return result;
    std::int64_t first = hire, counted = 0, unpaid = 0;
    std::int64_t countedOnDate = -1;
    for (std::int64_t day = hire;; ++day) {
        const int kind = kindOf(day);
        if (kind == 0 || (kind == 1 && unpaid < kUnpaidDaysCounted)) {
            ++counted;
            if (kind == 1) ++unpaid;
        }
        if (day == date) countedOnDate = counted;
        if (counted == yearDays(first)) {
            result.years.push_back({first, day, day - first + 1 - counted});
            if (day >= date) break;
            first = day + 1;
            counted = 0;
            unpaid = 0;
        }
    }
    // Months: a month of service ends on a day whose next day is the first day's day of the
    // month, or on the last day of a month too short to have it.
    const std::int64_t start = result.years.back().first;
    const std::int64_t reached = start + countedOnDate - 1;
    const int startDay = Civil(start).day;
    std::int64_t lastMonthEnd = start - 1;
    for (std::int64_t day = start; day <= reached; ++day) {
        const DayCivil c = Civil(day);
        const bool monthLast = c.day == MonthLength(c.year, c.month);
        if (Civil(day + 1).day == startDay ||
            (monthLast && MonthLength(c.year, c.month) < startDay)) {
            ++result.months;
            lastMonthEnd = day;
        }
    }
    if (reached - lastMonthEnd >= kHalfMonthDays) ++result.months;
    result.months = std::min(result.months, kMonthsInYear);
    return result;
}

TEST(LeaveBalance, MatchesADayByDayWalk) {
    std::mt19937 random(20240612);
    const auto between = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const std::int64_t from = day_number::FromCivil(2000, 1, 1);
    const std::int64_t to = day_number::FromCivil(2030, 12, 31);
    for (int round = 0; round < 1500; ++round) {
        const std::int64_t hire = between(from, to);
        LeaveHistory history;
        history.hireDate = DateValue::FromStoredCount(static_cast<double>(hire));
        const int count = static_cast<int>(between(0, 5));
        for (int i = 0; i < count; ++i) {
            const std::int64_t first = between(hire - 30, hire + 2000);
            // Unpaid runs short and long around the 14 days that count.
            const std::int64_t length = between(0, 1) ? between(1, 40) : between(1, 900);
            const auto kind = static_cast<UncountedKind>(between(0, 2));
            history.uncounted.push_back(
                {kind, DateValue::FromStoredCount(static_cast<double>(first)),
                 DateValue::FromStoredCount(static_cast<double>(first + length - 1))});
        }
        const std::int64_t date = between(hire - 5, hire + 3000);
        SCOPED_TRACE("round " + std::to_string(round));

        const Reference reference = Walk(hire, history.uncounted, date);
        const BalanceOnDate on =
            LeaveBalance(history).On(DateValue::FromStoredCount(static_cast<double>(date)));
        ASSERT_EQ(on.years.size(), reference.years.size());
        for (std::size_t i = 0; i < on.years.size(); ++i) {
            ASSERT_EQ(on.years[i].firstDay.StoredCount(),
                      static_cast<double>(reference.years[i].first))
                << i;
            ASSERT_EQ(on.years[i].lastDay.StoredCount(),
                      static_cast<double>(reference.years[i].last))
                << i;
            ASSERT_EQ(on.years[i].notCountedDays, reference.years[i].notCounted) << i;
        }
        if (!on.years.empty()) {
            ASSERT_EQ(on.years.back().serviceMonths, reference.months);
        }
    }
}

}  // namespace
