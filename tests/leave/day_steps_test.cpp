// The many-step answers of day_steps against the one thing they stand for: single additions
// of 1.0 in double precision, one at a time, where a walk of them is short enough to run.
#include "leave/day_steps.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "leave/date_value.h"
#include "leave/day_number.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoTo53 = 9007199254740992.0;

double SingleStepsUp(double x, std::uint64_t n) {
    for (; n > 0; --n) x += 1.0;
    return x;
}

// How many values of the walk x, x+1, ... are <= bound, one step at a time (at most cap).
std::uint64_t SingleStepsCount(double x, double bound, std::uint64_t cap) {
    std::uint64_t count = 0;
    while (count < cap && x <= bound) {
        ++count;
        x += 1.0;
    }
    return count;
}

// Starts where a step rounds or stops: below and above the powers of two of the far range,
// at 2^53 where steps stop, and with fractions that a crossing rounds away.
const double kAwkwardStarts[] = {
    0.0,           0.5,           -0.5,          1.25,           -1.25,
    1023.75,       4503599627370495.5,           4503599627370490.25,
    kTwoTo53 - 3,  kTwoTo53 - 0.5 - 2,           kTwoTo53,      kTwoTo53 + 2,
    -kTwoTo53,     -kTwoTo53 - 2, -kTwoTo53 + 1, 2251799813685247.75,
    -4503599627370495.5,          1099511627776.0 - 0.5,        -1099511627776.0 + 0.25,
};

TEST(DaySteps, ManyStepsAreTheSingleStepsTheyStandFor) {
    for (const double x : kAwkwardStarts) {
        for (const std::uint64_t n : {0, 1, 2, 3, 7, 64, 1000, 5000}) {
            EXPECT_EQ(day_steps::Up(x, n), SingleStepsUp(x, n)) << std::hexfloat << x << " up " << n;
            EXPECT_EQ(day_steps::Down(x, n), -SingleStepsUp(-x, n)) << std::hexfloat << x << " down " << n;
            // Down is the walk of -1.0 steps, which rounding to nearest makes the mirror of Up.
            double down = x;
            for (std::uint64_t i = 0; i < n; ++i) down -= 1.0;
            EXPECT_EQ(day_steps::Down(x, n), down) << std::hexfloat << x << " down " << n;
        }
    }
}

TEST(DaySteps, RandomWalksMatchSingleSteps) {
    std::mt19937_64 rng(17);
    for (int i = 0; i < 3000; ++i) {
        // A start within a few thousand steps of a power of two, with a random fraction.
        const int exponent = static_cast<int>(rng() % 60);
        const double power = std::ldexp(1.0, exponent);
        const double x = (rng() % 2 ? 1 : -1) *
                         (power - static_cast<double>(rng() % 4000) + static_cast<double>(rng() % 4) / 4);
        const auto n = static_cast<std::uint64_t>(rng() % 6000);
        ASSERT_EQ(day_steps::Up(x, n), SingleStepsUp(x, n)) << std::hexfloat << x << " up " << n;
        const double bound = x + static_cast<double>(rng() % 7000) - 500;
        ASSERT_EQ(day_steps::CountUpTo(x, bound, 10000), SingleStepsCount(x, bound, 10000))
            << std::hexfloat << x << " to " << bound;
    }
}

TEST(DaySteps, AWalkStopsForGoodAtTwoTo53) {
    struct Row {
        double x, limit;
    } rows[] = {
        {0.0, kTwoTo53},
        {kTwoTo53 - 3, kTwoTo53},
        {-kTwoTo53, kTwoTo53},
        {-kTwoTo53 - 2, kTwoTo53},      // rounds up onto -2^53, then every step is exact
        {-kTwoTo53 - 6, -kTwoTo53 - 4},  // rounds onto an even last place and stays there
        {-1e300, -1e300},                // a step is far below half a last place
        {kTwoTo53, kTwoTo53},
        {kTwoTo53 + 2, kTwoTo53 + 4},  // one step rounds up to an even last place, then none
        {1e300, 1e300},
        {kInf, kInf},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(day_steps::UpLimit(row.x), row.limit) << std::hexfloat << row.x;
        EXPECT_EQ(day_steps::Up(row.x, std::numeric_limits<std::uint64_t>::max()), row.limit);
    }
    EXPECT_TRUE(std::isnan(day_steps::UpLimit(kNaN)));
    // Once stuck, a count of the walk at or below the bound is the cap.
    EXPECT_EQ(day_steps::CountUpTo(kTwoTo53 - 3, kTwoTo53 + 10, 1000), 1000u);
    EXPECT_EQ(day_steps::CountUpTo(kTwoTo53 - 3, kTwoTo53 - 1, 1000), 3u);
}

TEST(DaySteps, NaNAndInfinitiesNeverMove) {
    EXPECT_TRUE(std::isnan(day_steps::Up(kNaN, 5)));
    EXPECT_EQ(day_steps::Up(kInf, 5), kInf);
    EXPECT_EQ(day_steps::Up(-kInf, 5), -kInf);
    EXPECT_EQ(day_steps::Down(kInf, 5), kInf);
    EXPECT_EQ(day_steps::CountUpTo(kNaN, 10, 100), 0u);
    EXPECT_EQ(day_steps::CountUpTo(-kInf, 10, 100), 100u);  // never gets past the bound
    EXPECT_EQ(day_steps::CountUpTo(kInf, kInf, 100), 100u);
}

TEST(DaySteps, WalkTakesTheSignAndTheWholeInt64Range) {
    EXPECT_EQ(day_steps::Walk(10.5, 3), 13.5);
    EXPECT_EQ(day_steps::Walk(10.5, -3), 7.5);
    EXPECT_EQ(day_steps::Walk(10.5, 0), 10.5);
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(day_steps::Walk(0.0, least), -kTwoTo53);  // stops there, as single steps would
    EXPECT_EQ(day_steps::Walk(0.0, std::numeric_limits<std::int64_t>::max()), kTwoTo53);
}

TEST(DaySteps, TheDayOfACountIsTheDayItsCalendarPartsName) {
    constexpr double kLateEvening = 86399.6 / 86400;  // rounds to the next midnight
    struct Row {
        double stored;
        std::int64_t day, rangeStart;
    } rows[] = {
        {45000.0, 45000, day_number::kFirst},
        {45000.5, 45000, day_number::kFirst},
        {45000 + kLateEvening, 45001, day_number::kFirst + 1},
        {-1.25, -1, day_number::kFirst},  // 29 December 1899, 06:00
        {-(2 + kLateEvening), -1, day_number::kFirst + 1},
        {DateValue::kMinDay - 0.5, day_number::kFirst, day_number::kFirst},  // 1 January 100, noon
    };
    for (const Row& row : rows) {
        const double linear = DateValue::LinearCount(row.stored);
        const day_steps::DayOfCount at = day_steps::DayOf(linear, row.stored);
        EXPECT_EQ(at.day, row.day) << row.stored;
        EXPECT_EQ(at.rangeStart, row.rangeStart) << row.stored;
        // The day named is the one the date's own calendar parts give.
        if (const auto parts = DateValue::FromStoredCount(row.stored).Calendar()) {
            const day_number::Civil civil = day_number::ToCivil(at.day);
            EXPECT_EQ(civil.year, parts->year);
            EXPECT_EQ(civil.month, parts->month);
            EXPECT_EQ(civil.day, parts->day);
        }
    }
}

TEST(DaySteps, TheRangeDaysAWalkVisits) {
    const auto first = day_number::kFirst, last = day_number::kLast;
    struct Row {
        double from, to;
        std::int64_t visitedFirst, visitedLast;
    } rows[] = {
        {100.0, 200.0, 100, 200},
        {100.5, 200.0, 100, 199},                        // 200.5 is past the bound
        {-1e300, 5.0, first, 5},                         // from far below: the range from its start
        {-kInf, kInf, first, last},
        {DateValue::kMaxDay + 3, 1e300, 1, 0},           // above the range: nothing
        {DateValue::kMinDay - 10, DateValue::kMinDay - 5, 1, 0},
        {DateValue::kMaxDay - 1, DateValue::kMaxDay + 100, last - 1, last},
    };
    for (const Row& row : rows) {
        const day_steps::RangeVisit visit = day_steps::VisitedRangeDays(row.from, row.to);
        EXPECT_EQ(visit.first, row.visitedFirst) << row.from << " to " << row.to;
        EXPECT_EQ(visit.last, row.visitedLast) << row.from << " to " << row.to;
    }
}

TEST(DaySteps, AWalksLengthOrNothingWhereItNeverEnds) {
    EXPECT_EQ(day_steps::WalkLength(0.0, 10.0), 11u);
    EXPECT_EQ(day_steps::WalkLength(0.5, 10.0), 10u);
    EXPECT_EQ(day_steps::WalkLength(kTwoTo53 - 3, kTwoTo53 - 1), 3u);
    EXPECT_EQ(day_steps::WalkLength(kTwoTo53 - 3, kTwoTo53 + 10), std::nullopt);  // stuck at 2^53
    EXPECT_EQ(day_steps::WalkLength(-kInf, 0.0), std::nullopt);
    // Long walks are counted to 2^33, more than any 32-bit count of days.
    EXPECT_EQ(day_steps::WalkLength(-1e15, 1e15), std::uint64_t{1} << 33);
}

TEST(DaySteps, NearMeansWithin2To40DaysOfTheEpoch) {
    EXPECT_TRUE(day_steps::IsNearWholeDay(DateValue::kMinDay));
    EXPECT_TRUE(day_steps::IsNearWholeDay(-0.0));
    EXPECT_FALSE(day_steps::IsNearWholeDay(0.5));
    EXPECT_TRUE(day_steps::IsNear(1099511627775.0));
    EXPECT_FALSE(day_steps::IsNear(1099511627776.0));
    EXPECT_FALSE(day_steps::IsNear(kNaN));
    EXPECT_FALSE(day_steps::IsNearWholeDay(-kInf));
}

}  // namespace
