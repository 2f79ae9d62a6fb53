#include "leave/date_value.h"

#include <cmath>

#include "leave/local_services.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

constexpr bool IsLeapYear(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int DaysInMonth(std::int64_t y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// The time of day of a fraction of a day, to the nearest second (halves up), decided on the
// exact product: the product rounded to a double can land on a half from below.
std::int64_t RoundedSecondsOfDay(double fraction) {
    const double product = fraction * kSecondsPerDay;
    const double error = std::fma(fraction, kSecondsPerDay, -product);  // product + error is exact
    const double whole = std::floor(product);
    // Both terms are multiples of the product's last place, so this is exact, and when it is
    // not zero it outweighs the error.
    const double aboveHalf = product - whole - 0.5;
    const bool up = aboveHalf > 0 || (aboveHalf == 0 && error >= 0);
    return static_cast<std::int64_t>(whole) + (up ? 1 : 0);
}

// The whole day (days since the epoch) and the time of day in seconds, rounded to the
// nearest second; nothing for a value that is not valid or lies outside the range. The
// range applies to the day the value lies in, and to the day its rounded time names: the
// last half second of 31 December 99 is not 1 January 100.
struct DayAndTime {
    std::int64_t day;
    std::int64_t seconds;
};

std::optional<DayAndTime> Split(double stored, DateStatus status) {
    if (status != DateStatus::valid) return std::nullopt;
    // On both sides of the epoch the whole part is the day and the fraction's size the time.
    const double whole = std::trunc(stored);
    if (!(whole >= DateValue::kMinDay && whole <= DateValue::kMaxDay)) return std::nullopt;
    DayAndTime split{static_cast<std::int64_t>(whole), 0};
    if (whole != stored) {
        split.seconds = RoundedSecondsOfDay(std::fabs(stored - whole));
        if (split.seconds == kSecondsPerDay) {
            ++split.day;
            split.seconds = 0;
            if (split.day > static_cast<std::int64_t>(DateValue::kMaxDay)) return std::nullopt;
        }
    }
    return split;
}

}  // namespace

DateValue DateValue::FromStoredCount(double count, DateStatus status) {
    return DateValue(count, status);
}

DateValue DateValue::FromParts(std::int32_t year, std::int32_t month, std::int32_t day,
                               std::int32_t hour, std::int32_t minute, std::int32_t second) {
    // Each part is taken as an unsigned 16-bit number first, so -1 becomes 65535.
    const auto y = static_cast<std::uint16_t>(year);
    const auto mo = static_cast<std::uint16_t>(month);
    const auto d = static_cast<std::uint16_t>(day);
    const auto h = static_cast<std::uint16_t>(hour);
    const auto mi = static_cast<std::uint16_t>(minute);
    const auto s = static_cast<std::uint16_t>(second);

    const bool real = y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 &&
                      d <= DaysInMonth(y, mo) && h <= 23 && mi <= 59 && s <= 59;
    if (!real) return DateValue(0.0, DateStatus::invalid);

    const auto dayNumber = static_cast<double>(day_number::FromCivil(y, mo, d));
    const double time = static_cast<double>(h * 3600 + mi * 60 + s) / kSecondsPerDay;
    return DateValue(dayNumber >= 0 ? dayNumber + time : dayNumber - time, DateStatus::valid);
}

DateValue DateValue::Now() {
    const auto now = CurrentLocalServices().LocalNow();
    if (!now) return DateValue(0.0, DateStatus::invalid);
    return FromParts(now->year, now->month, now->day, now->hour, now->minute, now->second);
}

std::optional<CalendarDay> DateValue::Calendar() const {
    const auto split = Split(m_count, m_status);
    if (!split) return std::nullopt;
    const day_number::Civil civil = day_number::ToCivil(split->day);
    return CalendarDay{civil.year, civil.month, civil.day, day_number::WeekdayOf(split->day)};
}

std::optional<CalendarMoment> DateValue::Moment() const {
    const auto split = Split(m_count, m_status);
    if (!split) return std::nullopt;
    const day_number::Civil civil = day_number::ToCivil(split->day);
    return CalendarMoment{
        CalendarDay{civil.year, civil.month, civil.day, day_number::WeekdayOf(split->day)},
        static_cast<int>(split->seconds / 3600), static_cast<int>(split->seconds / 60 % 60),
        static_cast<int>(split->seconds % 60)};
}

std::int32_t DateValue::Day() const {
    const auto parts = Calendar();
    return parts ? parts->day : -1;
}

std::int32_t DateValue::Month() const {
    const auto parts = Calendar();
    return parts ? parts->month : -1;
}

std::int32_t DateValue::Year() const {
    const auto parts = Calendar();
    return parts ? parts->year : -1;
}

bool DateValue::TimeRoundsToNextDay(double stored) {
    const double whole = std::trunc(stored);
    return std::isfinite(stored) && whole != stored &&
           RoundedSecondsOfDay(std::fabs(stored - whole)) == kSecondsPerDay;
}

bool DateValue::DayNumberWithTime(std::int64_t& day) const {
    const auto split = Split(m_count, m_status);
    if (split) day = split->day;
    return split.has_value();
}

std::int32_t DateValue::DayOfWeek() const {
    const auto split = Split(m_count, m_status);
    return split ? day_number::WeekdayOf(split->day) : -1;
}

void DateValue::ToMidnight() {
    // Already a midnight of the range (every date the calculation steps): its own parts
    // would give it back.
    if (std::int64_t day = 0; DayNumber(day) && day_number::IsWhole(m_count)) {
        m_count = static_cast<double>(day);  // and never -0
        return;
    }
    const auto parts = Calendar();
    *this = parts ? FromParts(parts->year, parts->month, parts->day, 0, 0, 0)
                  : FromParts(-1, -1, -1, 0, 0, 0);
}

std::u16string DateValue::ToText() const {
    if (m_status == DateStatus::null) return {};
    if (const auto parts = Calendar()) {
        if (auto text = CurrentLocalServices().ShortDateText(parts->year, parts->month, parts->day)) {
            return std::move(*text);
        }
    }
    return kInvalidDateText;
}
