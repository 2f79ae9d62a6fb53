// The best dates for a leave: where to put it, or its parts, for the most days of rest.
//
// The days of rest of a leave are the days from the day after the last working day before it
// to the day before the first working day after it: `first working day - last working day
// - 1`. Weekends, holidays and moved days off next to the leave, and those inside it that do
// not count, come free. Every leave here is the one the window calculates from a first day
// and a duration with the pin pressed (LeaveFromFirstDay), under the same calendar and
// counting mode, so the lengths are counted as the settings count.
//
// A leave belongs to a period when its first day lies in it, wherever it ends. Ties rank the
// earlier leave first; for placements of parts, the one whose parts, in date order, start
// earlier (then the shorter part first where two placements start a part on the same day).
//
// Requests are checked, and a request that cannot be answered is refused with a typed
// reason; the texts are made where they are shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "leave/date_value.h"
#include "leave/work_calendar.h"

// The days a leave may start on, both included.
struct StartPeriod {
    DateValue first;
    DateValue last;
};

// 1 January to 31 December of a year (100-9999).
StartPeriod YearPeriod(int year);

// The longest period searched: ten years of start days.
inline constexpr std::int64_t kMaxStartPeriodDays = 3660;

// When the parts of a leave add up to this many days or more, one of them must be at least
// this long (Labour Code, article 125).
inline constexpr std::int32_t kUnbrokenPartDays = 14;
// The most parts a leave is split into, and the most placements one search gives.
inline constexpr std::size_t kMaxLeaveParts = 16;
inline constexpr std::size_t kMaxPlacements = 1000;

// One leave and its days of rest.
struct RestfulLeave {
    DateValue firstDay;
    DateValue lastDay;
    DateValue lastWorkDay;   // the last working day before it
    DateValue firstWorkDay;  // the first working day after it
    std::int32_t days = 0;   // its duration as counted
    std::int32_t restDays = 0;

    double RestPerLeaveDay() const { return static_cast<double>(restDays) / days; }

    friend bool operator==(const RestfulLeave&, const RestfulLeave&) = default;
};

enum class BestDatesRefusal : std::uint8_t {
    none,
    lengthOutOfRange,  // a length of the leave or a part outside kMinLeaveDays-kMaxLeaveDays
    periodNotValid,    // a bound without calendar parts, or the last day before the first
    periodTooLong,     // more than kMaxStartPeriodDays start days
    noParts,
    tooManyParts,    // more than kMaxLeaveParts
    noUnbrokenPart,  // the parts add up to kUnbrokenPartDays or more, none is that long
    searchTooLarge,  // the period, the kinds of parts and the placements asked, together
};

// Every start day of the period with its leave of `days` days, most days of rest first. A
// start day whose leave or working days fall outside 1 January 100 - 31 December 9999 is
// left out; so the list is empty only when no start day has a leave within the range.
struct RankedStarts {
    BestDatesRefusal refusal = BestDatesRefusal::none;
    std::vector<RestfulLeave> leaves;
};
RankedStarts RankStartDays(const WorkCalendar& calendar, bool includeDaysOff, std::int32_t days,
                           const StartPeriod& period);

// A leave in parts: one leave a part, in date order. Parts do not overlap, and the first
// working day after a part comes before the next part's first day.
struct PartsPlacement {
    std::vector<RestfulLeave> parts;
    std::int32_t restDays = 0;  // of all parts together
    std::int32_t days = 0;      // the parts' durations together

    double RestPerLeaveDay() const { return static_cast<double>(restDays) / days; }

    friend bool operator==(const PartsPlacement&, const PartsPlacement&) = default;
};

// The `top` placements of the parts (lengths in any order; equal lengths are interchangeable,
// so a placement is never given twice with two equal parts swapped) with every part starting
// in the period, the most days of rest in total first. Exact: the best there is, and the next
// ones after it in order. When no placement fits (the parts too long or too many for the
// period), the list is empty and nothing is refused. At most kMaxPlacements are given.
struct BestPlacements {
    BestDatesRefusal refusal = BestDatesRefusal::none;
    std::vector<PartsPlacement> placements;
};
BestPlacements BestPartsPlacements(const WorkCalendar& calendar, bool includeDaysOff,
                                   const std::vector<std::int32_t>& parts,
                                   const StartPeriod& period, std::size_t top);

// The checks of a request alone, for a form that answers while it is filled in.
BestDatesRefusal CheckLeaveLength(std::int32_t days);
BestDatesRefusal CheckStartPeriod(const StartPeriod& period);
BestDatesRefusal CheckLeaveParts(const std::vector<std::int32_t>& parts);

// The lengths of parts as a person writes them: whole numbers separated by commas, plus signs
// or blanks ("14, 7, 7", "14+7+7"). Nothing when the text holds anything else, or no number,
// or two separators with no number between them. The lengths are not checked here
// (CheckLeaveParts is); a number too long to hold comes out as kMaxLeaveDays + 1.
std::optional<std::vector<std::int32_t>> ParseLeaveParts(std::string_view text);
