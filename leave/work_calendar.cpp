#include "leave/work_calendar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "leave/day_steps.h"

namespace {

constexpr auto kFirstDay = static_cast<std::int64_t>(DateValue::kMinDay);
constexpr auto kLastDay = static_cast<std::int64_t>(DateValue::kMaxDay);

// The Gregorian calendar repeats every 400 years, which are exactly 146097 days and 20871
// weeks, so weekdays and recurring holidays fall the same way in every such cycle. Cycles
// are counted from 1 January 100.
constexpr std::int64_t kCycleDays = 146097;

// Within 2^40 days of the epoch a double holds a day to far below a second, so steps of a
// whole day keep the time of day; and no count of steps that fits 32 bits (nor the count
// of a walk that this code still walks) reaches the range from beyond it.
constexpr double kNear = 1099511627776.0;
// Days of a walk counted before its count is known to exceed INT32_MAX whatever the range
// holds.
constexpr std::uint64_t kWalkCap = std::uint64_t{1} << 33;

std::int64_t CycleIndex(std::int64_t day) {
    return (day - kFirstDay) % kCycleDays;  // days inside the range only
}

// 1 = Sunday ... 7 = Saturday, for a day number inside the range.
int WeekdayOfDayNumber(std::int64_t day) {
    constexpr int kFirstWeekday = static_cast<int>(((kFirstDay + 6) % 7 + 7) % 7) + 1;
    return static_cast<int>((day - kFirstDay + kFirstWeekday - 1) % 7) + 1;
}

std::int32_t Saturated(std::int64_t n) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::int32_t>::max()));
}

// The position of the set bit of a word that has `rank` set bits before it: a byte at a
// time, then a table of every byte's set bits in order.
int SelectInWord(std::uint64_t word, std::int64_t rank) {
    struct ByteTables {
        std::array<std::uint8_t, 256> count{};
        std::array<std::array<std::uint8_t, 8>, 256> position{};
        ByteTables() {
            for (int b = 0; b < 256; ++b) {
                for (int bit = 0; bit < 8; ++bit) {
                    if (b >> bit & 1) position[b][count[b]++] = static_cast<std::uint8_t>(bit);
                }
            }
        }
    };
    static const ByteTables tables;
    for (int shift = 0;; shift += 8) {
        const auto byte = static_cast<std::size_t>(word >> shift & 0xFF);
        if (rank < tables.count[byte]) return shift + tables.position[byte][static_cast<std::size_t>(rank)];
        rank -= tables.count[byte];
    }
}

bool IsWholeNear(double linear) {
    return std::fabs(linear) < kNear && std::trunc(linear) == linear;
}

// One bit per day of a stretch of days, with the number of set bits before each word: the
// count over any part of it in constant time, and the day of the n-th clear bit from a
// guess and a step or two.
class RankedBits {
public:
    explicit RankedBits(std::int64_t length)
        : m_length(length), m_words(Words(length)), m_before(Words(length)) {}

    void Set(std::int64_t i) { m_words[Word(i)] |= Bit(i); }
    void Flip(std::int64_t i) { m_words[Word(i)] ^= Bit(i); }
    bool Test(std::int64_t i) const { return (m_words[Word(i)] & Bit(i)) != 0; }
    std::vector<std::uint64_t>& Words() { return m_words; }
    const std::vector<std::uint64_t>& Words() const { return m_words; }

    // Call once all bits are set: the bits past the end are set too, so that they are never
    // taken for a clear day.
    void Finish() {
        if (const int used = static_cast<int>(m_length % 64); used != 0)
            m_words.back() |= ~std::uint64_t{0} << used;
        std::uint32_t before = 0;
        for (std::size_t w = 0; w < m_words.size(); ++w) {
            m_before[w] = before;
            before += static_cast<std::uint32_t>(std::popcount(m_words[w]));
        }
        const auto padding = static_cast<std::int64_t>(m_words.size() * 64) - m_length;
        m_total = before - padding;
    }

    // Set bits in [0, i), for 0 <= i <= length.
    std::int64_t Before(std::int64_t i) const {
        const std::size_t w = Word(i);
        if (w == m_words.size()) return m_total;  // i == length, a multiple of 64
        return m_before[w] + std::popcount(m_words[w] & (Bit(i) - 1));
    }
    std::int64_t Total() const { return m_total; }
    std::int64_t Length() const { return m_length; }

    // The position of the clear bit that has `rank` clear bits before it (rank below the
    // number of clear bits).
    std::int64_t SelectClear(std::int64_t rank) const {
        const auto clearBefore = [this](std::size_t w) {
            return static_cast<std::int64_t>(w * 64) - m_before[w];
        };
        // Days off are spread nearly evenly: start where an even spread puts the day and
        // walk the few words to the true one.
        const std::int64_t clearTotal = m_length - m_total;
        const auto last = static_cast<std::int64_t>(m_words.size()) - 1;
        auto w = static_cast<std::size_t>(std::min(rank * m_length / clearTotal / 64, last));
        while (w > 0 && clearBefore(w) > rank) --w;
        while (w + 1 < m_words.size() && clearBefore(w + 1) <= rank) ++w;
        return static_cast<std::int64_t>(w * 64) + SelectInWord(~m_words[w], rank - clearBefore(w));
    }

private:
    static std::size_t Words(std::int64_t length) { return static_cast<std::size_t>((length + 63) / 64); }
    static std::size_t Word(std::int64_t i) { return static_cast<std::size_t>(i) / 64; }
    static std::uint64_t Bit(std::int64_t i) { return std::uint64_t{1} << (i % 64); }

    std::int64_t m_length;
    std::vector<std::uint64_t> m_words;
    std::vector<std::uint32_t> m_before;
    std::int64_t m_total = 0;
};

// 64 days of a cycle's pattern from cycle day `start` on, past its end into the next cycle.
std::uint64_t CycleWindow(const RankedBits& cycle, std::int64_t start) {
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

}  // namespace

// The calendar's days off as counts, rebuilt whenever the calendar changes.
class WorkCalendar::DayTables {
public:
    // Over one cycle, from 1 January 100.
    RankedBits holidays{kCycleDays};         // a holiday
    RankedBits weekendHolidays{kCycleDays};  // a holiday on a weekend weekday
    RankedBits offWithWeekends{kCycleDays};  // a holiday or a weekend weekday

    // The days from the production calendar's first correction to its last, off with
    // weekends as it says; outside them the cycle's pattern holds.
    std::int64_t datedFirst = 0, datedEnd = 0;  // [first, end) as day numbers; empty: none
    RankedBits dated{0};
    std::int64_t offBeforeDated = 0;  // cycle days off with weekends before datedFirst
    std::int64_t datedExtra = 0;      // days off the corrections add (or take away, < 0)

    bool HasDated() const { return datedEnd > datedFirst; }
};

// Off days of one kind over a stretch of days that starts at `lo` (the first day of the
// range, or the second where a time of day makes the first no date) and ends with the
// range; every day outside it is a working day.
struct WorkCalendar::Span {
    // `dated`: the production calendar's tables, for off days with weekends.
    Span(const RankedBits& bits, const DayTables* dated, std::int64_t lo)
        : off(bits),
          tables(dated && dated->HasDated() ? dated : nullptr),
          lo(lo),
          offAtLo(lo == kFirstDay ? 0 : Raw(lo)) {}

    // Off days from the first day of the range to `day` (excluded), for a day inside it or
    // just past its end.
    std::int64_t Raw(std::int64_t day) const {
        if (!tables || day <= tables->datedFirst) return CycleRaw(day);
        if (day < tables->datedEnd) return tables->offBeforeDated + tables->dated.Before(day - tables->datedFirst);
        return CycleRaw(day) + tables->datedExtra;
    }
    // The same by the cycles' own pattern.
    std::int64_t CycleRaw(std::int64_t day) const {
        const std::int64_t i = day - kFirstDay;
        return i / kCycleDays * off.Total() + off.Before(i % kCycleDays);
    }
    // Off days in [lo, day).
    std::int64_t OffBefore(std::int64_t day) const {
        return Raw(std::clamp(day, lo, kLastDay + 1)) - offAtLo;
    }
    // Working days in [lo, day); negative before lo, where every day works.
    std::int64_t Work(std::int64_t day) const { return day - lo - OffBefore(day); }
    // Off days in [a, b].
    std::int64_t OffWithin(std::int64_t a, std::int64_t b) const {
        return a > b ? 0 : OffBefore(b + 1) - OffBefore(a);
    }

    // The working day d with Work(d) == n.
    std::int64_t Select(std::int64_t n) const {
        if (n < 0) return lo + n;
        const std::int64_t workInRange = Work(kLastDay + 1);
        if (n >= workInRange) return kLastDay + 1 + (n - workInRange);
        std::int64_t extra = 0;
        if (tables) {
            // Inside the production calendar's stretch, Work(datedFirst + k) is the stretch's
            // clear days before k plus this.
            const std::int64_t atFirst =
                tables->datedFirst - lo - tables->offBeforeDated + offAtLo;
            if (n >= atFirst) {
                const std::int64_t rank = n - atFirst;
                if (rank < tables->dated.Length() - tables->dated.Total())
                    return tables->datedFirst + tables->dated.SelectClear(rank);
                extra = tables->datedExtra;  // after the stretch
            }
        }
        // A working day of the cycles' own pattern, with this many of them before it since
        // the first day of the range.
        const std::int64_t rank = n + (lo - kFirstDay) - offAtLo + extra;
        const std::int64_t perCycle = kCycleDays - off.Total();
        if (perCycle == 0) return kLastDay + 1;  // not reached: n < workInRange
        return kFirstDay + rank / perCycle * kCycleDays + off.SelectClear(rank % perCycle);
    }

    // The day that `count` working-day steps from `day` end on.
    std::int64_t Step(std::int64_t day, std::int64_t count) const {
        if (count == 0) return day;
        return Select(count > 0 ? Work(day + 1) + count - 1 : Work(day) + count);
    }

    const RankedBits& off;
    const DayTables* tables;  // the production calendar's stretch, or none
    std::int64_t lo;
    std::int64_t offAtLo;
};

namespace {

// The stretch of range days that a walk of one-day steps from `from` up to `to` (linear
// counts, from <= to) visits; where the walk would never end, or would reach the range only
// after far more steps than a count holds, the days of the range between the two.
struct RangeVisit {
    std::int64_t first = 1, last = 0;  // empty
    std::int64_t lo = kFirstDay;
};

RangeVisit VisitedRangeDays(double from, double to) {
    RangeVisit visit;
    if (from > static_cast<double>(kLastDay + 2)) return visit;
    if (from < static_cast<double>(kFirstDay - 2)) {
        // Start just before the range instead, at the same time of day (far out, a double
        // holds whole days only).
        constexpr double kWholeDaysOnly = 4503599627370496.0;  // 2^52
        from = from > -kWholeDaysOnly
                   ? from + std::floor(static_cast<double>(kFirstDay - 2) - from)
                   : static_cast<double>(kFirstDay - 2);
        if (from > to) return visit;
    }
    const std::int64_t nextDay = DateValue::TimeRoundsToNextDay(DateValue::FromLinear(from)) ? 1 : 0;
    visit.lo = kFirstDay + nextDay;
    const auto startDay = static_cast<std::int64_t>(std::floor(from)) + nextDay;
    std::int64_t lastDay = kLastDay;
    if (to < static_cast<double>(kLastDay + 2)) {
        lastDay = std::trunc(from) == from
                      ? static_cast<std::int64_t>(std::floor(to))
                      : startDay + static_cast<std::int64_t>(day_steps::CountUpTo(from, to, kWalkCap)) - 1;
    }
    visit.first = std::max(startDay, visit.lo);
    visit.last = std::min(lastDay, kLastDay);
    return visit;
}

}  // namespace

const WorkCalendar::DayTables& WorkCalendar::BuildTables() const {
    auto tables = std::make_shared<DayTables>();

    RankedBits weekend(kCycleDays), holiday(kCycleDays);
    for (std::int64_t i = 0, weekday = WeekdayOfDayNumber(kFirstDay); i < kCycleDays; ++i) {
        if (IsWeekendDay(static_cast<int>(weekday))) weekend.Set(i);
        weekday = weekday == 7 ? 1 : weekday + 1;
    }
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            if (!m_holidayKeys.test(static_cast<std::size_t>(month * 32 + day))) continue;
            for (int year = 100; year < 500; ++year) {  // the first cycle
                std::int64_t number = 0;
                if (DateValue::FromParts(year, month, day, 0, 0, 0).DayNumber(number))
                    holiday.Set(number - kFirstDay);
            }
        }
    }
    for (std::size_t w = 0; w < holiday.Words().size(); ++w) {
        const std::uint64_t h = holiday.Words()[w], e = weekend.Words()[w];
        tables->holidays.Words()[w] = h;
        tables->weekendHolidays.Words()[w] = h & e;
        tables->offWithWeekends.Words()[w] = h | e;
    }
    tables->holidays.Finish();
    tables->weekendHolidays.Finish();
    tables->offWithWeekends.Finish();

    // The production calendar's corrections: the days it makes off, or working, against the
    // pattern; holidays stay off.
    std::vector<std::int64_t> corrections;
    for (const CoveredYear& year : m_coveredYears) {
        for (std::size_t at = 0; at < year.kinds.size(); ++at) {
            if (year.kinds[at] == 0) continue;
            const std::int64_t day = year.firstDay + static_cast<std::int64_t>(at);
            const std::int64_t i = CycleIndex(day);
            const bool off = tables->holidays.Test(i) ||
                             static_cast<DatedDayKind>(year.kinds[at]) == DatedDayKind::dayOff;
            if (off != tables->offWithWeekends.Test(i)) corrections.push_back(day);
        }
    }
    if (!corrections.empty()) {
        tables->datedFirst = corrections.front();
        tables->datedEnd = corrections.back() + 1;
        RankedBits dated(tables->datedEnd - tables->datedFirst);
        const std::int64_t start = CycleIndex(tables->datedFirst);
        for (std::size_t w = 0; w < dated.Words().size(); ++w)
            dated.Words()[w] = CycleWindow(tables->offWithWeekends, (start + static_cast<std::int64_t>(w) * 64) % kCycleDays);
        for (const std::int64_t day : corrections) dated.Flip(day - tables->datedFirst);
        dated.Finish();
        const Span cycle(tables->offWithWeekends, nullptr, kFirstDay);
        tables->offBeforeDated = cycle.Raw(tables->datedFirst);
        tables->datedExtra = dated.Total() - (cycle.Raw(tables->datedEnd) - tables->offBeforeDated);
        tables->dated = std::move(dated);
    }
    m_tables = std::move(tables);
    return *m_tables;
}

bool WorkCalendar::IsDayOff(const DateValue& date, bool bWeekends) const {
    std::int64_t day = 0;
    return date.DayNumber(day) && IsDayOffNumber(day, bWeekends);
}

bool WorkCalendar::IsDayOffNumber(std::int64_t day, bool bWeekends) const {
    const DayTables& tables = Tables();
    if (!bWeekends) return tables.holidays.Test(CycleIndex(day));
    if (day >= tables.datedFirst && day < tables.datedEnd) return tables.dated.Test(day - tables.datedFirst);
    return tables.offWithWeekends.Test(CycleIndex(day));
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
    const auto stepped = [&](std::int64_t days) {
        const auto n = static_cast<std::uint64_t>(days < 0 ? -days : days);
        return date.WithStoredCount(DateValue::FromLinear(
            days < 0 ? day_steps::Down(linear, n) : day_steps::Up(linear, n)));
    };
    // A date without calendar parts, or one so far out that no step reaches the range,
    // meets no day off on its way.
    if (date.Status() != DateStatus::valid || !(std::fabs(linear) < kNear)) return stepped(count);

    const bool whole = std::trunc(linear) == linear;
    const std::int64_t nextDay = !whole && DateValue::TimeRoundsToNextDay(date.StoredCount()) ? 1 : 0;
    const auto day = static_cast<std::int64_t>(std::floor(linear)) + nextDay;
    const DayTables& tables = Tables();
    const Span span(bWeekends ? tables.offWithWeekends : tables.holidays,
                    bWeekends ? &tables : nullptr, kFirstDay + nextDay);
    const std::int64_t moved = span.Step(day, count) - day;
    if (whole)
        return date.WithStoredCount(DateValue::FromLinear(linear + static_cast<double>(moved)));
    return stepped(moved);
}

std::int32_t WorkCalendar::CountWorkingDays(const DateValue& from, const DateValue& to,
                                            bool bWeekends) const {
    if (from.Status() != DateStatus::valid || to.Status() != DateStatus::valid) return 0;
    const double first = DateValue::LinearCount(from.StoredCount());
    const double last = DateValue::LinearCount(to.StoredCount());
    if (!(first <= last)) return 0;
    const DayTables& tables = Tables();
    const RankedBits& off = bWeekends ? tables.offWithWeekends : tables.holidays;
    const DayTables* dated = bWeekends ? &tables : nullptr;

    if (IsWholeNear(first) && IsWholeNear(last)) {  // every date the leave calculation counts
        const auto a = static_cast<std::int64_t>(first), b = static_cast<std::int64_t>(last);
        return Saturated(b - a + 1 - Span(off, dated, kFirstDay).OffWithin(a, b));
    }
    const RangeVisit visit = VisitedRangeDays(first, last);
    const std::int64_t offDays = Span(off, dated, visit.lo).OffWithin(visit.first, visit.last);
    constexpr double kTwoTo53 = 9007199254740992.0;
    const bool ends = (first >= -kTwoTo53 && last < kTwoTo53) || day_steps::UpLimit(first) > last;
    if (!ends) return Saturated(std::max<std::int64_t>(visit.last - visit.first + 1, 0) - offDays);
    return Saturated(static_cast<std::int64_t>(day_steps::CountUpTo(first, last, kWalkCap)) - offDays);
}

WorkCalendar::HolidaysFound WorkCalendar::HolidaysWithin(const DateValue& from,
                                                         const DateValue& to) const {
    if (from.Status() != DateStatus::valid || to.Status() != DateStatus::valid)
        return HolidaysFound::none;
    const double first = DateValue::LinearCount(from.StoredCount());
    const double last = DateValue::LinearCount(to.StoredCount());
    if (!(first <= last)) return HolidaysFound::none;

    RangeVisit visit;
    if (IsWholeNear(first) && IsWholeNear(last)) {
        visit.first = std::max(static_cast<std::int64_t>(first), kFirstDay);
        visit.last = std::min(static_cast<std::int64_t>(last), kLastDay);
    } else {
        visit = VisitedRangeDays(first, last);
    }
    const DayTables& tables = Tables();
    if (Span(tables.weekendHolidays, nullptr, visit.lo).OffWithin(visit.first, visit.last) > 0)
        return HolidaysFound::onWeekendDay;
    if (Span(tables.holidays, nullptr, visit.lo).OffWithin(visit.first, visit.last) > 0)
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
