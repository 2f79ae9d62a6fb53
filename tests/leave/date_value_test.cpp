#include "leave/date_value.h"

#include <gtest/gtest.h>
#include <QDate>

#include <ostream>

#include "platform/local_services.h"

namespace {

struct PartsCase {
    int year, month, day, hour, minute, second;
    bool valid;
};

std::ostream& operator<<(std::ostream& out, const PartsCase& c) {
    return out << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute
               << ':' << c.second;
}

TEST(DateValueFromParts, AcceptsOnlyRealMomentsInRange) {
    const PartsCase cases[] = {
        PartsCase{2023, 2, 29, 0, 0, 0, false}, PartsCase{2024, 2, 29, 0, 0, 0, true},
        PartsCase{1900, 2, 29, 0, 0, 0, false}, PartsCase{2000, 2, 29, 0, 0, 0, true},
        PartsCase{99, 12, 31, 0, 0, 0, false}, PartsCase{5, 1, 1, 0, 0, 0, false},
        PartsCase{10000, 1, 1, 0, 0, 0, false}, PartsCase{-1, -1, -1, 0, 0, 0, false},
        PartsCase{2024, 6, 12, 24, 0, 0, false}, PartsCase{2024, 6, 31, 0, 0, 0, false},
        PartsCase{2024, 6, 12, 23, 59, 59, true}, PartsCase{2024, 6, 12, 0, 60, 0, false},
        PartsCase{2024, 6, 12, 0, 0, 60, false}, PartsCase{2024, 13, 1, 0, 0, 0, false},
        PartsCase{2024, 0, 1, 0, 0, 0, false}, PartsCase{100, 1, 1, 0, 0, 0, true},
        PartsCase{9999, 12, 31, 23, 59, 59, true},
        // Parts are cut to 16 bits first: 67560 is 2024 again.
        PartsCase{65536 + 2024, 6, 12, 0, 0, 0, true}};
    for (const auto& c : cases) {
        const DateValue v =
            DateValue::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(v.Status(), c.valid ? DateStatus::valid : DateStatus::invalid) << c;
    }
}

struct CountCase {
    int year, month, day, hour, minute, second;
    double count;
    int dayOfWeek;
};

void ExpectStoredCount(const CountCase& c) {
    SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour
                                    << ':' << c.minute << ':' << c.second);
    const DateValue v = DateValue::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
    ASSERT_EQ(v.Status(), DateStatus::valid);
    EXPECT_DOUBLE_EQ(v.StoredCount(), c.count);
    EXPECT_EQ(v.DayOfWeek(), c.dayOfWeek);

    SYSTEMTIME st;
    ASSERT_TRUE(v.ToSystemTime(st));
    EXPECT_EQ(st.wYear, c.year);
    EXPECT_EQ(st.wMonth, c.month);
    EXPECT_EQ(st.wDay, c.day);
    EXPECT_EQ(st.wHour, c.hour);
    EXPECT_EQ(st.wMinute, c.minute);
    EXPECT_EQ(st.wSecond, c.second);
    EXPECT_EQ(st.wDayOfWeek, c.dayOfWeek - 1);
    EXPECT_EQ(st.wMilliseconds, 0);
}

TEST(DateValueFromParts, StoredCountWeekdayAndWayBack) {
    const CountCase cases[] = {
        CountCase{100, 1, 1, 0, 0, 0, -657434.0, 6}, CountCase{9999, 12, 31, 0, 0, 0, 2958465.0, 6},
        CountCase{2024, 6, 12, 0, 0, 0, 45455.0, 4}, CountCase{2024, 6, 12, 12, 0, 0, 45455.5, 4},
        CountCase{1899, 12, 30, 0, 0, 0, 0.0, 7}, CountCase{1899, 12, 30, 6, 0, 0, 0.25, 7},
        CountCase{1899, 12, 31, 0, 0, 0, 1.0, 1},
        // Before the epoch the fraction still counts forward from midnight.
        CountCase{1899, 12, 29, 6, 0, 0, -1.25, 6}, CountCase{1899, 12, 29, 18, 0, 0, -1.75, 6},
        CountCase{1800, 3, 1, 13, 45, 7, -36463.0 - (13 * 3600 + 45 * 60 + 7) / 86400.0, 7},
        CountCase{9999, 12, 31, 23, 59, 59, 2958465.0 + 86399 / 86400.0, 6}};
    for (const auto& c : cases) ExpectStoredCount(c);
}

// Every day of the range against Qt's proleptic Gregorian calendar.
TEST(DateValueCalendar, AgreesWithQDateOnEveryDayOfTheRange) {
    const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    int mismatches = 0;
    for (auto day = static_cast<qint64>(DateValue::kMinDay);
         day <= static_cast<qint64>(DateValue::kMaxDay); ++day) {
        const QDate expected = QDate::fromJulianDay(epoch + day);
        const auto parts = DateValue::FromStoredCount(static_cast<double>(day)).Calendar();
        const bool same = parts && parts->year == expected.year() &&
                          parts->month == expected.month() && parts->day == expected.day() &&
                          parts->dayOfWeek == expected.dayOfWeek() % 7 + 1;
        if (!same && ++mismatches <= 5) ADD_FAILURE() << "day " << day;
        if (day % 997 == 0) {
            EXPECT_EQ(
                DateValue::FromParts(expected.year(), expected.month(), expected.day(), 0, 0, 0)
                    .StoredCount(),
                static_cast<double>(day));
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(DateValueRange, StepsBeyondTheRangeKeepTheStatusButLoseTheParts) {
    DateValue last = DateValue::FromParts(9999, 12, 31, 0, 0, 0);
    last.AddDays(1);
    EXPECT_EQ(last.Status(), DateStatus::valid);
    EXPECT_DOUBLE_EQ(last.StoredCount(), 2958466.0);
    EXPECT_EQ(last.Day(), -1);
    EXPECT_EQ(last.Month(), -1);
    EXPECT_EQ(last.Year(), -1);
    EXPECT_EQ(last.DayOfWeek(), -1);
    SYSTEMTIME st;
    EXPECT_FALSE(last.ToSystemTime(st));
    EXPECT_EQ(last.ToText(), u"Invalid DateTime");
    last.ToMidnight();
    EXPECT_EQ(last.Status(), DateStatus::invalid);

    DateValue first = DateValue::FromParts(100, 1, 1, 0, 0, 0);
    first.AddDays(-1);
    EXPECT_EQ(first.Status(), DateStatus::valid);
    EXPECT_EQ(first.Day(), -1);
    EXPECT_EQ(first.ToText(), u"Invalid DateTime");
    first.AddDays(1);
    EXPECT_EQ(first.Year(), 100);
}

TEST(DateValueSteps, WorkOnTheLinearCountAcrossTheEpoch) {
    DateValue v = DateValue::FromParts(1899, 12, 30, 6, 0, 0);  // 0.25
    v.AddDays(-1);
    EXPECT_DOUBLE_EQ(v.StoredCount(), -1.25);
    EXPECT_EQ(v.Day(), 29);
    v.AddDays(-1);
    EXPECT_DOUBLE_EQ(v.StoredCount(), -2.25);
    v.AddDays(2);
    EXPECT_DOUBLE_EQ(v.StoredCount(), 0.25);

    DateValue midnight = DateValue::FromParts(1899, 12, 31, 0, 0, 0);
    for (int i = 0; i < 3; ++i) midnight.AddDays(-1);
    EXPECT_DOUBLE_EQ(midnight.StoredCount(), -2.0);
}

TEST(DateValueSteps, NeverChangeTheStatus) {
    DateValue invalid = DateValue::FromParts(2023, 2, 29, 0, 0, 0);
    invalid.AddDays(1);
    EXPECT_EQ(invalid.Status(), DateStatus::invalid);
    DateValue null = DateValue::Null();
    null.AddDays(-1);
    EXPECT_EQ(null.Status(), DateStatus::null);
}

TEST(DateValueMidnight, DropsTheTimeOfDayOrInvalidates) {
    DateValue noon = DateValue::FromParts(2024, 6, 12, 12, 30, 0);
    const DateValue midnight = DateValue::FromParts(2024, 6, 12, 0, 0, 0);
    EXPECT_NE(noon, midnight);
    noon.ToMidnight();
    EXPECT_EQ(noon, midnight);

    DateValue beforeEpoch = DateValue::FromParts(1899, 12, 29, 18, 0, 0);
    beforeEpoch.ToMidnight();
    EXPECT_DOUBLE_EQ(beforeEpoch.StoredCount(), -1.0);

    DateValue null = DateValue::Null();
    null.ToMidnight();
    EXPECT_EQ(null.Status(), DateStatus::invalid);
}

TEST(DateValueComparison, FollowsTheStatusRules) {
    const DateValue valid = DateValue::FromParts(2024, 6, 12, 0, 0, 0);
    const DateValue later = DateValue::FromParts(2024, 6, 13, 0, 0, 0);
    const DateValue invalid = DateValue::FromParts(2023, 2, 29, 0, 0, 0);
    const DateValue null = DateValue::Null();

    struct Row {
        const char* what;
        bool actual, expected;
    } rows[] = {
        {"null == null", null == null, true},
        {"invalid == invalid", invalid == invalid, false},
        {"invalid != invalid", invalid != invalid, true},
        {"valid < invalid", valid < invalid, false},
        {"valid > invalid", valid > invalid, false},
        {"invalid < valid", invalid < valid, false},
        {"null <= null", null <= null, true},
        {"invalid <= invalid", invalid <= invalid, false},
        {"null < null", null < null, false},
        {"null == invalid", null == invalid, false},
        {"valid == valid", valid == DateValue::FromParts(2024, 6, 12, 0, 0, 0), true},
        {"valid < later", valid < later, true},
        {"later > valid", later > valid, true},
        {"valid <= valid", valid <= valid, true},
        {"later <= valid", later <= valid, false},
        // 06:00 comes before 12:00 on 29 December 1899 although -1.25 > -1.5.
        {"pre-epoch morning < noon",
         DateValue::FromParts(1899, 12, 29, 6, 0, 0) < DateValue::FromParts(1899, 12, 29, 12, 0, 0),
         true},
    };
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.what;
}

TEST(DateValueText, UsesTheShortDateOfTheLocale) {
    EXPECT_EQ(DateValue::FromParts(2024, 6, 12, 15, 0, 0).ToText(), u"12.06.2024");
    EXPECT_EQ(DateValue::FromParts(100, 1, 1, 0, 0, 0).ToText(), u"01.01.0100");
    EXPECT_EQ(DateValue::Null().ToText(), u"");

    // Years are always written in full, also where the locale's short form has two digits.
    const QLocale russian;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DateValue::FromParts(2024, 6, 12, 0, 0, 0).ToText(), u"6/12/2024");
    EXPECT_EQ(DateValue::FromParts(1924, 6, 12, 0, 0, 0).ToText(), u"6/12/1924");
    QLocale::setDefault(russian);
    EXPECT_EQ(DateValue::FromParts(2023, 2, 29, 0, 0, 0).ToText(), u"Invalid DateTime");
}

TEST(DateValueNow, ReadsTheLocalClockToTheSecond) {
    SYSTEMTIME pinned{};
    pinned.wYear = 2024;
    pinned.wMonth = 6;
    pinned.wDay = 12;
    pinned.wHour = 9;
    pinned.wMinute = 41;
    pinned.wSecond = 7;
    pinned.wMilliseconds = 999;
    platform::PinLocalClock(pinned);
    const DateValue now = DateValue::Now();
    platform::PinLocalClock(std::nullopt);
    EXPECT_EQ(now, DateValue::FromParts(2024, 6, 12, 9, 41, 7));

    const DateValue real = DateValue::Now();
    EXPECT_EQ(real.Status(), DateStatus::valid);
    EXPECT_GE(real.Year(), 2024);
}

}  // namespace
