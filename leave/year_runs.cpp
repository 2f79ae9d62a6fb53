/*
 * Builds ordered runs by sorting the years and dropping repeats, then appending them one at a
 * time.
 */
#include "leave/year_runs.h"

#include <algorithm>
#include <cassert>

void AppendYear(std::vector<YearRun>& runs, int year) {
    assert(runs.empty() || year > runs.back().last);
    if (!runs.empty() && runs.back().last + 1 == year) {
        runs.back().last = year;
    } else {
        runs.push_back({year, year});
    }
}

std::vector<YearRun> YearRunsOf(std::vector<int> years) {
    std::sort(years.begin(), years.end());
    // A repeat would fail the assertion in AppendYear: 2013, 2013, 2014 must arrive as 2013, 2014.
    years.erase(std::unique(years.begin(), years.end()), years.end());
    std::vector<YearRun> runs;
    for (const int year : years) AppendYear(runs, year);
    return runs;
}
