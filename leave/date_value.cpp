#include "leave/date_value.h"

#include <cmath>

#include "platform/local_services.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to 1899-12-30, the day-count epoch.
constexpr std::int64_t kEpochFromUnix = -25569;

constexpr bool IsLeapYear(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int DaysInMonth(std::int64_t y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Proleptic Gregorian calendar <-> day number (days since 1970-01-01); the classic
// era-based conversion, exact for every year of the representable range.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

static_assert(DaysFromCivil(1899, 12, 30) == kEpochFromUnix);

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

int WeekdayOf(std::int64_t day) {
    // Day 0 is a Saturday (7); the remainder is taken non-negative.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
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

    const auto dayNumber = static_cast<double>(DaysFromCivil(y, mo, d) - kEpochFromUnix);
    const double time = static_cast<double>(h * 3600 + mi * 60 + s) / kSecondsPerDay;
    return DateValue(dayNumber >= 0 ? dayNumber + time : dayNumber - time, DateStatus::valid);
}

DateValue DateValue::FromSystemTime(const SYSTEMTIME& st) {
    return FromParts(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

DateValue DateValue::Now() {
    SYSTEMTIME now;
    if (!platform::LocalNow(now)) return DateValue(0.0, DateStatus::invalid);
    return FromSystemTime(now);
}

std::optional<CalendarDay> DateValue::Calendar() const {
    const auto split = Split(m_count, m_status);
    if (!split) return std::nullopt;
    CalendarDay parts{};
    CivilFromDays(split->day + kEpochFromUnix, parts.year, parts.month, parts.day);
    parts.dayOfWeek = WeekdayOf(split->day);
    return parts;
}

bool DateValue::ToSystemTime(SYSTEMTIME& st) const {
    const auto split = Split(m_count, m_status);
    if (!split) return false;
    int year = 0, month = 0, day = 0;
    CivilFromDays(split->day + kEpochFromUnix, year, month, day);
    st.wYear = static_cast<std::uint16_t>(year);
    st.wMonth = static_cast<std::uint16_t>(month);
    st.wDayOfWeek = static_cast<std::uint16_t>(WeekdayOf(split->day) - 1);
    st.wDay = static_cast<std::uint16_t>(day);
    st.wHour = static_cast<std::uint16_t>(split->seconds / 3600);
    st.wMinute = static_cast<std::uint16_t>(split->seconds / 60 % 60);
    st.wSecond = static_cast<std::uint16_t>(split->seconds % 60);
    st.wMilliseconds = 0;
    return true;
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
    return split ? WeekdayOf(split->day) : -1;
}

void DateValue::ToMidnight() {
    // Already a midnight of the range (every date the calculation steps): its own parts
    // would give it back.
    if (std::int64_t day = 0; DayNumber(day) && static_cast<double>(day) == m_count) {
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
        if (auto text = platform::ShortDateText(parts->year, parts->month, parts->day)) {
            return std::move(*text);
        }
    }
    return kInvalidDateText;
}
