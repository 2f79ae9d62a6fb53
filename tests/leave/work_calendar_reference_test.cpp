// The working-day calendar answers from tables; here it meets the plain day-by-day rule on
// random calendars, with and without the production calendar's dated entries, on dates at
// both ends of the range and between, at midnight and at awkward times of day.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "reference_calendar.h"

namespace {

class RandomCalendars {
public:
    explicit RandomCalendars(std::uint32_t seed) : m_rng(seed) {}

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    ReferenceCalendar Calendar(bool allowAllWeekdaysOff) {
        ReferenceCalendar calendar;
        const int mask = allowAllWeekdaysOff && Pick(0, 9) == 0 ? 0x7F : Pick(0, 0x7F) & ~(1 << Pick(0, 6));
        for (std::uint32_t w = 1; w <= 7; ++w) {
            if (mask >> (w - 1) & 1) calendar.weekendDays.push_back(w);
        }
        for (int n = Pick(0, 25); n > 0; --n) {
            const int month = Pick(1, 12);
            calendar.holidays.emplace_back(month, Pick(1, 31));
        }
        if (Pick(0, 5) == 0) calendar.holidays.emplace_back(2, 29);
        calendar.production = Pick(0, 3) != 0;
        for (int n = calendar.production ? Pick(0, 8) : 0; n > 0; --n) {
            const int band = Pick(0, 2);
            const int number = band == 0 ? Pick(100, 103) : band == 1 ? Pick(2019, 2028) : Pick(9996, 9999);
            ProductionYear year{number, {}};
            for (int e = Pick(0, 40); e > 0; --e) {
                // Days that do not exist (31 April, 29 February of a common year) are ignored.
                const int month = Pick(1, 12), day = Pick(1, 31);
                year.days.push_back({month, day, static_cast<DatedDayKind>(Pick(1, 3))});
            }
            calendar.years.push_back(year);
        }
        return calendar;
    }

    // A date near either end of the range or inside it, at midnight or at a time of day that
    // reads as itself, or as the next midnight (from half a second before it).
    DateValue Date() {
        const int band = Pick(0, 2);
        const double day = band == 0   ? DateValue::kMinDay + Pick(-30, 3000)
                           : band == 1 ? DateValue::kMaxDay - Pick(-30, 3000)
                                       : 34700.0 + Pick(0, 14000);
        static constexpr double kTimes[] = {0.0, 0.0, 0.0, 0.5, 0.25, 86399.6 / 86400, 0.3 / 86400};
        const double linear = day + kTimes[Pick(0, 6)];
        return DateValue::FromStoredCount(DateValue::FromLinear(linear));
    }

private:
    std::mt19937 m_rng;
};

const char* Name(WorkCalendar::HolidaysFound found) {
    switch (found) {
        case WorkCalendar::HolidaysFound::none: return "none";
        case WorkCalendar::HolidaysFound::onWorkingWeekday: return "on a working weekday";
        case WorkCalendar::HolidaysFound::onWeekendDay: return "on a weekend day";
    }
    return "?";
}

TEST(WorkCalendarReference, DayOffStepsCountsAndHolidaysAgreeWithTheDayByDayRule) {
    RandomCalendars random(20261216);
    for (int round = 0; round < 300; ++round) {
        const ReferenceCalendar reference = random.Calendar(/*allowAllWeekdaysOff=*/true);
        WorkCalendar calendar;
        reference.ApplyTo(calendar);
        const bool allOff = reference.weekendDays.size() == 7;
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << reference.weekendDays.size()
                                          << " weekend days, production " << reference.production);
        for (int query = 0; query < 40; ++query) {
            const DateValue date = random.Date();
            const bool weekends = random.Pick(0, 1) == 1;
            SCOPED_TRACE(::testing::Message() << std::setprecision(17) << "date " << date.StoredCount()
                                              << " weekends " << weekends);
            ASSERT_EQ(calendar.IsDayOff(date, weekends), reference.IsDayOff(date, weekends));

            // With every weekday off a walk crosses the whole range: only short ways out.
            std::int32_t count = random.Pick(-1500, 1500);
            if (allOff && weekends) {
                const double at = date.StoredCount();
                count = at < 0 ? -random.Pick(0, 3) : at > DateValue::kMaxDay - 4000 ? random.Pick(0, 3) : 0;
            }
            const DateValue stepped = calendar.StepWorkingDays(date, count, weekends);
            const DateValue expected = reference.Step(date, count, weekends);
            ASSERT_EQ(stepped.StoredCount(), expected.StoredCount()) << "count " << count;

            DateValue to = date;
            to.AddDays(random.Pick(-5, 2500));
            // Now and then across the whole range (a long walk for the reference).
            if (query == 0 && round % 40 == 0) to = random.Date();
            ASSERT_EQ(calendar.CountWorkingDays(date, to, weekends), reference.Count(date, to, weekends))
                << std::setprecision(17) << "to " << to.StoredCount();
            ASSERT_STREQ(Name(calendar.HolidaysWithin(date, to)), Name(reference.Holidays(date, to)))
                << std::setprecision(17) << "to " << to.StoredCount();
        }
    }
}

TEST(WorkCalendarReference, CoveredYearsAndEntriesReadBack) {
    WorkCalendar calendar;
    EXPECT_FALSE(calendar.UsesProductionCalendar());
    EXPECT_FALSE(calendar.CoversYear(2024));
    calendar.SetProductionCalendar({{2024, {{4, 27, DatedDayKind::workingWeekend}, {4, 31, DatedDayKind::dayOff}}},
                                    {2013, {}},
                                    {2024, {{4, 29, DatedDayKind::dayOff}}}});  // replaces the first 2024
    EXPECT_TRUE(calendar.UsesProductionCalendar());
    EXPECT_TRUE(calendar.CoversYear(2013));
    EXPECT_TRUE(calendar.CoversYear(2024));
    EXPECT_FALSE(calendar.CoversYear(2025));
    EXPECT_EQ(calendar.DatedKind(DateValue::FromParts(2024, 4, 29, 12, 0, 0)), DatedDayKind::dayOff);
    EXPECT_EQ(calendar.DatedKind(DateValue::FromParts(2024, 4, 27, 0, 0, 0)), std::nullopt);
    calendar.ClearProductionCalendar();
    EXPECT_FALSE(calendar.UsesProductionCalendar());
    EXPECT_FALSE(calendar.CoversYear(2024));
    EXPECT_EQ(calendar.DatedKind(DateValue::FromParts(2024, 4, 29, 0, 0, 0)), std::nullopt);
}

}  // namespace
