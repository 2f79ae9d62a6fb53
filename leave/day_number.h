// Day numbers: whole days counted from the epoch, midnight at the start of 30 December 1899,
// and the few facts about them that the date type, the calendar's tables and the views all
// need. Each fact is written once, here.
#pragma once

#include <cmath>
#include <cstdint>

namespace day_number {

// The first and the last day that have calendar parts: 1 January 100 and 31 December 9999.
inline constexpr std::int64_t kFirst = -657434;
inline constexpr std::int64_t kLast = 2958465;

// The epoch in other counts: the day number of 1 January 1970, and the Julian day number of
// the epoch (the count QDate::toJulianDay gives).
inline constexpr std::int64_t kUnixEpoch = 25569;
inline constexpr std::int64_t kEpochJulianDay = 2415019;

// The Gregorian calendar repeats every 400 years, which are 146097 days: exactly 20871 weeks,
// so weekdays and the day and month of every date fall the same way in each such cycle.
inline constexpr std::int64_t kCycleYears = 400;
inline constexpr std::int64_t kCycleDays = 146097;
static_assert(kCycleDays == 20871 * 7, "a cycle of the calendar is a whole number of weeks");

// 1 = Sunday ... 7 = Saturday, for any day number (day 0 is a Saturday).
constexpr int WeekdayOf(std::int64_t day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

// Whether a (linear) day count is a whole day: midnight. Not for infinities or NaN.
inline bool IsWhole(double count) {
    return std::trunc(count) == count;
}

// Proleptic Gregorian calendar to day number and back; the classic era-based conversion,
// exact for every year of the representable range and far beyond it.
constexpr std::int64_t FromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * kCycleDays + static_cast<std::int64_t>(doe) - 719468 + kUnixEpoch;
}

struct Civil {
    int year, month, day;
};

constexpr Civil ToCivil(std::int64_t dayNumber) {
    const std::int64_t z = dayNumber - kUnixEpoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - (kCycleDays - 1)) / kCycleDays;
    const auto doe = static_cast<unsigned>(z - era * kCycleDays);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const auto year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
    return {year, month, day};
}

static_assert(FromCivil(1899, 12, 30) == 0);
static_assert(FromCivil(1970, 1, 1) == kUnixEpoch);
static_assert(FromCivil(100, 1, 1) == kFirst);
static_assert(FromCivil(9999, 12, 31) == kLast);
static_assert(FromCivil(100 + kCycleYears, 1, 1) - FromCivil(100, 1, 1) == kCycleDays);
static_assert(ToCivil(kLast).year == 9999 && ToCivil(kLast).month == 12 && ToCivil(kLast).day == 31);
static_assert(WeekdayOf(0) == 7 && WeekdayOf(1) == 1 && WeekdayOf(-1) == 6);
static_assert(WeekdayOf(kFirst) == WeekdayOf(kFirst + kCycleDays));

}  // namespace day_number
