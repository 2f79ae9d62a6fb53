#include "leave/leave_balance.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "leave/day_number.h"
#include "leave/leave_calculation.h"

namespace {

// Beyond every date a query is asked about, with room to add a year to it.
constexpr std::int64_t kNoLimit = std::int64_t{1} << 40;

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

constexpr bool IsLeapYear(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int DaysInMonth(std::int64_t y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// The same day `months` later; where that month is shorter, the first of the month after it,
// so that a month counted from the 31st ends on the last day of a shorter month.
std::int64_t AddMonths(std::int64_t day, std::int32_t months) {
    const day_number::Civil c = day_number::ToCivil(day);
    const std::int64_t index = std::int64_t{c.year} * 12 + (c.month - 1) + months;
    const std::int64_t year = FloorDiv(index, 12);
    const int month = static_cast<int>(index - year * 12) + 1;
    const int last = DaysInMonth(year, month);
    if (c.day > last) {
        return day_number::FromCivil(year, static_cast<unsigned>(month),
                                     static_cast<unsigned>(last)) +
               1;
    }
    return day_number::FromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(c.day));
}

std::optional<std::int64_t> DayOf(const DateValue& date) {
    std::int64_t day = 0;
    if (!date.DayNumber(day)) return std::nullopt;
    return day;
}

DateValue DateOf(std::int64_t day) {
    return DateValue::FromStoredCount(static_cast<double>(day));
}

struct Span {
    std::int64_t first, last;
};

// The spans in order, overlapping and touching ones joined.
std::vector<Span> Joined(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.first < b.first; });
    std::vector<Span> joined;
    for (const Span& span : spans) {
        if (!joined.empty() && span.first <= joined.back().last + 1) {
            joined.back().last = std::max(joined.back().last, span.last);
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

// Where the counting of days from a working year's first day stops: on the day its counted
// days reach `target`, or on `limit` short of it.
struct Reach {
    std::int64_t day;
    std::int64_t counted;  // from the first day to `day`, both included
};

// One pass over the segments from `next` on, the first that may reach `start`. Only the
// first kUnpaidDaysCounted unpaid days from `start` on count.
template <class Segments>
Reach Advance(const Segments& segments, std::size_t next, std::int64_t start, std::int64_t target,
              std::int64_t limit) {
    std::int64_t counted = 0;
    std::int64_t unpaid = 0;
    std::int64_t day = start;  // the first day not yet looked at
    for (std::size_t i = next; i < segments.size() && segments[i].first <= limit; ++i) {
        const auto& segment = segments[i];
        if (segment.last < day) continue;
        if (segment.first > day) {
            // Counted days up to the segment, all before the limit.
            const std::int64_t n = segment.first - day;
            if (counted + n >= target) return {day + (target - counted) - 1, target};
            counted += n;
            day = segment.first;
        }
        const std::int64_t last = std::min(segment.last, limit);
        if (segment.unpaid) {
            const std::int64_t free = std::min(kUnpaidDaysCounted - unpaid, last - day + 1);
            if (counted + free >= target) return {day + (target - counted) - 1, target};
            counted += free;
            unpaid += free;
        }
        day = last + 1;
        if (day > limit) return {limit, counted};
    }
    const std::int64_t rest = limit - day + 1;
    if (counted + rest >= target) return {day + (target - counted) - 1, target};
    return {limit, counted + rest};
}

// Months of service from a working year's first day for `counted` days counted: whole
// months to the day the service has reached, a remainder of half a month or more as one.
std::int32_t ServiceMonths(std::int64_t start, std::int64_t counted) {
    const std::int64_t reached = start + counted - 1;
    std::int32_t months = 0;
    while (months < kMonthsInYear && AddMonths(start, months + 1) - 1 <= reached) ++months;
    const std::int64_t remainder = reached - (AddMonths(start, months) - 1);
    if (months < kMonthsInYear && remainder >= kHalfMonthDays) ++months;
    return months;
}

}  // namespace

std::int64_t LeaveDays::RoundedHundredths() const {
    // twelfths × 100 ÷ 12 = twelfths × 25 ÷ 3; half up: floor(x + 1/2).
    return FloorDiv(twelfths * 50 + 3, 6);
}

TakenLeave LeaveTaken(const WorkCalendar& calendar, bool includeDaysOff, const DateValue& firstDay,
                      std::int32_t days) {
    const LeaveResult leave = LeaveFromFirstDay(calendar, includeDaysOff, firstDay, days);
    return LeaveTakenBetween(calendar, includeDaysOff, leave.values.dateFrom, leave.values.dateTo);
}

TakenLeave LeaveTakenBetween(const WorkCalendar& calendar, bool, const DateValue& firstDay,
                             const DateValue& lastDay) {
    // The law counts an annual leave in calendar days, public holidays inside not counted
    // (Labour Code, article 120), whatever the settings count its length in: holidays are
    // the only days off when weekend weekdays are not asked about.
    return {firstDay, lastDay, calendar.CountWorkingDays(firstDay, lastDay, false)};
}

LeaveBalance::LeaveBalance(const LeaveHistory& history)
    : m_hire(DayOf(history.hireDate).value_or(0)), m_annualDays(history.annualDays) {
    std::vector<Span> whole, unpaid;
    for (const UncountedPeriod& period : history.uncounted) {
        const auto first = DayOf(period.firstDay);
        const auto last = DayOf(period.lastDay);
        if (!first || !last || *last < *first) continue;
        (period.kind == UncountedKind::unpaid ? unpaid : whole).push_back({*first, *last});
    }
    whole = Joined(std::move(whole));
    unpaid = Joined(std::move(unpaid));
    // An unpaid day that an absence or a child-care leave covers too is not counted anyway:
    // it must not use the unpaid days that count.
    std::size_t w = 0;
    for (Span span : unpaid) {
        while (w < whole.size() && whole[w].last < span.first) ++w;
        for (std::size_t k = w; k < whole.size() && whole[k].first <= span.last; ++k) {
            if (whole[k].first > span.first)
                m_segments.push_back({span.first, whole[k].first - 1, true});
            span.first = std::max(span.first, whole[k].last + 1);
        }
        if (span.first <= span.last) m_segments.push_back({span.first, span.last, true});
    }
    for (const Span& span : whole) m_segments.push_back({span.first, span.last, false});
    std::sort(m_segments.begin(), m_segments.end(),
              [](const Segment& a, const Segment& b) { return a.first < b.first; });

    const std::int64_t sixMonths = AddMonths(m_hire, kFirstLeaveAfterMonths) - m_hire;
    m_firstLeaveFrom = Advance(m_segments, 0, m_hire, sixMonths, kNoLimit).day + 1;

    m_leaves.reserve(history.leaves.size());
    for (std::size_t i = 0; i < history.leaves.size(); ++i) {
        const TakenLeave& leave = history.leaves[i];
        const auto first = DayOf(leave.firstDay);
        if (!first) continue;
        m_leaves.push_back({*first, leave.days});
        if (*first < m_firstLeaveFrom) {
            m_notes.push_back({BalanceNoteKind::leaveBeforeSixMonths, i, DateOf(m_firstLeaveFrom)});
        }
    }
    std::stable_sort(m_leaves.begin(), m_leaves.end(),
                     [](const Leave& a, const Leave& b) { return a.first < b.first; });
}

DateValue LeaveBalance::FirstLeaveFrom() const {
    return DateOf(m_firstLeaveFrom);
}

BalanceOnDate LeaveBalance::On(const DateValue& date) const {
    const auto day = DayOf(date);
    return day ? Walk(*day) : BalanceOnDate{};
}

BalanceOnDate LeaveBalance::Walk(std::int64_t date) const {
    BalanceOnDate result;
    if (date < m_hire) return result;

    // The working years up to the one the date lies in.
    std::vector<std::int64_t> firsts;
    std::size_t next = 0;
    for (std::int64_t start = m_hire;;) {
        while (next < m_segments.size() && m_segments[next].last < start) ++next;
        const std::int64_t yearDays = AddMonths(start, kMonthsInYear) - start;
        const Reach end = Advance(m_segments, next, start, yearDays, kNoLimit);
        WorkingYear year;
        year.firstDay = DateOf(start);
        year.lastDay = DateOf(end.day);
        year.notCountedDays = static_cast<std::int32_t>(end.day - start + 1 - yearDays);
        firsts.push_back(start);
        if (end.day <= date) {
            year.serviceMonths = kMonthsInYear;
            year.earned = LeaveDays::Whole(m_annualDays);
            result.years.push_back(year);
            if (end.day == date) break;
            start = end.day + 1;
            continue;
        }
        const Reach served = Advance(m_segments, next, start, yearDays, date);
        year.serviceMonths = ServiceMonths(start, served.counted);
        year.earned = {std::int64_t{m_annualDays} * year.serviceMonths};
        result.years.push_back(year);
        break;
    }

    // The leaves begun by the date, each day charged to the oldest year with days left.
    std::vector<std::int64_t> used(result.years.size(), 0);
    std::size_t oldest = 0;
    for (const Leave& leave : m_leaves) {
        if (leave.first > date) break;
        const auto after = std::upper_bound(firsts.begin(), firsts.end(), leave.first);
        const std::size_t own =
            after == firsts.begin() ? 0 : static_cast<std::size_t>(after - firsts.begin() - 1);
        std::int64_t days = leave.days;
        while (days > 0 && oldest <= own) {
            const std::int64_t room = m_annualDays - used[oldest];
            if (room <= 0) {
                ++oldest;
                continue;
            }
            const std::int64_t taken = std::min(room, days);
            used[oldest] += taken;
            days -= taken;
        }
        used[own] += days;
    }
    for (std::size_t i = 0; i < result.years.size(); ++i) {
        WorkingYear& year = result.years[i];
        year.used = LeaveDays::Whole(used[i]);
        result.earned += year.earned;
        result.used += year.used;
    }
    return result;
}

Payout LeaveBalance::OnLeaving(const DateValue& lastWorkingDay) const {
    Payout payout;
    payout.balance = On(lastWorkingDay);
    if (!payout.balance.years.empty()) {
        WorkingYear& last = payout.balance.years.back();
        if (last.serviceMonths >= kFullYearFromMonths && last.serviceMonths < kMonthsInYear) {
            const LeaveDays full = LeaveDays::Whole(m_annualDays);
            payout.balance.earned += full - last.earned;
            last.earned = full;
            payout.rule = PayoutRule::fullYearFromElevenMonths;
        }
    }
    payout.days = payout.balance.Balance();
    return payout;
}
