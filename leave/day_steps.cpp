#include "leave/day_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace day_steps {
namespace {

constexpr double kTwoTo53 = 9007199254740992.0;  // from here on a double holds even numbers only
constexpr double kTwoTo52 = 4503599627370496.0;  // from here on a double holds whole numbers only
// Values of a walk counted before its count is known to exceed INT32_MAX whatever the range
// holds.
constexpr std::uint64_t kWalkCap = std::uint64_t{1} << 33;

constexpr auto kFirstDay = day_number::kFirst;
constexpr auto kLastDay = day_number::kLast;

// How many steps of +1 from a finite x are all exact (x + j for every j up to the result);
// 0 when the very next step rounds.
std::uint64_t ExactRun(double x) {
    if (x <= -1) {
        // Towards zero the places only get finer; below -2^53 a step is a tie that rounds.
        if (x < -kTwoTo53) return 0;
        return static_cast<std::uint64_t>(std::floor(-x));
    }
    if (x < 1 || x >= kTwoTo53) return 0;
    // Exact until the next power of two, where the last place doubles.
    int exponent = 0;
    std::frexp(x, &exponent);
    const double next = std::ldexp(1.0, exponent);
    return static_cast<std::uint64_t>(std::ceil(next - x)) - 1;
}

}  // namespace

double Up(double x, std::uint64_t n) {
    while (n > 0 && std::isfinite(x)) {
        if (const std::uint64_t run = ExactRun(x); run > 0) {
            const std::uint64_t k = std::min(run, n);
            x += static_cast<double>(k);
            n -= k;
            continue;
        }
        const double next = x + 1;
        if (next == x) break;  // stuck for good
        x = next;
        --n;
    }
    return x;
}

double Down(double x, std::uint64_t n) {
    // Rounding to nearest is symmetric about zero.
    return -Up(-x, n);
}

double Walk(double x, std::int64_t days) {
    // The magnitude as an unsigned number: -INT64_MIN has no signed one.
    const auto n = days < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(days)
                            : static_cast<std::uint64_t>(days);
    return days < 0 ? Down(x, n) : Up(x, n);
}

double UpLimit(double x) {
    return Up(x, std::numeric_limits<std::uint64_t>::max());
}

std::uint64_t CountUpTo(double x, double bound, std::uint64_t cap) {
    std::uint64_t count = 0;
    while (count < cap) {
        if (!(x <= bound)) return count;
        if (!std::isfinite(x)) return cap;  // minus infinity never moves
        const std::uint64_t run = ExactRun(x);
        if (run == 0) {
            ++count;
            const double next = x + 1;
            if (next == x) return cap;  // stuck at or below the bound
            x = next;
            continue;
        }
        // The values x, x+1, ..., x+run-1 are exact; how many of them are <= bound.
        std::uint64_t within = run;
        if (!(x + static_cast<double>(run - 1) <= bound)) {
            const double guess = std::clamp(std::floor(bound - x), 0.0, static_cast<double>(run - 1));
            auto last = static_cast<std::uint64_t>(guess);
            while (last > 0 && !(x + static_cast<double>(last) <= bound)) --last;
            while (last + 1 < run && x + static_cast<double>(last + 1) <= bound) ++last;
            within = last + 1;
        }
        count += within;
        if (within < run) break;
        x += static_cast<double>(run);
    }
    return std::min(count, cap);
}

RangeVisit VisitedRangeDays(double from, double to) {
    RangeVisit visit;
    visit.rangeStart = kFirstDay;
    if (from > static_cast<double>(kLastDay + 2)) return visit;
    if (from < static_cast<double>(kFirstDay - 2)) {
        // Start just before the range instead, at the same time of day (far out, a double
        // holds whole days only).
        from = from > -kTwoTo52 ? from + std::floor(static_cast<double>(kFirstDay - 2) - from)
                                : static_cast<double>(kFirstDay - 2);
        if (from > to) return visit;
    }
    const DayOfCount start = DayOf(from, DateValue::FromLinear(from));
    visit.rangeStart = start.rangeStart;
    std::int64_t lastDay = kLastDay;
    if (to < static_cast<double>(kLastDay + 2)) {
        lastDay = day_number::IsWhole(from)
                      ? static_cast<std::int64_t>(std::floor(to))
                      : start.day + static_cast<std::int64_t>(CountUpTo(from, to, kWalkCap)) - 1;
    }
    visit.first = std::max(start.day, visit.rangeStart);
    visit.last = std::min(lastDay, kLastDay);
    return visit;
}

std::optional<std::uint64_t> WalkLength(double from, double to) {
    const bool ends = (from >= -kTwoTo53 && to < kTwoTo53) || UpLimit(from) > to;
    if (!ends) return std::nullopt;
    return CountUpTo(from, to, kWalkCap);
}

}  // namespace day_steps
