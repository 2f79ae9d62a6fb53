// The best dates over the real years of the shipped production calendars, with the
// installation's own settings: the best start day of a leave and its days of rest, each
// worked out by hand-simple walks as well, day by day over every start day of the year.
#include <filesystem>

#include <gtest/gtest.h>

#include "leave/best_dates.h"
#include "app/leave_calculator.h"
#include "formats/production_calendar_store.h"
#include "settings_test_support.h"
#include "tests/leave/reference_best_dates.h"

namespace {

struct Ymd {
    int year, month, day;
};

DateValue Day(Ymd d) {
    return DateValue::FromParts(d.year, d.month, d.day, 0, 0, 0);
}

std::string Text(const DateValue& d) {
    return std::to_string(d.Day()) + "." + std::to_string(d.Month()) + "." +
           std::to_string(d.Year());
}

// The calendar of a new installation, loaded from a working folder as the window loads it:
// the default calc.cfg and the shipped production calendar, on by default.
class InstalledSettings : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        std::filesystem::copy_file(LOMARIS_DEFAULT_SETTINGS_FILE, Folder() / "calc.cfg");
        m_window.LoadSettings(Folder());
        ASSERT_TRUE(m_window.m_calendar.UsesProductionCalendar());
        ASSERT_EQ(m_window.m_bIncludeDaysOff, 1u);
    }

    const WorkCalendar& Calendar() const { return m_window.m_calendar; }

    // The same settings for the plain walks: the lists as they were loaded, the shipped years.
    ReferenceCalendar Reference() const {
        ReferenceCalendar reference;
        reference.weekendDays = Calendar().WeekendDays();
        for (const DateValue& holiday : Calendar().Holidays())
            reference.holidays.emplace_back(holiday.Month(), holiday.Day());
        reference.production = true;
        reference.years = ShippedProductionYears();
        return reference;
    }

private:
    LeaveCalculator m_window;
};

using ShippedBestDates = InstalledSettings;

// Fourteen calendar days from Monday 29 December 2025 run over the New Year holidays, which
// do not count, to Monday 19 January: from Friday 26 December, the last working day, to
// Tuesday 20 January, 24 days of rest.
TEST_F(ShippedBestDates, FourteenDaysFromTheTwentyNinthOfDecember2025) {
    const RankedStarts ranked = RankStartDays(Calendar(), true, 14, YearPeriod(2025));
    ASSERT_EQ(ranked.refusal, BestDatesRefusal::none);
    const auto it =
        std::find_if(ranked.leaves.begin(), ranked.leaves.end(), [](const RestfulLeave& leave) {
            return leave.firstDay == Day({2025, 12, 29});
        });
    ASSERT_NE(it, ranked.leaves.end());
    EXPECT_EQ(it->lastDay, Day({2026, 1, 19}));
    EXPECT_EQ(it->lastWorkDay, Day({2025, 12, 26}));
    EXPECT_EQ(it->firstWorkDay, Day({2026, 1, 20}));
    EXPECT_EQ(it->restDays, 24);
    EXPECT_EQ(it->days, 14);
    EXPECT_EQ(*it, ReferenceLeave(Reference(), true, Day({2025, 12, 29}), 14));
}

// 14 + 7 + 7 days in 2025: every placement in date order tried, the parts' leaves walked day
// by day; the best of them, and the earliest among equals, is the search's first.
TEST_F(ShippedBestDates, FourteenSevenAndSevenIn2025AsEveryPlacementTriedShowsIt) {
    const StartPeriod year = YearPeriod(2025);
    const int days = 365;
    for (const bool includeDaysOff : {true, false}) {
        SCOPED_TRACE(includeDaysOff ? "days off counted" : "working days");
        std::vector<RestfulLeave> fourteen, seven;
        for (DateValue d = year.first; d <= year.last; d.AddDays(1)) {
            fourteen.push_back(ReferenceLeave(Reference(), includeDaysOff, d, 14));
            seven.push_back(ReferenceLeave(Reference(), includeDaysOff, d, 7));
        }
        // The start a part after this one may have at the earliest: the day after its first
        // working day.
        const auto after = [&](const RestfulLeave& leave) {
            return static_cast<int>(leave.firstWorkDay.StoredCount() - year.first.StoredCount()) +
                   1;
        };
        const std::vector<RestfulLeave>* orders[][3] = {
            {&fourteen, &seven, &seven}, {&seven, &fourteen, &seven}, {&seven, &seven, &fourteen}};
        int bestRest = -1;
        PlacementKey bestKey;
        for (const auto& order : orders) {
            for (int a = 0; a < days; ++a) {
                const RestfulLeave& first = (*order[0])[a];
                for (int b = after(first); b < days; ++b) {
                    const RestfulLeave& second = (*order[1])[b];
                    for (int c = after(second); c < days; ++c) {
                        const RestfulLeave& third = (*order[2])[c];
                        const int rest = first.restDays + second.restDays + third.restDays;
                        if (rest < bestRest) continue;
                        const PlacementKey key{{first.firstDay.StoredCount(), first.days},
                                               {second.firstDay.StoredCount(), second.days},
                                               {third.firstDay.StoredCount(), third.days}};
                        if (rest > bestRest || key < bestKey) {
                            bestRest = rest;
                            bestKey = key;
                        }
                    }
                }
            }
        }
        const BestPlacements placed =
            BestPartsPlacements(Calendar(), includeDaysOff, {7, 14, 7}, year, 3);
        ASSERT_EQ(placed.refusal, BestDatesRefusal::none);
        ASSERT_EQ(placed.placements.size(), 3u);
        const PartsPlacement& best = placed.placements[0];
        EXPECT_EQ(best.restDays, bestRest);
        EXPECT_EQ(KeyOf(best), bestKey);
        // Both begin the year in the New Year holidays, take the May holidays and end it
        // over the next New Year's.
        const Ymd starts[2][3] = {{{2025, 1, 1}, {2025, 4, 16}, {2025, 12, 20}},
                                  {{2025, 1, 1}, {2025, 4, 23}, {2025, 12, 24}}};
        ASSERT_EQ(best.parts.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(best.parts[i].firstDay, Day(starts[includeDaysOff][i]));
        EXPECT_EQ(best.restDays, includeDaysOff ? 56 : 71);
        EXPECT_GE(best.restDays, placed.placements[1].restDays);
    }
}

struct BestStart {
    int year;
    std::int32_t days;
    bool includeDaysOff;
    Ymd first;
    std::int32_t restDays;
};

void PrintTo(const BestStart& c, std::ostream* os) {
    *os << c.days << (c.includeDaysOff ? " calendar" : " working") << " days in " << c.year;
}

class ShippedYearsBestStart : public InstalledSettings,
                              public testing::WithParamInterface<BestStart> {};

TEST_P(ShippedYearsBestStart, BestStartAndItsRestAsTheDayByDayWalkFindsThem) {
    const BestStart& c = GetParam();
    const StartPeriod year = YearPeriod(c.year);
    const auto walked =
        ReferenceRanking(Reference(), c.includeDaysOff, c.days, year.first, year.last);
    const RankedStarts ranked = RankStartDays(Calendar(), c.includeDaysOff, c.days, year);
    ASSERT_EQ(ranked.refusal, BestDatesRefusal::none);
    ASSERT_EQ(ranked.leaves.size(), walked.size());
    EXPECT_EQ(walked[0].firstDay, Day(c.first)) << Text(walked[0].firstDay);
    EXPECT_EQ(walked[0].restDays, c.restDays);
    for (std::size_t i = 0; i < walked.size(); ++i) {
        ASSERT_EQ(ranked.leaves[i], walked[i])
            << "rank " << i << ": from " << Text(ranked.leaves[i].firstDay) << " against "
            << Text(walked[i].firstDay);
    }
}

// The year, the length, whether days off count; the best first day and its days of rest, with
// the last working day before it and the first after (2027, which no shipped calendar covers,
// follows the weekend weekdays and the holidays).
// clang-format off
INSTANTIATE_TEST_SUITE_P(LengthsAndYears, ShippedYearsBestStart, testing::Values(
    BestStart{2024,  1, true , {2024, 12, 28}, 12},  // 27.12.2024 - 9.1.2025
    BestStart{2024,  1, false, {2024, 12, 28}, 12},  // 27.12.2024 - 9.1.2025
    BestStart{2024,  5, true , {2024,  1,  1}, 16},  // 29.12.2023 - 15.1.2024
    BestStart{2024,  5, false, {2024, 12, 26}, 18},  // 25.12.2024 - 13.1.2025
    BestStart{2024,  7, true , {2024, 12, 22}, 19},  // 20.12.2024 - 9.1.2025
    BestStart{2024,  7, false, {2024, 12, 29}, 22},  // 28.12.2024 - 20.1.2025
    BestStart{2024, 14, true , {2024, 12, 15}, 26},  // 13.12.2024 - 9.1.2025
    BestStart{2024, 14, false, {2024, 12, 13}, 31},  // 12.12.2024 - 13.1.2025
    BestStart{2024, 28, true , {2024, 12,  1}, 40},  // 29.11.2024 - 9.1.2025
    BestStart{2024, 28, false, {2024, 11, 23}, 51},  // 22.11.2024 - 13.1.2025
    BestStart{2025,  1, true , {2025, 12, 30}, 13},  // 29.12.2025 - 12.1.2026
    BestStart{2025,  1, false, {2025, 12, 30}, 13},  // 29.12.2025 - 12.1.2026
    BestStart{2025,  5, true , {2025, 12, 26}, 17},  // 25.12.2025 - 12.1.2026
    BestStart{2025,  5, false, {2025, 12, 24}, 19},  // 23.12.2025 - 12.1.2026
    BestStart{2025,  7, true , {2025, 12, 24}, 19},  // 23.12.2025 - 12.1.2026
    BestStart{2025,  7, false, {2025, 12, 20}, 23},  // 19.12.2025 - 12.1.2026
    BestStart{2025, 14, true , {2025, 12, 17}, 26},  // 16.12.2025 - 12.1.2026
    BestStart{2025, 14, false, {2025, 12, 11}, 32},  // 10.12.2025 - 12.1.2026
    BestStart{2025, 28, true , {2025, 12,  3}, 40},  // 2.12.2025 - 12.1.2026
    BestStart{2025, 28, false, {2025, 11, 21}, 52},  // 20.11.2025 - 12.1.2026
    BestStart{2026,  1, true , {2026,  1, 12}, 13},  // 30.12.2025 - 13.1.2026
    BestStart{2026,  1, false, {2026,  1,  1}, 13},  // 30.12.2025 - 13.1.2026
    BestStart{2026,  5, true , {2026,  1, 12}, 19},  // 30.12.2025 - 19.1.2026
    BestStart{2026,  5, false, {2026,  1,  1}, 19},  // 30.12.2025 - 19.1.2026
    BestStart{2026,  7, true , {2026,  1, 10}, 19},  // 30.12.2025 - 19.1.2026
    BestStart{2026,  7, false, {2026,  1,  1}, 21},  // 30.12.2025 - 21.1.2026
    BestStart{2026, 14, true , {2026,  1, 10}, 26},  // 30.12.2025 - 26.1.2026
    BestStart{2026, 14, false, {2026, 12, 11}, 31},  // 10.12.2026 - 11.1.2027
    BestStart{2026, 28, true , {2026,  1, 10}, 40},  // 30.12.2025 - 9.2.2026
    BestStart{2026, 28, false, {2026, 11, 21}, 51}    // 20.11.2026 - 11.1.2027
), [](const testing::TestParamInfo<BestStart>& info) { return "case" + std::to_string(info.index); });
// clang-format on

}  // namespace
