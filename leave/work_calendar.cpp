#include "leave/work_calendar.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

#include "leave/day_number.h"
#include "leave/day_steps.h"
#include "leave/rank_select_bits.h"

namespace {

constexpr auto kFirstDay = day_number::kFirst;
constexpr auto kLastDay = day_number::kLast;
// Weekdays and the days and months of dates fall the same way in every cycle of 400 years;
// cycles are counted from 1 January 100, the range's first day.
constexpr auto kCycleDays = day_number::kCycleDays;
static_assert(day_number::WeekdayOf(kFirstDay) == day_number::WeekdayOf(kFirstDay + kCycleDays));

// The day of its cycle, for a day number inside the range.
std::int64_t DayOfCycle(std::int64_t day) {
    assert(day >= kFirstDay && day <= kLastDay);
    return (day - kFirstDay) % kCycleDays;
}

std::int32_t Saturated(std::int64_t n) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::int32_t>::max()));
}

// 64 days of a cycle's pattern from day `start` of the cycle on, past its end into the next
// cycle.
std::uint64_t CycleWindow(const RankSelectBits& cycle, std::int64_t start) {
    const auto& words = cycle.Words();
    if (start + 64 <= kCycleDays) {
        const auto w = static_cast<std::size_t>(start / 64);
        const auto shift = static_cast<int>(start % 64);
        return shift == 0 ? words[w] : words[w] >> shift | words[w + 1] << (64 - shift);
    }
    std::uint64_t window = 0;  // where the cycle wraps: once in 400 years
    for (int bit = 0; bit < 64; ++bit) {
        if (cycle.Test((start + bit) % kCycleDays)) window |= std::uint64_t{1} << bit;
    }
    return window;
}

// The weekend weekdays over one cycle.
RankSelectBits WeekendPattern(std::uint8_t weekendMask) {
    RankSelectBits weekend(kCycleDays);
    for (std::int64_t i = 0, weekday = day_number::WeekdayOf(kFirstDay); i < kCycleDays; ++i) {
        if (weekendMask >> weekday & 1u) weekend.Set(i);
        weekday = weekday == 7 ? 1 : weekday + 1;
    }
    weekend.Seal();
    return weekend;
}

// The holidays over one cycle: each day and month in every year of the cycle that has it.
RankSelectBits HolidayPattern(const std::bitset<13 * 32>& keys) {
    RankSelectBits holiday(kCycleDays);
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            if (!keys.test(static_cast<std::size_t>(month * 32 + day))) continue;
            for (int year = 100; year < 100 + day_number::kCycleYears; ++year) {
                std::int64_t number = 0;
                if (DateValue::FromParts(year, month, day, 0, 0, 0).DayNumber(number))
                    holiday.Set(number - kFirstDay);
            }
        }
    }
    holiday.Seal();
    return holiday;
}

}  // namespace

// The calendar's days off as prefix counts, rebuilt whenever the calendar changes.
class WorkCalendar::DayTables {
public:
    DayTables(std::uint8_t weekendMask, const std::bitset<13 * 32>& holidayKeys,
              const std::vector<CoveredYear>& coveredYears);

    // Over one cycle, from 1 January 100.
    RankSelectBits holidays{kCycleDays};         // a holiday
    RankSelectBits weekendHolidays{kCycleDays};  // a holiday on a weekend weekday
    RankSelectBits offWithWeekends{kCycleDays};  // a holiday or a weekend weekday

    // The days from the production calendar's first correction to its last, off with
    // weekends as it says; outside them the cycle's pattern holds.
    std::int64_t datedFirst = 0, datedEnd = 0;  // [first, end) as day numbers; empty: none
    RankSelectBits dated{0};
    std::int64_t offBeforeDated = 0;  // cycle days off with weekends before datedFirst
    std::int64_t datedExtra = 0;      // days off the corrections add (or take away, < 0)

    bool HasDated() const { return datedEnd > datedFirst; }

private:
    void LayCycle(const RankSelectBits& weekend, const RankSelectBits& holiday);
    // The covered days whose entry makes them off, or working, against the cycle's pattern.
    std::vector<std::int64_t> Corrections(const std::vector<CoveredYear>& coveredYears) const;
    void LayDatedStretch(const std::vector<std::int64_t>& corrections);
    void CheckInvariants() const;
};

// Off days of one kind as counts from the first day of a walk's range (see
// day_steps::DayOf) to the end of the range; every day outside it is a working day.
struct WorkCalendar::Span {
    // `dated`: the production calendar's tables, for off days with weekends.
    Span(const RankSelectBits& cycleOff, const DayTables* dated, std::int64_t rangeStart)
        : off(cycleOff),
          tables(dated && dated->HasDated() ? dated : nullptr),
          rangeStart(rangeStart),
          offBeforeStart(rangeStart == kFirstDay ? 0 : OffSinceFirstDay(rangeStart)) {}

    // Off days from the first day of the range to `day` (excluded), for a day inside the
    // range or just past its end.
    std::int64_t OffSinceFirstDay(std::int64_t day) const {
        if (!tables || day <= tables->datedFirst) return CycleOffSinceFirstDay(day);
        if (day < tables->datedEnd)
            return tables->offBeforeDated + tables->dated.Rank(day - tables->datedFirst);
        return CycleOffSinceFirstDay(day) + tables->datedExtra;
    }
    // The same by the cycles' own pattern.
    std::int64_t CycleOffSinceFirstDay(std::int64_t day) const {
        const std::int64_t i = day - kFirstDay;
        return i / kCycleDays * off.Ones() + off.Rank(i % kCycleDays);
    }
    // Off days in [rangeStart, day).
    std::int64_t OffBefore(std::int64_t day) const {
        return OffSinceFirstDay(std::clamp(day, rangeStart, kLastDay + 1)) - offBeforeStart;
    }
    // Working days in [rangeStart, day); negative before rangeStart, where every day works.
    std::int64_t WorkingBefore(std::int64_t day) const { return day - rangeStart - OffBefore(day); }
    // Off days in [a, b].
    std::int64_t OffWithin(std::int64_t a, std::int64_t b) const {
        return a > b ? 0 : OffBefore(b + 1) - OffBefore(a);
    }

    // The working day d with WorkingBefore(d) == n: select on the working days.
    std::int64_t SelectWorking(std::int64_t n) const {
        const std::int64_t d = SelectWorkingDay(n);
        assert(WorkingBefore(d) == n && (d < rangeStart || d > kLastDay || !IsOff(d)));
        return d;
    }

    // The day that `count` working-day steps from `day` end on.
    std::int64_t Step(std::int64_t day, std::int64_t count) const {
        if (count == 0) return day;
        return SelectWorking(count > 0 ? WorkingBefore(day + 1) + count - 1 : WorkingBefore(day) + count);
    }

    const RankSelectBits& off;
    const DayTables* tables;  // the production calendar's stretch, or none
    std::int64_t rangeStart;
    std::int64_t offBeforeStart;

private:
    std::int64_t SelectWorkingDay(std::int64_t n) const {
        if (n < 0) return rangeStart + n;
        const std::int64_t workingInRange = WorkingBefore(kLastDay + 1);
        if (n >= workingInRange) return kLastDay + 1 + (n - workingInRange);
        std::int64_t extra = 0;
        if (tables) {
            // Inside the production calendar's stretch, WorkingBefore(datedFirst + k) is the
            // stretch's zeros before k plus this.
            const std::int64_t atFirst =
                tables->datedFirst - rangeStart - tables->offBeforeDated + offBeforeStart;
            if (n >= atFirst) {
                const std::int64_t k = n - atFirst;
                if (k < tables->dated.Zeros()) return tables->datedFirst + tables->dated.SelectZero(k);
                extra = tables->datedExtra;  // after the stretch
            }
        }
        // A working day of the cycles' own pattern, with this many of them before it since
        // the first day of the range.
        const std::int64_t k = n + (rangeStart - kFirstDay) - offBeforeStart + extra;
        const std::int64_t perCycle = off.Zeros();
        assert(perCycle > 0);  // n < workingInRange
        return kFirstDay + k / perCycle * kCycleDays + off.SelectZero(k % perCycle);
    }

    // Whether a day of the range is off in these counts (for the checks of debug builds).
    bool IsOff(std::int64_t day) const { return OffSinceFirstDay(day + 1) - OffSinceFirstDay(day) == 1; }
};

WorkCalendar::DayTables::DayTables(std::uint8_t weekendMask, const std::bitset<13 * 32>& holidayKeys,
                                   const std::vector<CoveredYear>& coveredYears) {
    const RankSelectBits weekend = WeekendPattern(weekendMask);
    // A cycle is whole weeks: each weekend weekday falls in it once a week.
    assert(weekend.Ones() == std::popcount(weekendMask) * (kCycleDays / 7));
    LayCycle(weekend, HolidayPattern(holidayKeys));
    LayDatedStretch(Corrections(coveredYears));
    CheckInvariants();
}

void WorkCalendar::DayTables::LayCycle(const RankSelectBits& weekend, const RankSelectBits& holiday) {
    for (std::size_t w = 0; w < holiday.Words().size(); ++w) {
        const std::uint64_t h = holiday.Words()[w], e = weekend.Words()[w];
        holidays.Words()[w] = h;
        weekendHolidays.Words()[w] = h & e;
        offWithWeekends.Words()[w] = h | e;
    }
    holidays.Seal();
    weekendHolidays.Seal();
    offWithWeekends.Seal();
}

std::vector<std::int64_t> WorkCalendar::DayTables::Corrections(
    const std::vector<CoveredYear>& coveredYears) const {
    // Holidays stay off whatever an entry says.
    std::vector<std::int64_t> corrections;
    for (const CoveredYear& year : coveredYears) {
        for (std::size_t at = 0; at < year.kinds.size(); ++at) {
            if (year.kinds[at] == 0) continue;
            const std::int64_t day = year.firstDay + static_cast<std::int64_t>(at);
            const std::int64_t i = DayOfCycle(day);
            const bool off = holidays.Test(i) ||
                             static_cast<DatedDayKind>(year.kinds[at]) == DatedDayKind::dayOff;
            if (off != offWithWeekends.Test(i)) corrections.push_back(day);
        }
    }
    return corrections;  // in order: the covered years are
}

void WorkCalendar::DayTables::LayDatedStretch(const std::vector<std::int64_t>& corrections) {
    if (corrections.empty()) return;
    datedFirst = corrections.front();
    datedEnd = corrections.back() + 1;
    RankSelectBits stretch(datedEnd - datedFirst);
    const std::int64_t start = DayOfCycle(datedFirst);
    for (std::size_t w = 0; w < stretch.Words().size(); ++w)
        stretch.Words()[w] = CycleWindow(offWithWeekends, (start + static_cast<std::int64_t>(w) * 64) % kCycleDays);
    for (const std::int64_t day : corrections) stretch.Flip(day - datedFirst);
    stretch.Seal();
    const Span cycle(offWithWeekends, nullptr, kFirstDay);
    offBeforeDated = cycle.OffSinceFirstDay(datedFirst);
    datedExtra = stretch.Ones() - (cycle.OffSinceFirstDay(datedEnd) - offBeforeDated);
    dated = std::move(stretch);
}

void WorkCalendar::DayTables::CheckInvariants() const {
#ifndef NDEBUG
    // Weekend holidays are holidays, and holidays are off with weekends too.
    for (std::size_t w = 0; w < holidays.Words().size(); ++w) {
        const std::uint64_t h = holidays.Words()[w];
        assert((weekendHolidays.Words()[w] & ~h) == 0);
        assert((h & ~offWithWeekends.Words()[w]) == 0);
    }
    // The stretch starts and ends on a correction, and they change its days off by no more
    // than its length.
    if (HasDated()) {
        assert(dated.Size() == datedEnd - datedFirst);
        assert(dated.Test(0) != offWithWeekends.Test(DayOfCycle(datedFirst)));
        assert(dated.Test(dated.Size() - 1) != offWithWeekends.Test(DayOfCycle(datedEnd - 1)));
        assert(datedExtra >= -dated.Size() && datedExtra <= dated.Size());
    }
#endif
}

const WorkCalendar::DayTables& WorkCalendar::BuildTables() const {
    m_tables = std::make_shared<const DayTables>(m_weekendMask, m_holidayKeys, m_coveredYears);
    return *m_tables;
}

bool WorkCalendar::IsDayOff(const DateValue& date, bool bWeekends) const {
    std::int64_t day = 0;
    return date.DayNumber(day) && IsDayOffNumber(day, bWeekends);
}

bool WorkCalendar::IsDayOffNumber(std::int64_t day, bool bWeekends) const {
    const DayTables& tables = Tables();
    if (!bWeekends) return tables.holidays.Test(DayOfCycle(day));
    if (day >= tables.datedFirst && day < tables.datedEnd) return tables.dated.Test(day - tables.datedFirst);
    return tables.offWithWeekends.Test(DayOfCycle(day));
}

DateValue WorkCalendar::PrevWorkingDay(DateValue date, bool bWeekends) const {
    return StepWorkingDays(date, -1, bWeekends);
}

DateValue WorkCalendar::NextWorkingDay(DateValue date, bool bWeekends) const {
    return StepWorkingDays(date, +1, bWeekends);
}

DateValue WorkCalendar::StepWorkingDays(DateValue date, std::int32_t count, bool bWeekends) const {
    if (count == 0) return date;
    const double linear = DateValue::LinearCount(date.StoredCount());
    const auto walked = [&](std::int64_t days) {
        return date.WithStoredCount(DateValue::FromLinear(day_steps::Walk(linear, days)));
    };
    // A date without calendar parts, or one so far out that no step reaches the range,
    // meets no day off on its way.
    if (date.Status() != DateStatus::valid || !day_steps::IsNear(linear)) return walked(count);

    const day_steps::DayOfCount at = day_steps::DayOf(linear, date.StoredCount());
    const DayTables& tables = Tables();
    const Span span(bWeekends ? tables.offWithWeekends : tables.holidays,
                    bWeekends ? &tables : nullptr, at.rangeStart);
    const std::int64_t moved = span.Step(at.day, count) - at.day;
    // From a midnight every step is exact; with a time of day a step may round.
    if (day_number::IsWhole(linear))
        return date.WithStoredCount(DateValue::FromLinear(linear + static_cast<double>(moved)));
    return walked(moved);
}

std::int32_t WorkCalendar::CountWorkingDays(const DateValue& from, const DateValue& to,
                                            bool bWeekends) const {
    if (from.Status() != DateStatus::valid || to.Status() != DateStatus::valid) return 0;
    const double first = DateValue::LinearCount(from.StoredCount());
    const double last = DateValue::LinearCount(to.StoredCount());
    if (!(first <= last)) return 0;
    const DayTables& tables = Tables();
    const RankSelectBits& off = bWeekends ? tables.offWithWeekends : tables.holidays;
    const DayTables* dated = bWeekends ? &tables : nullptr;

    // Every date the leave calculation counts is a midnight near the range.
    if (day_steps::IsNearWholeDay(first) && day_steps::IsNearWholeDay(last)) {
        const auto a = static_cast<std::int64_t>(first), b = static_cast<std::int64_t>(last);
        return Saturated(b - a + 1 - Span(off, dated, kFirstDay).OffWithin(a, b));
    }
    const day_steps::RangeVisit visit = day_steps::VisitedRangeDays(first, last);
    const std::int64_t offDays = Span(off, dated, visit.rangeStart).OffWithin(visit.first, visit.last);
    if (const auto visited = day_steps::WalkLength(first, last))
        return Saturated(static_cast<std::int64_t>(*visited) - offDays);
    // A walk that never ends: the days of the range between the two dates.
    return Saturated(std::max<std::int64_t>(visit.last - visit.first + 1, 0) - offDays);
}

WorkCalendar::HolidaysFound WorkCalendar::HolidaysWithin(const DateValue& from,
                                                         const DateValue& to) const {
    if (from.Status() != DateStatus::valid || to.Status() != DateStatus::valid)
        return HolidaysFound::none;
    const double first = DateValue::LinearCount(from.StoredCount());
    const double last = DateValue::LinearCount(to.StoredCount());
    if (!(first <= last)) return HolidaysFound::none;

    day_steps::RangeVisit visit;
    if (day_steps::IsNearWholeDay(first) && day_steps::IsNearWholeDay(last)) {
        visit.first = std::max(static_cast<std::int64_t>(first), kFirstDay);
        visit.last = std::min(static_cast<std::int64_t>(last), kLastDay);
        visit.rangeStart = kFirstDay;
    } else {
        visit = day_steps::VisitedRangeDays(first, last);
    }
    const DayTables& tables = Tables();
    if (Span(tables.weekendHolidays, nullptr, visit.rangeStart).OffWithin(visit.first, visit.last) > 0)
        return HolidaysFound::onWeekendDay;
    if (Span(tables.holidays, nullptr, visit.rangeStart).OffWithin(visit.first, visit.last) > 0)
        return HolidaysFound::onWorkingWeekday;
    return HolidaysFound::none;
}

void WorkCalendar::ClearWeekendDays() {
    m_weekendDays.clear();
    m_weekendMask = 0;
    Changed();
}

void WorkCalendar::AddWeekendDay(std::uint32_t dayOfWeek) {
    m_weekendDays.push_back(dayOfWeek);
    // Numbers outside 1-7 come only from a damaged file; they match no date.
    if (dayOfWeek >= 1 && dayOfWeek <= 7)
        m_weekendMask |= static_cast<std::uint8_t>(1u << dayOfWeek);
    Changed();
}

void WorkCalendar::ClearHolidays() {
    m_holidays.clear();
    m_holidayKeys.reset();
    Changed();
}

void WorkCalendar::AddHoliday(const DateValue& holiday) {
    m_holidays.push_back(holiday);
    // A holiday without calendar parts (29 February moved into a common year) matches nothing.
    if (const auto parts = holiday.Calendar())
        m_holidayKeys.set(static_cast<std::size_t>(parts->month * 32 + parts->day));
    Changed();
}

void WorkCalendar::SetProductionCalendar(const std::vector<ProductionYear>& years) {
    m_usesProductionCalendar = true;
    m_coveredYears.clear();
    for (const ProductionYear& year : years) {
        std::int64_t firstDay = 0, lastDay = 0;
        if (!DateValue::FromParts(year.year, 1, 1, 0, 0, 0).DayNumber(firstDay) ||
            !DateValue::FromParts(year.year, 12, 31, 0, 0, 0).DayNumber(lastDay))
            continue;
        CoveredYear covered{year.year, firstDay,
                            std::vector<std::uint8_t>(static_cast<std::size_t>(lastDay - firstDay + 1))};
        for (const DatedDay& entry : year.days) {
            std::int64_t day = 0;
            const auto kind = static_cast<std::uint8_t>(entry.kind);
            if (kind < 1 || kind > 3 ||
                !DateValue::FromParts(year.year, entry.month, entry.day, 0, 0, 0).DayNumber(day))
                continue;
            covered.kinds[static_cast<std::size_t>(day - firstDay)] = kind;
        }
        const auto at = std::lower_bound(
            m_coveredYears.begin(), m_coveredYears.end(), firstDay,
            [](const CoveredYear& y, std::int64_t d) { return y.firstDay < d; });
        if (at != m_coveredYears.end() && at->firstDay == firstDay) {
            *at = std::move(covered);
        } else {
            m_coveredYears.insert(at, std::move(covered));
        }
    }
    m_coveredRuns.clear();
    for (const CoveredYear& year : m_coveredYears) {
        const std::int64_t end = year.firstDay + static_cast<std::int64_t>(year.kinds.size());
        if (!m_coveredRuns.empty() && m_coveredRuns.back().end == year.firstDay) {
            m_coveredRuns.back().end = end;
        } else {
            m_coveredRuns.push_back({year.firstDay, end});
        }
    }
    Changed();
}

void WorkCalendar::ClearProductionCalendar() {
    m_usesProductionCalendar = false;
    m_coveredYears.clear();
    m_coveredRuns.clear();
    Changed();
}

bool WorkCalendar::CoversYear(int year) const {
    const auto at = std::lower_bound(
        m_coveredYears.begin(), m_coveredYears.end(), year,
        [](const CoveredYear& covered, int y) { return covered.year < y; });
    return at != m_coveredYears.end() && at->year == year;
}

bool WorkCalendar::CoversAllOf(const DateValue& from, const DateValue& to) const {
    std::int64_t first = 0, last = 0;
    if (!from.DayNumber(first) || !to.DayNumber(last)) return false;
    // The run of consecutive covered years that holds the first day must hold the last.
    const auto after = std::upper_bound(
        m_coveredRuns.begin(), m_coveredRuns.end(), first,
        [](std::int64_t d, const CoveredRun& run) { return d < run.first; });
    return after != m_coveredRuns.begin() && last < std::prev(after)->end;
}

std::optional<DatedDayKind> WorkCalendar::DatedKind(const DateValue& date) const {
    std::int64_t day = 0;
    if (!m_usesProductionCalendar || !date.DayNumber(day)) return std::nullopt;
    return DatedKindNumber(day);
}

std::optional<DatedDayKind> WorkCalendar::DatedKindNumber(std::int64_t day) const {
    const auto after = std::upper_bound(
        m_coveredYears.begin(), m_coveredYears.end(), day,
        [](std::int64_t d, const CoveredYear& year) { return d < year.firstDay; });
    if (after == m_coveredYears.begin()) return std::nullopt;
    const CoveredYear& year = *std::prev(after);
    const std::int64_t at = day - year.firstDay;
    if (at >= static_cast<std::int64_t>(year.kinds.size()) || year.kinds[static_cast<std::size_t>(at)] == 0)
        return std::nullopt;
    return static_cast<DatedDayKind>(year.kinds[static_cast<std::size_t>(at)]);
}
