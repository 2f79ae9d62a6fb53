// Years as runs of consecutive years: 2013-2026 and 2028 rather than fifteen numbers. The
// notes and the options dialog speak of the years a production calendar covers, or does not,
// this way.
#pragma once

#include <vector>

struct YearRun {
    int first = 0;
    int last = 0;  // first <= last

    friend bool operator==(const YearRun&, const YearRun&) = default;
};

// Adds a year after the runs' last year: it joins the last run when it follows it.
void AppendYear(std::vector<YearRun>& runs, int year);

// Any years, in any order, repeated or not, as runs in order.
std::vector<YearRun> YearRunsOf(std::vector<int> years);
