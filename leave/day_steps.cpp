#include "leave/day_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace day_steps {
namespace {

constexpr double kTwoTo53 = 9007199254740992.0;  // from here on a double holds even numbers only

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

}  // namespace day_steps
