// lomaris-plan best as its users run it: the list on standard output, refusals on standard
// error and in the exit status. The days of rest below were counted by hand on the shipped
// production calendar, and by plain day-by-day walks in the tests of the search.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "plan_test_support.h"

namespace {

constexpr char kHeader[] = "rank,first_day,last_day,last_working_day,first_working_day,rest_days\r\n";

std::vector<std::string> Best(const InstalledFolder& folder, std::vector<std::string> more) {
    std::vector<std::string> args = {"best", "--dir", folder.Path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// 14 days in 2025: from 17 December over the moved 31 December and the New Year holidays,
// 26 days of rest; next, from 1 January, the holidays not counted, to 22 January, after the
// working Saturday 28 December 2024: 25 days (from 18 December, 25 too, but later). In
// working days, from 11 December, 32.
TEST(PlanBest, TheBestStartDaysOfAYearInBothCountingModes) {
    const InstalledFolder folder;
    PlanRun run = RunPlan(Best(folder, {"--days", "14", "--year", "2025", "--top", "2"}), "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string(kHeader) +
                           "1,2025-12-17,2025-12-30,2025-12-16,2026-01-12,26\r\n"
                           "2,2025-01-01,2025-01-22,2024-12-28,2025-01-23,25\r\n");

    run = RunPlan(Best(folder, {"--days", "14", "--year", "2025", "--top", "1",
                                "--include-days-off", "0"}), "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out).at(1), "1,2025-12-11,2025-12-30,2025-12-10,2026-01-12,32\r");

}

// Every start day of the period is listed, once; one day alone is the leave from it.
TEST(PlanBest, EveryStartDayOfThePeriodOnce) {
    const InstalledFolder folder;
    PlanRun run = RunPlan(Best(folder, {"--days", "14", "--from", "29.12.2025", "--to",
                                        "2025-12-29"}), "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kHeader) + "1,2025-12-29,2026-01-19,2025-12-26,2026-01-20,24\r\n");

    run = RunPlan(Best(folder, {"--days", "7", "--year", "2024"}), "");
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 367u);  // 2024 has 366 days
    std::vector<std::string> firstDays;
    int lastRest = 1000;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        std::istringstream row(lines[i]);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        ASSERT_EQ(fields.size(), 6u) << lines[i];
        EXPECT_EQ(fields[0], std::to_string(i));
        EXPECT_EQ(fields[1].substr(0, 4), "2024");
        firstDays.push_back(fields[1]);
        const int rest = std::stoi(fields[5]);
        EXPECT_LE(rest, lastRest) << lines[i];
        lastRest = rest;
    }
    std::sort(firstDays.begin(), firstDays.end());
    EXPECT_EQ(std::unique(firstDays.begin(), firstDays.end()), firstDays.end());
}

// 14 + 7 + 7 in 2025: one row a part, in date order, under its placement's rank; the best
// takes the New Year holidays, the May holidays and the next New Year's.
TEST(PlanBest, PartsOneRowAPartUnderTheirPlacementsRank) {
    const InstalledFolder folder;
    const PlanRun run = RunPlan(Best(folder, {"--days", "28", "--parts", "7,14,7", "--year",
                                              "2025", "--top", "2"}), "");
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 7u) << run.out;
    const char* firstDays[] = {"2025-01-01", "2025-04-23", "2025-12-24"};
    int rest = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[1 + i].substr(0, 13), std::string("1,") + firstDays[i] + ",") << lines[1 + i];
        rest += std::stoi(lines[1 + i].substr(lines[1 + i].rfind(',') + 1));
    }
    EXPECT_EQ(rest, 56);
    for (int i = 4; i < 7; ++i) EXPECT_EQ(lines[i].substr(0, 2), "2,");
}

struct Refused {
    std::vector<std::string> args;
    int status;
    std::string error;  // a part of the message
};

// Requests that cannot be answered: the reason, and no list.
TEST(PlanBest, RequestsRefusedWithTheirReason) {
    const InstalledFolder folder;
    const Refused cases[] = {
        {{"--parts", "10,5", "--year", "2025"}, 2, "one of them must last 14 days or more (Labour Code, article 125)"},
        {{"--days", "28", "--parts", "14,7", "--year", "2025"}, 2, "the parts add up to 21 days, not 28"},
        {{"--days", "0", "--year", "2025"}, 2, "1 to 2800 days"},
        {{"--days", "14", "--from", "2025-12-31", "--to", "2025-01-01"}, 2, "comes before the first"},
        {{"--days", "14", "--from", "2015-01-01", "--to", "2025-12-31"}, 2, "longer than 3660 days"},
        {{"--days", "14", "--year", "2025", "--from", "2025-01-01", "--to", "2025-02-01"}, 2,
         "exclude each other"},
        {{"--days", "14", "--from", "2025-01-01"}, 2, "go together"},
        {{"--year", "2025"}, 2, "--days is needed"},
        {{"--days", "14", "--parts", "14;7"}, 2, "--parts takes lengths"},
        {{"--days", "14", "--year", "20x5"}, 2, "--year takes a whole number"},
        {{"--days", "14", "--top", "0"}, 2, "--top takes a number from 1 on"},
        {{"--days", "14", "--week", "1"}, 2, "unknown argument '--week'"},
        // Nothing fits: the first part's first working day after it is past the period.
        {{"--parts", "14,14", "--from", "2025-03-03", "--to", "2025-03-10"}, 1,
         "the parts do not fit in the period"},
    };
    for (const Refused& c : cases) {
        const PlanRun run = RunPlan(Best(folder, c.args), "");
        SCOPED_TRACE(c.error);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        if (c.status == 1) {
            EXPECT_EQ(run.out, kHeader);
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
}

// Without calc.cfg nothing is listed: a list on an empty calendar would look right and be wrong.
TEST(PlanBest, AFolderWithoutSettingsIsRefused) {
    QTemporaryDir empty;
    const PlanRun run = RunPlan({"best", "--days", "14", "--year", "2025", "--dir",
                                 empty.path().toStdString()}, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read the settings file"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
