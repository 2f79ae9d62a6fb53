#include "leave/work_calendar.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

namespace {

// The Gregorian calendar repeats every 400 years, which are exactly 146097 days and
// 20871 weeks. A table of the month and day of every day of one such cycle turns the
// day-off test into two lookups: every keystroke in the duration box steps through up to
// eleven years of days, and a full date conversion per day would dominate it.
constexpr std::int64_t kCycleDays = 146097;

using CycleTable = std::array<std::uint16_t, static_cast<std::size_t>(kCycleDays)>;

const CycleTable& MonthDayKeys() {
    static const std::unique_ptr<const CycleTable> table = [] {
        auto keys = std::make_unique<CycleTable>();
        for (std::int64_t day = 0; day < kCycleDays; ++day) {
            const auto parts = DateValue::FromStoredCount(static_cast<double>(day)).Calendar();
            (*keys)[static_cast<std::size_t>(day)] =
                static_cast<std::uint16_t>(parts->month * 32 + parts->day);
        }
        return keys;
    }();
    return *table;
}

constexpr auto kFirstDay = static_cast<std::int64_t>(DateValue::kMinDay);
constexpr auto kLastDay = static_cast<std::int64_t>(DateValue::kMaxDay);

// 1 = Sunday ... 7 = Saturday, for a day number inside the range.
int WeekdayOfDayNumber(std::int64_t day) {
    constexpr auto kFirstWeekday = static_cast<std::uint64_t>(((kFirstDay + 6) % 7 + 7) % 7);
    return static_cast<int>((static_cast<std::uint64_t>(day - kFirstDay) + kFirstWeekday) % 7) + 1;
}

// The day number of a valid value at midnight, inside the range or beyond it (where no
// day is off); false for anything else, which is then stepped as a date.
bool WholeDayNumber(const DateValue& date, std::int64_t& day) {
    constexpr double kFarOut = 1e9;
    const double count = date.StoredCount();
    if (date.Status() != DateStatus::valid || !(count > -kFarOut && count < kFarOut)) return false;
    day = static_cast<std::int64_t>(count);
    return static_cast<double>(day) == count;
}

}  // namespace

bool WorkCalendar::IsDayOff(const DateValue& date, bool bWeekends) const {
    std::int64_t day = 0;
    return date.DayNumber(day) && IsDayOffNumber(day, bWeekends);
}

inline bool WorkCalendar::IsDayOffNumber(std::int64_t day, bool bWeekends) const {
    if (day < kFirstDay || day > kLastDay) return false;
    return (bWeekends && IsWeekendLikeNumber(day)) || IsHolidayNumber(day);
}

inline bool WorkCalendar::IsWeekendLikeNumber(std::int64_t day) const {
    const bool weekend = IsWeekendDay(WeekdayOfDayNumber(day));
    if (!m_usesProductionCalendar) return weekend;
    switch (DatedKindNumber(day).value_or(DatedDayKind{0})) {
        case DatedDayKind::dayOff: return true;
        case DatedDayKind::shortened:
        case DatedDayKind::workingWeekend: return false;
    }
    return weekend;
}

std::optional<DatedDayKind> WorkCalendar::DatedKindNumber(std::int64_t day) const {
    const auto after = std::upper_bound(
        m_coveredYears.begin(), m_coveredYears.end(), day,
        [](std::int64_t d, const CoveredYear& year) { return d < year.firstDay; });
    if (after == m_coveredYears.begin()) return std::nullopt;
    const CoveredYear& year = *std::prev(after);
    const std::int64_t dayOfYear = day - year.firstDay;
    if (dayOfYear >= static_cast<std::int64_t>(year.kinds.size())) return std::nullopt;
    const std::uint8_t kind = year.kinds[static_cast<std::size_t>(dayOfYear)];
    if (kind == 0) return std::nullopt;
    return static_cast<DatedDayKind>(kind);
}

inline bool WorkCalendar::IsHolidayNumber(std::int64_t day) const {
    // Counted from the first day of the range the number is never negative: one unsigned
    // remainder instead of two signed ones.
    constexpr auto kFirstInCycle =
        static_cast<std::uint64_t>((kFirstDay % kCycleDays + kCycleDays) % kCycleDays);
    const auto inCycle = (static_cast<std::uint64_t>(day - kFirstDay) + kFirstInCycle) % kCycleDays;
    return m_holidayKeys.test(MonthDayKeys()[inCycle]);
}

DateValue WorkCalendar::PrevWorkingDay(DateValue date, bool bWeekends) const {
    return StepWorkingDays(date, -1, bWeekends);
}

DateValue WorkCalendar::NextWorkingDay(DateValue date, bool bWeekends) const {
    return StepWorkingDays(date, +1, bWeekends);
}

DateValue WorkCalendar::StepWorkingDays(DateValue date, std::int32_t count, bool bWeekends) const {
    const int step = count < 0 ? -1 : +1;
    if (std::int64_t start = 0; WholeDayNumber(date, start)) {
        std::int64_t day = start;
        for (std::int32_t i = 0; i != count; i += step) {
            do {
                day += step;
            } while (IsDayOffNumber(day, bWeekends));
        }
        date.AddDays(static_cast<std::int32_t>(day - start));
        return date;
    }
    for (std::int32_t i = 0; i != count; i += step) {
        do {
            date.AddDays(step);
        } while (IsDayOff(date, bWeekends));
    }
    return date;
}

std::int32_t WorkCalendar::CountWorkingDays(const DateValue& from, const DateValue& to,
                                            bool bWeekends) const {
    std::int32_t n = 0;
    if (std::int64_t first = 0, last = 0; WholeDayNumber(from, first) && WholeDayNumber(to, last)) {
        for (std::int64_t day = first; day <= last; ++day)
            n += IsDayOffNumber(day, bWeekends) ? 0 : 1;
        return n;
    }
    if (from.Status() != DateStatus::valid || to.Status() != DateStatus::valid) return 0;
    for (DateValue d = from; d <= to; d.AddDays(1)) n += IsDayOff(d, bWeekends) ? 0 : 1;
    return n;
}

WorkCalendar::HolidaysFound WorkCalendar::HolidaysWithin(const DateValue& from,
                                                         const DateValue& to) const {
    HolidaysFound found = HolidaysFound::none;
    auto visit = [&](std::int64_t day) {
        if (day < kFirstDay || day > kLastDay || !IsHolidayNumber(day)) return false;
        if (IsWeekendDay(WeekdayOfDayNumber(day))) return true;
        found = HolidaysFound::onWorkingWeekday;
        return false;
    };
    if (std::int64_t first = 0, last = 0; WholeDayNumber(from, first) && WholeDayNumber(to, last)) {
        for (std::int64_t day = first; day <= last; ++day) {
            if (visit(day)) return HolidaysFound::onWeekendDay;
        }
        return found;
    }
    if (from.Status() != DateStatus::valid || to.Status() != DateStatus::valid)
        return HolidaysFound::none;
    for (DateValue d = from; d <= to; d.AddDays(1)) {
        if (std::int64_t day = 0; d.DayNumber(day) && visit(day))
            return HolidaysFound::onWeekendDay;
    }
    return found;
}

void WorkCalendar::ClearWeekendDays() {
    m_weekendDays.clear();
    m_weekendMask = 0;
}

void WorkCalendar::AddWeekendDay(std::uint32_t dayOfWeek) {
    m_weekendDays.push_back(dayOfWeek);
    // Numbers outside 1-7 come only from a damaged file; they match no date.
    if (dayOfWeek >= 1 && dayOfWeek <= 7)
        m_weekendMask |= static_cast<std::uint8_t>(1u << dayOfWeek);
}

void WorkCalendar::ClearHolidays() {
    m_holidays.clear();
    m_holidayKeys.reset();
}

void WorkCalendar::AddHoliday(const DateValue& holiday) {
    m_holidays.push_back(holiday);
    // A holiday without calendar parts (29 February moved into a common year) matches nothing.
    if (const auto parts = holiday.Calendar())
        m_holidayKeys.set(HolidayKey(parts->month, parts->day));
}

void WorkCalendar::SetProductionCalendar(const std::vector<ProductionYear>& years) {
    m_usesProductionCalendar = true;
    m_coveredYears.clear();
    for (const ProductionYear& year : years) {
        const DateValue first = DateValue::FromParts(year.year, 1, 1, 0, 0, 0);
        std::int64_t firstDay = 0;
        if (!first.DayNumber(firstDay)) continue;
        CoveredYear covered{year.year, firstDay, {}};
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
            *at = covered;
        } else {
            m_coveredYears.insert(at, covered);
        }
    }
}

void WorkCalendar::ClearProductionCalendar() {
    m_usesProductionCalendar = false;
    m_coveredYears.clear();
}

bool WorkCalendar::CoversYear(int year) const {
    return std::any_of(m_coveredYears.begin(), m_coveredYears.end(),
                       [year](const CoveredYear& covered) { return covered.year == year; });
}

std::optional<DatedDayKind> WorkCalendar::DatedKind(const DateValue& date) const {
    std::int64_t day = 0;
    if (!m_usesProductionCalendar || !date.DayNumber(day)) return std::nullopt;
    return DatedKindNumber(day);
}
