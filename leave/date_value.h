// The program's one date type: a day count since midnight at the start of 30 December 1899
// (the fraction is the time of day) with a status. Calendar parts exist only for valid
// values between 1 January 100 and 31 December 9999; everything else reads as -1 and its
// text is "Invalid DateTime". No operation throws.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "leave/day_number.h"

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

// A day's calendar parts with the time of day, to the second.
struct CalendarMoment {
    CalendarDay date;
    int hour;
    int minute;
    int second;
};

class DateValue {
public:
    // First and last representable day.
    static constexpr double kMinDay = static_cast<double>(day_number::kFirst);  // 1 January 100
    static constexpr double kMaxDay = static_cast<double>(day_number::kLast);   // 31 December 9999

    DateValue() = default;  // day 0, valid

    static DateValue Now();
    // From the platform's calendar record (wYear, wMonth, wDay, wHour, wMinute, wSecond; the
    // weekday and the milliseconds are not read). The record is the platform's own type.
    template <class SystemTime>
    static DateValue FromSystemTime(const SystemTime& st) {
        return FromParts(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    }
    static DateValue FromParts(std::int32_t year, std::int32_t month, std::int32_t day,
                               std::int32_t hour, std::int32_t minute, std::int32_t second);
    static DateValue FromStoredCount(double count, DateStatus status = DateStatus::valid);
    static DateValue Null() { return FromStoredCount(0.0, DateStatus::null); }

    // Into the platform's calendar record, the weekday 0 = Sunday ... 6 = Saturday and no
    // milliseconds; false, and the record untouched, where Moment() gives nothing.
    template <class SystemTime>
    bool ToSystemTime(SystemTime& st) const {
        const auto moment = Moment();
        if (!moment) return false;
        using Field = decltype(st.wYear);
        st.wYear = static_cast<Field>(moment->date.year);
        st.wMonth = static_cast<Field>(moment->date.month);
        st.wDayOfWeek = static_cast<Field>(moment->date.dayOfWeek - 1);
        st.wDay = static_cast<Field>(moment->date.day);
        st.wHour = static_cast<Field>(moment->hour);
        st.wMinute = static_cast<Field>(moment->minute);
        st.wSecond = static_cast<Field>(moment->second);
        st.wMilliseconds = 0;
        return true;
    }
    std::optional<CalendarMoment> Moment() const;
    std::optional<CalendarDay> Calendar() const;

    std::int32_t Day() const;
    std::int32_t Month() const;
    std::int32_t Year() const;
    std::int32_t DayOfWeek() const;

    // The whole day since the epoch, into `day`; false where Calendar() gives nothing.
    // (An out-parameter rather than an optional: this is the hot path of every
    // recalculation, and it must stay in registers.)
    bool DayNumber(std::int64_t& day) const {
        if (m_status == DateStatus::valid && m_count >= kMinDay && m_count <= kMaxDay) {
            if (day_number::IsWhole(m_count)) {
                day = static_cast<std::int64_t>(m_count);  // midnight, as every date the calculation steps
                return true;
            }
        }
        return DayNumberWithTime(day);
    }

    DateStatus Status() const { return m_status; }
    double StoredCount() const { return m_count; }

    void ToMidnight();
    void AddDays(std::int64_t days) {
        m_count = FromLinear(LinearCount(m_count) + static_cast<double>(days));
    }

    // Null: empty. Not valid, or without calendar parts: "Invalid DateTime". Otherwise the
    // date in the user's short date form.
    std::u16string ToText() const;

    // Before the epoch the fraction counts forward from the start of the day (-1.25 is
    // 29 December 06:00), so the stored count is not linear there; steps and order work
    // on the linear count.
    static double LinearCount(double stored) {
        if (stored >= 0) return stored;
        const double c = std::ceil(stored);
        return c - (stored - c);
    }

    friend bool operator<(const DateValue& a, const DateValue& b) {
        return a.m_status == DateStatus::valid && b.m_status == DateStatus::valid &&
               LinearCount(a.m_count) < LinearCount(b.m_count);
    }
    friend bool operator>(const DateValue& a, const DateValue& b) { return b < a; }
    friend bool operator==(const DateValue& a, const DateValue& b) {
        if (a.m_status != b.m_status) return false;
        if (a.m_status == DateStatus::null) return true;
        return a.m_status == DateStatus::valid && a.m_count == b.m_count;
    }
    friend bool operator!=(const DateValue& a, const DateValue& b) { return !(a == b); }
    friend bool operator<=(const DateValue& a, const DateValue& b) { return a < b || a == b; }

    // The way back from a linear count.
    static double FromLinear(double linear) {
        if (linear >= 0) return linear;
        const double f = std::floor(linear);
        return f + (f - linear);
    }

    // Whether a stored count's time of day, rounded to the second, is the next midnight
    // (23:59:59.5 and later): its calendar parts then name the day after the one it lies in.
    static bool TimeRoundsToNextDay(double stored);

    // The same date with another stored count (a step of many days at once).
    DateValue WithStoredCount(double count) const { return DateValue(count, m_status); }

private:
    DateValue(double count, DateStatus status) : m_count(count), m_status(status) {}

    bool DayNumberWithTime(std::int64_t& day) const;

    double m_count = 0.0;
    DateStatus m_status = DateStatus::valid;
};

inline constexpr char16_t kInvalidDateText[] = u"Invalid DateTime";
