// Walks of one-day steps over a linear day count, many steps at once, exactly as the date type
// takes them one at a time: each step is one addition of 1.0 in double precision. All the
// arithmetic the calendar needs for dates far out or between midnights is here; the
// calendar's tables work on whole day numbers of the representable range only.
//
// Near the representable range every step is exact and n steps are one addition of n. Far
// from it a double no longer holds every day: a step that crosses a power of two rounds,
// and from 2^53 days on a step may not move the value at all, so a walk there stops for
// good. These answer questions about a walk in a time that does not grow with its length:
// a bounded number of runs of exact steps, one per power of two crossed.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>

#include "leave/date_value.h"
#include "leave/day_number.h"

namespace day_steps {

// The value after n steps of +1 (n >= 0). NaN and infinities never move.
double Up(double x, std::uint64_t n);
// The value after n steps of -1.
double Down(double x, std::uint64_t n);
// The value after |days| steps of +1 (days > 0) or -1 (days < 0).
double Walk(double x, std::int64_t days);

// The value at which steps of +1 from x stop moving for good: 2^53 for every start from -2^53
// up to it. Below -2^53 a step is at most half a last place and rounds to an even one, so a
// walk there stops at once or after a step (or reaches -2^53 and runs on). +inf for +inf,
// NaN for NaN.
double UpLimit(double x);

// How many values of the walk x, x+1, ... are <= bound, x itself included; at most cap,
// which is also the answer when the walk stops moving at or below the bound.
std::uint64_t CountUpTo(double x, double bound, std::uint64_t cap);

// Within 2^40 days of the epoch a double holds a day to far below a second, so a step of a
// whole day keeps the time of day; and no count of steps that fits 32 bits (nor the count of
// a walk that is still walked) reaches the range from beyond it. The calendar answers such
// counts from its tables.
inline bool IsNear(double linear) {
    return std::fabs(linear) < 1099511627776.0;  // 2^40
}
// A midnight near the range: every date the leave calculation steps or counts.
inline bool IsNearWholeDay(double linear) {
    return IsNear(linear) && day_number::IsWhole(linear);
}

// The day (a day number) that a near linear count lies in as its calendar parts name it: the
// next one when its time of day rounds to the next midnight. No value at such a time of day
// names 1 January 100: the value that would lies in 31 December 99, which has no calendar
// parts. So for it the range starts a day later: `rangeStart` is the range's first day as a
// walk at this time of day sees it.
struct DayOfCount {
    std::int64_t day;
    std::int64_t rangeStart;
};
inline DayOfCount DayOf(double linear, double stored) {
    assert(IsNear(linear));
    const bool nextDay = !day_number::IsWhole(linear) && DateValue::TimeRoundsToNextDay(stored);
    return {static_cast<std::int64_t>(std::floor(linear)) + (nextDay ? 1 : 0),
            day_number::kFirst + (nextDay ? 1 : 0)};
}

// The days of the representable range that a walk of one-day steps from `from` up to `to`
// (linear counts, from <= to) visits: [first, last], empty when first > last. Where the walk
// would never end, or would reach the range only after far more steps than a count holds,
// the days of the range between the two.
struct RangeVisit {
    std::int64_t first = 1, last = 0;  // empty
    std::int64_t rangeStart = 0;       // as in DayOfCount
};
RangeVisit VisitedRangeDays(double from, double to);

// How many values the walk from `from` up to `to` visits (linear counts, from <= to), to
// 2^33 at most, which is more than INT32_MAX whatever the range holds; nothing where the
// walk stops moving for good before it gets past `to`.
std::optional<std::uint64_t> WalkLength(double from, double to);

}  // namespace day_steps
