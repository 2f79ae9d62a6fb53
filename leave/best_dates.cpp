#include "leave/best_dates.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <optional>

#include "leave/day_number.h"
#include "leave/leave_calculation.h"

namespace {

// The start days of a checked period as day numbers.
struct PeriodDays {
    std::int64_t first = 0;
    std::int64_t count = 0;
};

std::optional<PeriodDays> DaysOf(const StartPeriod& period) {
    std::int64_t first = 0, last = 0;
    if (!period.first.DayNumber(first) || !period.last.DayNumber(last) || last < first)
        return std::nullopt;
    return PeriodDays{first, last - first + 1};
}

BestDatesRefusal CheckPeriodDays(const StartPeriod& period, std::optional<PeriodDays>& days) {
    days = DaysOf(period);
    if (!days) return BestDatesRefusal::periodNotValid;
    if (days->count > kMaxStartPeriodDays) return BestDatesRefusal::periodTooLong;
    return BestDatesRefusal::none;
}

DateValue DateOfDay(std::int64_t day) {
    return DateValue::FromStoredCount(static_cast<double>(day));
}

// The leave the window calculates from this first day and duration, with its days of rest;
// nothing when one of its days has no calendar parts.
std::optional<RestfulLeave> LeaveFrom(const WorkCalendar& calendar, bool includeDaysOff,
                                      std::int64_t firstDay, std::int32_t days) {
    const LeaveResult result =
        LeaveFromFirstDay(calendar, includeDaysOff, DateOfDay(firstDay), days);
    const LeaveValues& leave = result.values;
    std::int64_t lastDay = 0, lastWorkDay = 0, firstWorkDay = 0;
    if (!leave.dateTo.DayNumber(lastDay) || !leave.lastWorkDay.DayNumber(lastWorkDay) ||
        !leave.firstWorkDay.DayNumber(firstWorkDay))
        return std::nullopt;
    return RestfulLeave{.firstDay = leave.dateFrom,
                        .lastDay = leave.dateTo,
                        .lastWorkDay = leave.lastWorkDay,
                        .firstWorkDay = leave.firstWorkDay,
                        .days = leave.days,
                        .restDays = static_cast<std::int32_t>(firstWorkDay - lastWorkDay - 1)};
}

// The day number of a leave's first working day after it (it has one: LeaveFrom checked).
std::int64_t FirstWorkDayNumber(const RestfulLeave& leave) {
    std::int64_t day = 0;
    leave.firstWorkDay.DayNumber(day);
    return day;
}

bool RanksBefore(const RestfulLeave& a, const RestfulLeave& b) {
    if (a.restDays != b.restDays) return a.restDays > b.restDays;
    return a.firstDay < b.firstDay;
}

// The exact search for the best placements of parts: dynamic programming over the start
// days of the period, from the last to the first, with the parts still to place as state.
// Parts of one length are one kind with a count, so the state is how many of each kind are
// left, and two equal parts are never told apart. A cell (day, parts left) holds the best
// `top` placements of those parts with every part starting on that day or later, in rank
// order; each is either the cell of the next day's (nothing starts today) or a part of
// some kind starting today followed by a placement of the rest from the day after the
// part's first working day. The ranked lists of those few choices, merged, give the cell's.
class PlacementSearch {
public:
    // The most list entries the search keeps at once (8 bytes each).
    static constexpr std::size_t kMaxEntries = std::size_t{1} << 22;

    PlacementSearch(const std::vector<std::int32_t>& parts, const PeriodDays& period,
                    std::size_t top)
        : m_period(period), m_top(top) {
        std::vector<std::int32_t> lengths = parts;
        std::sort(lengths.begin(), lengths.end());
        for (std::size_t i = 0; i < lengths.size();) {
            std::size_t j = i;
            while (j < lengths.size() && lengths[j] == lengths[i]) ++j;
            m_kinds.push_back({lengths[i], static_cast<std::int32_t>(j - i), m_states, {}});
            m_states *= j - i + 1;
            i = j;
        }
    }

    // Whether the lists fit the memory the search allows itself.
    bool Fits() const {
        const auto cells = static_cast<std::size_t>(m_period.count + 1) * m_states;
        return cells <= kMaxEntries / m_top;
    }

    std::vector<PartsPlacement> Run(const WorkCalendar& calendar, bool includeDaysOff) {
        for (Kind& kind : m_kinds) {
            kind.leaves.reserve(static_cast<std::size_t>(m_period.count));
            for (std::int64_t day = 0; day < m_period.count; ++day) {
                kind.leaves.push_back(
                    LeaveFrom(calendar, includeDaysOff, m_period.first + day, kind.length));
            }
        }
        const auto cells = static_cast<std::size_t>(m_period.count + 1) * m_states;
        m_entries.assign(cells * m_top, Entry{});
        m_sizes.assign(cells, 0);
        for (std::int64_t day = m_period.count; day >= 0; --day) {
            for (std::size_t left = 0; left < m_states; ++left) FillCell(day, left);
        }
        return Placements();
    }

private:
    struct Kind {
        std::int32_t length;
        std::int32_t count;
        std::size_t stride;                               // of its count in a state's number
        std::vector<std::optional<RestfulLeave>> leaves;  // by start day of the period
    };

    // A placement in a cell's list: its total rest and how it goes on, as the choice made on
    // the cell's day and the rank of the rest of it in the cell that choice leads to.
    static constexpr std::uint8_t kNothingStarts = 0xFF;
    static constexpr std::uint8_t kNothingLeft = 0xFE;
    struct Entry {
        std::int32_t rest = 0;
        std::uint16_t rank = 0;
        std::uint8_t choice = kNothingLeft;  // or the kind of part starting on the day
    };

    // One ranked list of candidates for a cell: a cell's entries with a part's rest added.
    struct Source {
        std::size_t cell;
        std::int32_t rest;
        std::uint8_t choice;
        std::uint16_t next = 0;
    };

    std::size_t Cell(std::int64_t day, std::size_t left) const {
        return static_cast<std::size_t>(day) * m_states + left;
    }
    const Entry& EntryOf(std::size_t cell, std::size_t rank) const {
        return m_entries[cell * m_top + rank];
    }
    std::int32_t Left(std::size_t state, const Kind& kind) const {
        return static_cast<std::int32_t>(state / kind.stride %
                                         static_cast<std::size_t>(kind.count + 1));
    }
    // The day the next part may start on after this one: the day after its first working day,
    // or the period's end.
    std::int64_t NextStart(const RestfulLeave& leave) const {
        return std::min(FirstWorkDayNumber(leave) + 1 - m_period.first, m_period.count);
    }

    void FillCell(std::int64_t day, std::size_t left) {
        const std::size_t cell = Cell(day, left);
        if (left == 0) {  // nothing to place: the empty placement
            m_entries[cell * m_top] = Entry{0, 0, kNothingLeft};
            m_sizes[cell] = 1;
            return;
        }
        if (day == m_period.count) return;  // parts left and no day to start them on

        // In the order ties are broken: a part starting today before nothing starting
        // today, a shorter part before a longer one.
        Source sources[kMaxLeaveParts + 1];
        std::size_t n = 0;
        for (std::size_t k = 0; k < m_kinds.size(); ++k) {
            const Kind& kind = m_kinds[k];
            const auto& leave = kind.leaves[static_cast<std::size_t>(day)];
            if (Left(left, kind) == 0 || !leave) continue;
            const std::size_t next = Cell(NextStart(*leave), left - kind.stride);
            if (m_sizes[next] != 0)
                sources[n++] = {next, leave->restDays, static_cast<std::uint8_t>(k)};
        }
        if (const std::size_t later = Cell(day + 1, left); m_sizes[later] != 0)
            sources[n++] = {later, 0, kNothingStarts};

        std::uint16_t size = 0;
        while (size < m_top) {
            Source* best = nullptr;
            std::int32_t bestRest = 0;
            for (std::size_t s = 0; s < n; ++s) {
                Source& source = sources[s];
                if (source.next == m_sizes[source.cell]) continue;
                const std::int32_t rest = source.rest + EntryOf(source.cell, source.next).rest;
                if (!best || rest > bestRest) {
                    best = &source;
                    bestRest = rest;
                }
            }
            if (!best) break;
            m_entries[cell * m_top + size++] = Entry{bestRest, best->next++, best->choice};
        }
        m_sizes[cell] = size;
    }

    std::vector<PartsPlacement> Placements() const {
        const std::size_t all = m_states - 1;  // every part left to place
        std::vector<PartsPlacement> placements;
        for (std::size_t rank = 0; rank < m_sizes[Cell(0, all)]; ++rank) {
            PartsPlacement placement;
            std::int64_t day = 0;
            std::size_t left = all;
            std::size_t at = rank;
            for (;;) {
                const Entry& entry = EntryOf(Cell(day, left), at);
                if (entry.choice == kNothingLeft) break;
                at = entry.rank;
                if (entry.choice == kNothingStarts) {
                    ++day;
                    continue;
                }
                const Kind& kind = m_kinds[entry.choice];
                const RestfulLeave& part = *kind.leaves[static_cast<std::size_t>(day)];
                placement.parts.push_back(part);
                placement.restDays += part.restDays;
                placement.days += part.days;
                day = NextStart(part);
                left -= kind.stride;
            }
            assert(placement.restDays == EntryOf(Cell(0, all), rank).rest);
            placements.push_back(std::move(placement));
        }
        return placements;
    }

    PeriodDays m_period;
    std::size_t m_top;
    std::vector<Kind> m_kinds;
    std::size_t m_states = 1;            // the product of each kind's count + 1
    std::vector<Entry> m_entries;        // m_top a cell
    std::vector<std::uint16_t> m_sizes;  // how many of a cell's are filled
};

}  // namespace

StartPeriod YearPeriod(int year) {
    return {DateValue::FromParts(year, 1, 1, 0, 0, 0), DateValue::FromParts(year, 12, 31, 0, 0, 0)};
}

BestDatesRefusal CheckLeaveLength(std::int32_t days) {
    return days >= kMinLeaveDays && days <= kMaxLeaveDays ? BestDatesRefusal::none
                                                          : BestDatesRefusal::lengthOutOfRange;
}

BestDatesRefusal CheckStartPeriod(const StartPeriod& period) {
    std::optional<PeriodDays> days;
    return CheckPeriodDays(period, days);
}

BestDatesRefusal CheckLeaveParts(const std::vector<std::int32_t>& parts) {
    if (parts.empty()) return BestDatesRefusal::noParts;
    if (parts.size() > kMaxLeaveParts) return BestDatesRefusal::tooManyParts;
    for (const std::int32_t days : parts) {
        if (CheckLeaveLength(days) != BestDatesRefusal::none)
            return BestDatesRefusal::lengthOutOfRange;
    }
    const std::int64_t total = std::accumulate(parts.begin(), parts.end(), std::int64_t{0});
    const std::int32_t longest = *std::max_element(parts.begin(), parts.end());
    if (total >= kUnbrokenPartDays && longest < kUnbrokenPartDays)
        return BestDatesRefusal::noUnbrokenPart;
    return BestDatesRefusal::none;
}

RankedStarts RankStartDays(const WorkCalendar& calendar, bool includeDaysOff, std::int32_t days,
                           const StartPeriod& period) {
    RankedStarts ranked;
    std::optional<PeriodDays> periodDays;
    if ((ranked.refusal = CheckLeaveLength(days)) != BestDatesRefusal::none) return ranked;
    if ((ranked.refusal = CheckPeriodDays(period, periodDays)) != BestDatesRefusal::none)
        return ranked;

    ranked.leaves.reserve(static_cast<std::size_t>(periodDays->count));
    for (std::int64_t day = 0; day < periodDays->count; ++day) {
        if (auto leave = LeaveFrom(calendar, includeDaysOff, periodDays->first + day, days))
            ranked.leaves.push_back(*leave);
    }
    std::sort(ranked.leaves.begin(), ranked.leaves.end(), RanksBefore);
    return ranked;
}

BestPlacements BestPartsPlacements(const WorkCalendar& calendar, bool includeDaysOff,
                                   const std::vector<std::int32_t>& parts,
                                   const StartPeriod& period, std::size_t top) {
    BestPlacements best;
    std::optional<PeriodDays> periodDays;
    if ((best.refusal = CheckLeaveParts(parts)) != BestDatesRefusal::none) return best;
    if ((best.refusal = CheckPeriodDays(period, periodDays)) != BestDatesRefusal::none) return best;
    top = std::min(top, kMaxPlacements);
    if (top == 0) return best;

    PlacementSearch search(parts, *periodDays, top);
    if (!search.Fits()) {
        best.refusal = BestDatesRefusal::searchTooLarge;
        return best;
    }
    best.placements = search.Run(calendar, includeDaysOff);
    return best;
}

std::optional<std::vector<std::int32_t>> ParseLeaveParts(std::string_view text) {
    std::vector<std::int32_t> parts;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipBlanks();
    if (i == text.size()) return std::nullopt;
    for (;;) {
        if (i == text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
        std::int64_t days = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            days = std::min<std::int64_t>(days * 10 + (text[i] - '0'), kMaxLeaveDays + 1);
        parts.push_back(static_cast<std::int32_t>(days));
        skipBlanks();
        if (i == text.size()) return parts;
        // Blanks alone separate too: "14 7 7".
        if (text[i] == ',' || text[i] == '+') {
            ++i;
            skipBlanks();
        }
    }
}
