// Many one-day steps of a linear day count at once, exactly as the date type takes them one
// at a time: each step is one addition of 1.0 in double precision.
//
// Near the representable range every step is exact and n steps are one addition of n. Far
// from it a double no longer holds every day: a step that crosses a power of two rounds,
// and from 2^53 days on a step may not move the value at all, so a walk there stops for
// good. These answer questions about a walk in a time that does not grow with its length:
// a bounded number of runs of exact steps, one per power of two crossed.
#pragma once

#include <cstdint>

namespace day_steps {

// The value after n steps of +1 (n >= 0). NaN and infinities never move.
double Up(double x, std::uint64_t n);
// The value after n steps of -1.
double Down(double x, std::uint64_t n);

// The value at which steps of +1 from x stop moving for good (2^53 for every start below
// it); +inf for +inf, NaN for NaN.
double UpLimit(double x);

// How many values of the walk x, x+1, ... are <= bound, x itself included; at most cap,
// which is also the answer when the walk stops moving at or below the bound.
std::uint64_t CountUpTo(double x, double bound, std::uint64_t cap);

}  // namespace day_steps
