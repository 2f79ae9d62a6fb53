// The best dates worked out the plain way, for the search to be held against: each leave
// walked day by day over the reference calendar, and placements of parts tried one by one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "leave/best_dates.h"
#include "reference_calendar.h"

// A leave of `days` counted days from `first`: it ends on the days-th counted day from its
// first day on (a first day that does not count is not one of them); its working days are
// the nearest days that are not days off on either side.
inline RestfulLeave ReferenceLeave(const ReferenceCalendar& calendar, bool includeDaysOff,
                                   DateValue first, std::int32_t days) {
    const auto counted = [&](const DateValue& d) { return !calendar.IsDayOff(d, !includeDaysOff); };
    const auto working = [&](const DateValue& d) { return !calendar.IsDayOff(d, true); };
    RestfulLeave leave;
    leave.firstDay = first;
    leave.days = days;
    DateValue day = first;
    for (std::int32_t seen = counted(day) ? 1 : 0; seen < days;) {
        day.AddDays(1);
        if (counted(day)) ++seen;
    }
    leave.lastDay = day;
    DateValue before = first;
    do before.AddDays(-1);
    while (!working(before));
    DateValue after = day;
    do after.AddDays(1);
    while (!working(after));
    leave.lastWorkDay = before;
    leave.firstWorkDay = after;
    leave.restDays = static_cast<std::int32_t>(after.StoredCount() - before.StoredCount()) - 1;
    return leave;
}

// Every start day from `first` to `last`, most rest first, then the earlier.
inline std::vector<RestfulLeave> ReferenceRanking(const ReferenceCalendar& calendar,
                                                  bool includeDaysOff, std::int32_t days,
                                                  DateValue first, DateValue last) {
    std::vector<RestfulLeave> leaves;
    for (DateValue d = first; d <= last; d.AddDays(1)) {
        leaves.push_back(ReferenceLeave(calendar, includeDaysOff, d, days));
    }
    std::stable_sort(
        leaves.begin(), leaves.end(),
        [](const RestfulLeave& a, const RestfulLeave& b) { return a.restDays > b.restDays; });
    return leaves;
}

// A placement by its parts' first days and lengths, in date order (a shorter part first on
// the same day); the order of ties.
using PlacementKey = std::vector<std::pair<double, std::int32_t>>;

inline PlacementKey KeyOf(const PartsPlacement& placement) {
    PlacementKey key;
    for (const RestfulLeave& part : placement.parts)
        key.emplace_back(part.firstDay.StoredCount(), part.days);
    return key;
}

// Every way to start each part on a day of the period, kept when no part starts before the
// first working day after an earlier one has passed; equal parts swapped are one placement.
// The `top` best, most rest first, then by key. `leaveOf(start index, length)` gives a leave.
inline std::vector<PartsPlacement> BruteForcePlacements(
    const std::vector<std::int32_t>& lengths, std::int32_t periodDays, std::size_t top,
    const std::function<RestfulLeave(std::int32_t, std::int32_t)>& leaveOf) {
    std::map<std::pair<std::int32_t, std::int32_t>, RestfulLeave> leaves;
    for (const std::int32_t length : lengths) {
        for (std::int32_t start = 0; start < periodDays; ++start)
            leaves[{start, length}] = leaveOf(start, length);
    }
    std::set<PlacementKey> seen;
    std::vector<PartsPlacement> all;
    std::vector<std::int32_t> starts(lengths.size(), 0);
    const std::function<void(std::size_t)> place = [&](std::size_t part) {
        if (part < lengths.size()) {
            for (starts[part] = 0; starts[part] < periodDays; ++starts[part]) place(part + 1);
            return;
        }
        PartsPlacement placement;
        for (std::size_t i = 0; i < lengths.size(); ++i)
            placement.parts.push_back(leaves.at({starts[i], lengths[i]}));
        std::sort(placement.parts.begin(), placement.parts.end(),
                  [](const RestfulLeave& a, const RestfulLeave& b) {
                      return a.firstDay < b.firstDay ||
                             (a.firstDay == b.firstDay && a.days < b.days);
                  });
        for (std::size_t i = 1; i < placement.parts.size(); ++i) {
            if (!(placement.parts[i - 1].firstWorkDay < placement.parts[i].firstDay)) return;
        }
        if (!seen.insert(KeyOf(placement)).second) return;
        for (const RestfulLeave& p : placement.parts) {
            placement.restDays += p.restDays;
            placement.days += p.days;
        }
        all.push_back(std::move(placement));
    };
    place(0);
    std::sort(all.begin(), all.end(), [](const PartsPlacement& a, const PartsPlacement& b) {
        if (a.restDays != b.restDays) return a.restDays > b.restDays;
        return KeyOf(a) < KeyOf(b);
    });
    if (all.size() > top) all.resize(top);
    return all;
}
