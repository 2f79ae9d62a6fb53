// The program's one date type: a day count since midnight at the start of 30 December 1899
// (the fraction is the time of day) with a status. Calendar parts exist only for valid
// values between 1 January 100 and 31 December 9999; everything else reads as -1 and its
// text is "Invalid DateTime". No operation throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "leave/system_time.h"

enum class DateStatus : std::int32_t {
    valid = 0,
    invalid = 1,
    null = 2,
};

// The calendar parts of one day, all at once, for callers that need several of them.
struct CalendarDay {
    int year;       // 100-9999
    int month;      // 1-12
    int day;        // 1-31
    int dayOfWeek;  // 1 = Sunday ... 7 = Saturday
};

class DateValue {
public:
    // First and last representable day.
    static constexpr double kMinDay = -657434.0;  // 1 January 100
    static constexpr double kMaxDay = 2958465.0;  // 31 December 9999

    DateValue() = default;  // day 0, valid

    static DateValue Now();
    static DateValue FromSystemTime(const SYSTEMTIME& st);
    static DateValue FromParts(std::int32_t year, std::int32_t month, std::int32_t day,
                               std::int32_t hour, std::int32_t minute, std::int32_t second);
    static DateValue FromStoredCount(double count, DateStatus status = DateStatus::valid);
    static DateValue Null() { return FromStoredCount(0.0, DateStatus::null); }

    bool ToSystemTime(SYSTEMTIME& st) const;
    std::optional<CalendarDay> Calendar() const;

    std::int32_t Day() const;
    std::int32_t Month() const;
    std::int32_t Year() const;
    std::int32_t DayOfWeek() const;
    DateStatus Status() const { return m_status; }
    double StoredCount() const { return m_count; }

    void ToMidnight();
    void AddDays(std::int32_t days);

    // Null: empty. Not valid, or without calendar parts: "Invalid DateTime". Otherwise the
    // date in the user's short date form.
    std::u16string ToText() const;

    friend bool operator<(const DateValue& a, const DateValue& b);
    friend bool operator>(const DateValue& a, const DateValue& b) { return b < a; }
    friend bool operator==(const DateValue& a, const DateValue& b);
    friend bool operator!=(const DateValue& a, const DateValue& b) { return !(a == b); }
    friend bool operator<=(const DateValue& a, const DateValue& b) { return a < b || a == b; }

private:
    DateValue(double count, DateStatus status) : m_count(count), m_status(status) {}

    double m_count = 0.0;
    DateStatus m_status = DateStatus::valid;
};

inline constexpr char16_t kInvalidDateText[] = u"Invalid DateTime";
