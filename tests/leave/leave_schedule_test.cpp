// A department's schedule for a year: the cases HR meets, over the calendar a new
// installation has (Saturday and Sunday off, the public holidays, days off counted in a
// leave) with the moved days off of 2026.
#include "leave/leave_schedule.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "leave_test_support.h"

namespace {

WorkCalendar ShippedCalendar2026() {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    for (const auto& [month, day] : std::initializer_list<std::pair<int, int>>{{1, 1},
                                                                               {1, 2},
                                                                               {1, 3},
                                                                               {1, 4},
                                                                               {1, 5},
                                                                               {1, 6},
                                                                               {1, 7},
                                                                               {1, 8},
                                                                               {2, 23},
                                                                               {3, 8},
                                                                               {5, 1},
                                                                               {5, 9},
                                                                               {6, 12},
                                                                               {11, 4}}) {
        calendar.AddHoliday(Day({2026, month, day}));
    }
    calendar.SetProductionCalendar({{2026,
                                     {{1, 9, DatedDayKind::dayOff},
                                      {3, 9, DatedDayKind::dayOff},
                                      {5, 11, DatedDayKind::dayOff},
                                      {12, 31, DatedDayKind::dayOff}}}});
    return calendar;
}

std::string Iso(const DateValue& date) {
    const auto parts = date.Calendar();
    if (!parts) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts->year, parts->month, parts->day);
    return text;
}

// A row of a table: who, first day, days; entitled days when the row gives them.
struct Row {
    std::string department;
    std::string person;
    Ymd firstDay;
    int days;
    std::optional<int> entitled = std::nullopt;
    std::string number = {};
};

ScheduleTable TableOf(const std::vector<Row>& rows) {
    ScheduleTable table;
    long number = 2;
    for (const Row& row : rows) {
        table.rows.push_back({number++, row.department, "инженер", row.person, row.number,
                              Day(row.firstDay), row.days, row.entitled});
    }
    return table;
}

// A finding in one line: kind, who (person or department), the part's first day and the
// other part's, the dates, count/limit, and the people it names.
std::string Described(const Schedule& schedule, const ScheduleFinding& found) {
    std::ostringstream line;
    const FindingSubject subject = schedule.SubjectOf(found);
    const auto who = [&] {
        if (subject.person != kNoIndex) {
            line << " " << schedule.people[subject.person].name;
        } else if (subject.department != kNoIndex) {
            line << " " << schedule.departments[subject.department].name;
        }
        if (subject.part != kNoIndex)
            line << " part " << Iso(schedule.parts[subject.part].firstDay);
        if (subject.otherPart != kNoIndex)
            line << " after " << Iso(schedule.parts[subject.otherPart].firstDay);
    };
    const auto dates = [&](const DateValue& from, const DateValue& to) {
        line << " " << Iso(from) << ".." << Iso(to);
    };
    const auto names = [&](const std::vector<std::size_t>& people) {
        for (std::size_t i = 0; i < people.size(); ++i) {
            line << (i == 0 ? " {" : ",") << schedule.people[people[i]].name;
            if (i + 1 == people.size()) line << "}";
        }
    };
    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, finding::UnreadableRow>) {
                line << "unreadableRow";
            } else if constexpr (std::is_same_v<F, finding::PlannedNotEntitled>) {
                line << (f.planned < f.entitled ? "fewerDays" : "moreDays");
                who();
                line << " " << f.planned << "/" << f.entitled;
            } else if constexpr (std::is_same_v<F, finding::NoLongPart>) {
                line << "noLongPart";
                who();
                line << " " << f.longest << "/" << kLongestPartAtLeast;
            } else if constexpr (std::is_same_v<F, finding::PartsOverlap>) {
                line << "partsOverlap";
                who();
                dates(f.shared.first, f.shared.last);
            } else if constexpr (std::is_same_v<F, finding::PartsTouch>) {
                line << "partsTouch";
                who();
                dates(schedule.parts[f.earlier].lastDay, schedule.parts[f.part].firstDay);
            } else if constexpr (std::is_same_v<F, finding::StartsOutsideYear>) {
                line << "startsOutsideYear";
                who();
                dates(schedule.parts[f.part].firstDay, DateValue::Null());
            } else if constexpr (std::is_same_v<F, finding::RunsPastYearEnd>) {
                line << "runsPastYearEnd";
                who();
                dates(schedule.parts[f.part].firstDay, schedule.parts[f.part].lastDay);
            } else if constexpr (std::is_same_v<F, finding::StartsOnDayOff>) {
                line << "startsOnDayOff";
                who();
                dates(schedule.parts[f.part].firstDay, f.nextWorkingDay);
            } else if constexpr (std::is_same_v<F, finding::BeforeSixMonths>) {
                line << "beforeSixMonths";
                who();
                line << " " << Iso(f.firstLeaveFrom);
            } else if constexpr (std::is_same_v<F, finding::MoreThanEarned>) {
                line << "moreThanEarned";
                who();
                line << " " << f.availableHundredths;
            } else if constexpr (std::is_same_v<F, finding::SharedPersonnelNumber>) {
                line << "sharedNumber";
                names(f.people);
            } else if constexpr (std::is_same_v<F, finding::RowsDisagree>) {
                line << "rowsDisagree";
                who();
                line << (f.field == finding::RowsDisagree::Field::position ? " position"
                                                                           : " entitled");
                for (const long row : f.rows) line << " " << row;
            } else if constexpr (std::is_same_v<F, finding::TooManyAway>) {
                line << "tooManyAway";
                who();
                dates(f.run.first, f.run.last);
                line << " " << f.most << "/" << f.limit;
                names(f.people);
            } else if constexpr (std::is_same_v<F, finding::BusiestDays>) {
                line << "busiestDays";
                who();
                dates(f.runs.front().first, f.runs.back().last);
                line << " " << f.most << "/0";
                for (const DayRun& run : f.runs) {
                    if (f.runs.size() > 1)
                        line << " [" << Iso(run.first) << ".." << Iso(run.last) << "]";
                }
                names(f.people);
            } else if constexpr (std::is_same_v<F, finding::NobodyInTable>) {
                line << "nobody";
            } else if constexpr (std::is_same_v<F, finding::YearNotCovered>) {
                line << "yearNotCovered " << f.year;
            }
        },
        found);
    return line.str();
}

std::vector<std::string> Findings(const Schedule& schedule) {
    std::vector<std::string> lines;
    for (const ScheduleFinding& finding : schedule.findings)
        lines.push_back(Described(schedule, finding));
    return lines;
}

struct ScheduleCase {
    const char* name;
    std::vector<Row> rows;
    std::optional<std::int32_t> maxAway;
    std::vector<std::string> findings;
};

void PrintTo(const ScheduleCase& c, std::ostream* out) {
    *out << c.name;
}

class ScheduleCases : public testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleCases, FindWhatHrLooksFor) {
    const ScheduleCase& c = GetParam();
    const WorkCalendar calendar = ShippedCalendar2026();
    const Schedule schedule =
        PlanSchedule(calendar, true, TableOf(c.rows), {std::nullopt, c.maxAway});
    EXPECT_EQ(schedule.year, 2026);
    EXPECT_EQ(Findings(schedule), c.findings);
}

// With a limit that nobody reaches, a department's days say nothing; the person's do.
constexpr std::int32_t kNoLimitReached = 10;

INSTANTIATE_TEST_SUITE_P(
    RealCases, ScheduleCases,
    testing::Values(
        // 28 days in three parts, one of 14 (Russia Day falls in it and is not counted).
        ScheduleCase{"FourteenSevenSeven",
                     {{"ОТК", "Иванов", {2026, 6, 1}, 14},
                      {"ОТК", "Иванов", {2026, 8, 3}, 7},
                      {"ОТК", "Иванов", {2026, 10, 5}, 7}},
                     kNoLimitReached,
                     {}},
        ScheduleCase{"TenTenEight",
                     {{"ОТК", "Петров", {2026, 2, 2}, 10},
                      {"ОТК", "Петров", {2026, 7, 6}, 10},
                      {"ОТК", "Петров", {2026, 9, 7}, 8}},
                     kNoLimitReached,
                     {"noLongPart Петров 10/14"}},
        // The second part runs into 2027: 21-31 December (the 31st is a moved day off and
        // counts), the New Year holidays not counted, 9-11 January.
        ScheduleCase{
            "FourteenFourteenOverNewYear",
            {{"ОТК", "Сидорова", {2026, 7, 6}, 14}, {"ОТК", "Сидорова", {2026, 12, 21}, 14}},
            kNoLimitReached,
            {"runsPastYearEnd Сидорова part 2026-12-21 2026-12-21..2027-01-11"}},
        // Back at work on Monday 20 April, and on leave again the same day: one leave.
        ScheduleCase{"PartsThatTouch",
                     {{"ОТК", "Козлов", {2026, 4, 6}, 14}, {"ОТК", "Козлов", {2026, 4, 20}, 14}},
                     kNoLimitReached,
                     {"partsTouch Козлов part 2026-04-20 after 2026-04-06 2026-04-19..2026-04-20"}},
        // A part ending on Friday and the next on Monday: only a weekend between them.
        ScheduleCase{"PartsWithOnlyAWeekendBetween",
                     {{"ОТК", "Козлов", {2026, 4, 6}, 12}, {"ОТК", "Козлов", {2026, 4, 20}, 16}},
                     kNoLimitReached,
                     {"partsTouch Козлов part 2026-04-20 after 2026-04-06 2026-04-17..2026-04-20"}},
        // One working day between them (Monday 20 April) keeps them apart.
        ScheduleCase{"PartsAWorkingDayApart",
                     {{"ОТК", "Козлов", {2026, 4, 6}, 12}, {"ОТК", "Козлов", {2026, 4, 21}, 16}},
                     kNoLimitReached,
                     {}},
        // A long part overlapping two later ones: each is reported against it.
        ScheduleCase{
            "PartsThatOverlap",
            {{"ОТК", "Козлов", {2026, 4, 6}, 20},
             {"ОТК", "Козлов", {2026, 4, 13}, 4},
             {"ОТК", "Козлов", {2026, 4, 20}, 4}},
            kNoLimitReached,
            {"partsOverlap Козлов part 2026-04-13 after 2026-04-06 2026-04-13..2026-04-16",
             "partsOverlap Козлов part 2026-04-20 after 2026-04-06 2026-04-20..2026-04-23"}},
        // Five people, three away on the same days: the working days over the limit are one
        // run across the weekend between them, and name the three.
        ScheduleCase{"DepartmentOfFiveThreeAway",
                     {{"Бухгалтерия", "Агеева", {2026, 7, 6}, 14, 14},
                      {"Бухгалтерия", "Белов", {2026, 7, 6}, 14, 14},
                      {"Бухгалтерия", "Власова", {2026, 7, 8}, 14, 14},
                      {"Бухгалтерия", "Гусев", {2026, 8, 3}, 14, 14},
                      {"Бухгалтерия", "Дроздова", {2026, 9, 7}, 14, 14}},
                     2,
                     {"tooManyAway Бухгалтерия 2026-07-08..2026-07-17 3/2 {Агеева,Белов,Власова}"}},
        // Without a limit: each department's busiest working days and how many were away.
        ScheduleCase{"BusiestDaysWithoutALimit",
                     {{"Бухгалтерия", "Агеева", {2026, 7, 6}, 14, 14},
                      {"Бухгалтерия", "Белов", {2026, 7, 13}, 14, 14},
                      {"Бухгалтерия", "Власова", {2026, 9, 7}, 14, 14},
                      {"Бухгалтерия", "Гусев", {2026, 9, 14}, 14, 14},
                      {"Склад", "Дроздова", {2026, 9, 7}, 14, 14}},
                     std::nullopt,
                     {"busiestDays Бухгалтерия 2026-07-13..2026-09-18 2/0 [2026-07-13..2026-07-17] "
                      "[2026-09-14..2026-09-18] {Агеева,Белов,Власова,Гусев}",
                      "busiestDays Склад 2026-09-07..2026-09-18 1/0 {Дроздова}"}},
        // Saturday 4 July: allowed, but the next working day is named. A part left over from
        // last December is outside the year; it still counts towards the 28 days.
        ScheduleCase{"StartsOnADayOffAndOutsideTheYear",
                     {{"ОТК", "Орлова", {2026, 7, 4}, 14},
                      {"ОТК", "Орлова", {2025, 12, 29}, 7},
                      {"ОТК", "Орлова", {2026, 9, 7}, 7}},
                     kNoLimitReached,
                     {"startsOutsideYear Орлова part 2025-12-29 2025-12-29..-",
                      "startsOnDayOff Орлова part 2026-07-04 2026-07-04..2026-07-06"}},
        ScheduleCase{"MoreAndFewerDaysThanEntitled",
                     {{"ОТК", "Зайцев", {2026, 6, 1}, 30},
                      {"ОТК", "Лебедев", {2026, 6, 1}, 14, 31},
                      {"ОТК", "Лебедев", {2026, 9, 1}, 14, 20}},
                     kNoLimitReached,
                     // The first entitlement holds; the row that gives another is named.
                     {"moreDays Зайцев 30/28", "rowsDisagree Лебедев entitled 4",
                      "fewerDays Лебедев 28/31"}},
        // Two names under one number are two people, each with their own part, and found
        // out; none is folded into the other.
        ScheduleCase{"TwoPeopleUnderOneNumber",
                     {{"Склад", "Иванов", {2026, 6, 1}, 28, std::nullopt, "77"},
                      {"Склад", "Петров", {2026, 8, 3}, 28, std::nullopt, "77"}},
                     kNoLimitReached,
                     {"sharedNumber {Иванов,Петров}"}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST(Schedule, WorksOutEachPartAsTheWindowDoes) {
    const WorkCalendar calendar = ShippedCalendar2026();
    const Schedule schedule =
        PlanSchedule(calendar, true, TableOf({{"ОТК", "Сидорова", {2026, 12, 21}, 14}}), {});
    ASSERT_EQ(schedule.parts.size(), 1u);
    const SchedulePart& part = schedule.parts[0];
    EXPECT_EQ(Iso(part.lastDay), "2027-01-11");
    EXPECT_EQ(Iso(part.lastWorkDay), "2026-12-18");
    EXPECT_EQ(Iso(part.firstWorkDay), "2027-01-12");
    EXPECT_EQ(part.calendarDays, 14);
    // The days of 2026 that count: 21-31 December.
    EXPECT_EQ(schedule.people[0].daysInYear, 11);
    EXPECT_EQ(schedule.people[0].plannedDays, 14);

    // Counting working days only, the same 14 run to 18 January and span 29 days, 21 of
    // them not holidays (article 125 looks at those).
    const Schedule working =
        PlanSchedule(calendar, false, TableOf({{"ОТК", "Сидорова", {2026, 12, 21}, 14}}), {});
    EXPECT_EQ(Iso(working.parts[0].lastDay), "2027-01-18");
    EXPECT_EQ(working.parts[0].calendarDays, 21);
}

TEST(Schedule, GroupsByDepartmentAndPersonInTheTablesOrder) {
    const WorkCalendar calendar = ShippedCalendar2026();
    // Two people of the same name told apart by their numbers, a namesake in another
    // department, and parts given late in the year first.
    const Schedule schedule =
        PlanSchedule(calendar, true,
                     TableOf({{"Склад", "Смирнов", {2026, 9, 7}, 14, 30, "17"},
                              {"ОТК", "Иванова", {2026, 5, 4}, 28},
                              {"Склад", "Смирнов", {2026, 3, 2}, 14, 35, "17"},
                              {"Склад", "Смирнов", {2026, 6, 1}, 28, std::nullopt, "18"},
                              {"ОТК", "Смирнов", {2026, 2, 2}, 28, std::nullopt, "17"}}),
                     {});
    ASSERT_EQ(schedule.departments.size(), 2u);
    EXPECT_EQ(schedule.departments[0].name, "Склад");
    EXPECT_EQ(schedule.departments[1].name, "ОТК");
    ASSERT_EQ(schedule.people.size(), 4u);
    std::vector<std::string> rows;
    for (const SchedulePart& part : schedule.parts) {
        const SchedulePerson& person = schedule.people[part.person];
        rows.push_back(schedule.departments[person.department].name + " " + person.name + " " +
                       person.personnelNumber + " " + Iso(part.firstDay) + " row " +
                       std::to_string(part.row));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Склад Смирнов 17 2026-03-02 row 4", "Склад Смирнов 17 2026-09-07 row 2",
                        "Склад Смирнов 18 2026-06-01 row 5", "ОТК Иванова  2026-05-04 row 3",
                        "ОТК Смирнов 17 2026-02-02 row 6"}));
    // The entitlement is the person's first row's, not the earliest part's.
    EXPECT_EQ(schedule.people[0].entitledDays, 30);
    EXPECT_EQ(schedule.people[1].entitledDays, kDefaultEntitledDays);
}

TEST(Schedule, YearIsWhereMostPartsStartUnlessGiven) {
    const WorkCalendar calendar = ShippedCalendar2026();
    const ScheduleTable table = TableOf({{"ОТК", "А", {2025, 12, 29}, 7},
                                         {"ОТК", "Б", {2026, 3, 2}, 7},
                                         {"ОТК", "В", {2026, 5, 4}, 7},
                                         {"ОТК", "Г", {2027, 1, 11}, 7}});
    EXPECT_EQ(PlanSchedule(calendar, true, table, {}).year, 2026);
    const Schedule given = PlanSchedule(calendar, true, table, {2024, std::nullopt});
    EXPECT_EQ(given.year, 2024);
    EXPECT_EQ(given.dayCount, 366);
    EXPECT_EQ(Iso(given.firstDay), "2024-01-01");
    EXPECT_EQ(Iso(given.DayAt(365)), "2024-12-31");
    EXPECT_EQ(given.DayIndex(Day({2024, 12, 31})), 365u);
    EXPECT_EQ(given.DayIndex(Day({2025, 1, 1})), std::nullopt);
    // A tie goes to the earlier year.
    EXPECT_EQ(
        PlanSchedule(calendar, true,
                     TableOf({{"ОТК", "А", {2027, 3, 1}, 7}, {"ОТК", "Б", {2026, 3, 2}, 7}}), {})
            .year,
        2026);
}

TEST(Schedule, CountsEachPersonOnceADayAndMarksOnlyWorkingDaysOverTheLimit) {
    const WorkCalendar calendar = ShippedCalendar2026();
    // Two overlapping parts of one person, and a second person over a weekend.
    const Schedule schedule = PlanSchedule(calendar, true,
                                           TableOf({{"ОТК", "А", {2026, 7, 6}, 14},
                                                    {"ОТК", "А", {2026, 7, 10}, 7},
                                                    {"ОТК", "Б", {2026, 7, 18}, 2}}),
                                           {std::nullopt, 1});
    const ScheduleDepartment& department = schedule.departments[0];
    const auto at = [&](Ymd day) { return department.away[*schedule.DayIndex(Day(day))]; };
    EXPECT_EQ(at({2026, 7, 10}), 1);
    EXPECT_EQ(at({2026, 7, 18}), 2);  // a Saturday: both away, but nobody works
    EXPECT_EQ(at({2026, 7, 20}), 0);
    EXPECT_EQ(department.busiest, 1);
    EXPECT_FALSE(schedule.IsOverLimit(0, *schedule.DayIndex(Day({2026, 7, 18}))));
    // The weekend kinds come with the schedule, for the views that shade them.
    EXPECT_TRUE(schedule.days[*schedule.DayIndex(Day({2026, 7, 18}))].weekend);
    EXPECT_TRUE(schedule.days[*schedule.DayIndex(Day({2026, 6, 12}))].holiday);
    EXPECT_TRUE(schedule.days[*schedule.DayIndex(Day({2026, 12, 31}))].movedDayOff);
}

// A folder that counts working days: the table's 14 + 7 + 7 are 18 + 9 + 9 calendar days,
// and the entitlement is of calendar days (Labour Code, article 120).
TEST(Schedule, TheEntitlementCountsCalendarDaysWhateverTheFolderCounts) {
    const WorkCalendar calendar = ShippedCalendar2026();
    const Schedule schedule = PlanSchedule(calendar, false,
                                           TableOf({{"ОТК", "Иванов", {2026, 6, 1}, 14},
                                                    {"ОТК", "Иванов", {2026, 8, 3}, 7},
                                                    {"ОТК", "Иванов", {2026, 10, 5}, 7}}),
                                           {std::nullopt, kNoLimitReached});
    std::vector<std::int32_t> calendarDays;
    for (const SchedulePart& part : schedule.parts) calendarDays.push_back(part.calendarDays);
    EXPECT_EQ(calendarDays, (std::vector<std::int32_t>{18, 9, 9}));
    EXPECT_EQ(Findings(schedule), std::vector<std::string>{"moreDays Иванов 36/28"});
}

// The calendar ends on 31 December 9999: a leave that runs past it has no last day, and is a
// row left out, not a part of the year 9999.
TEST(Schedule, ALeavePastTheCalendarsEndIsARowLeftOut) {
    const WorkCalendar calendar = ShippedCalendar2026();
    const Schedule schedule = PlanSchedule(
        calendar, true,
        TableOf({{"Отдел", "Иванов", {9998, 12, 1}, 2800}, {"Отдел", "Петров", {9998, 11, 2}, 14}}),
        {});
    EXPECT_EQ(schedule.year, 9998);
    ASSERT_EQ(schedule.parts.size(), 1u);
    EXPECT_EQ(schedule.people[0].name, "Петров");
    ASSERT_FALSE(schedule.findings.empty());
    const auto* left = std::get_if<finding::UnreadableRow>(&schedule.findings[0]);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->problem.kind, TableProblemKind::endsBeyondCalendar);
    EXPECT_EQ(left->problem.row, 2);
    EXPECT_EQ(left->problem.column, ScheduleColumn::days);
}

TEST(Schedule, ATableWithNobodyInItIsSaid) {
    const WorkCalendar calendar = ShippedCalendar2026();
    const Schedule schedule = PlanSchedule(calendar, true, ScheduleTable{}, {2026, 5});
    EXPECT_EQ(Findings(schedule), std::vector<std::string>{"nobody"});
    EXPECT_TRUE(Schedule::NeedsALook(schedule.findings[0]));
}

TEST(Schedule, TableProblemsComeFirstAsFindings) {
    const WorkCalendar calendar = ShippedCalendar2026();
    ScheduleTable table = TableOf({{"ОТК", "А", {2026, 3, 2}, 28}});
    table.problems.push_back(
        {TableProblemKind::notADate, 3, ScheduleColumn::firstDay, "31.02.2026"});
    const Schedule schedule = PlanSchedule(calendar, true, table, {std::nullopt, 5});
    ASSERT_EQ(schedule.findings.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<finding::UnreadableRow>(schedule.findings[0]));
    EXPECT_EQ(std::get<finding::UnreadableRow>(schedule.findings[0]).problem, table.problems[0]);
    EXPECT_EQ(schedule.parts.size(), 1u);
}

}  // namespace

namespace {

ScheduleRow HiredRow(long row, const char* person, Ymd firstDay, int days, Ymd hired,
                     std::optional<std::int64_t> balance = std::nullopt) {
    ScheduleRow r{row, "ОТК", "инженер", person, "", Day(firstDay), days, std::nullopt};
    r.hireDate = Day(hired);
    r.annualDays = 28;
    r.balanceHundredths = balance;
    return r;
}

// With a hire date the entitlement is worked out from the working years: hired 15.03.2026,
// the year gives 28 × 10 / 12 = 23.33 days (9 months 17 days make 10), 24 in the person's
// favour. A part may not start before the first six months are over, and no part may ask
// for more than the person will have earned by its first day.
TEST(Schedule, AHireDateGivesTheEntitlementAndTheDaysEarnedByEachPart) {
    const WorkCalendar calendar = ShippedCalendar2026();
    ScheduleTable table;
    table.rows = {HiredRow(2, "Новикова", {2026, 8, 3}, 7, {2026, 3, 15}),
                  HiredRow(3, "Новикова", {2026, 9, 21}, 10, {2026, 3, 15}),
                  HiredRow(4, "Старов", {2026, 2, 2}, 14, {2020, 3, 15}, 1400),
                  HiredRow(5, "Старов", {2026, 7, 6}, 14, {2020, 3, 15}, 1400)};
    const Schedule schedule = PlanSchedule(calendar, true, table, {2026, kNoLimitReached});
    ASSERT_EQ(schedule.people.size(), 2u);
    EXPECT_EQ(schedule.people[0].entitledHundredths, 2333);
    EXPECT_EQ(schedule.people[0].entitledDays, 24);
    // 14 days left on 1 January and a whole year's 28.
    EXPECT_EQ(schedule.people[1].entitledHundredths, 4200);
    EXPECT_EQ(schedule.people[1].entitledDays, 42);
    EXPECT_EQ(Findings(schedule),
              (std::vector<std::string>{
                  "fewerDays Новикова 17/24",
                  // Due from 15.09.2026.
                  "beforeSixMonths Новикова part 2026-08-03 2026-09-15",
                  // By 21 September 6 months 7 days: 14.00, of which 7 taken: 7.00 left.
                  "moreThanEarned Новикова part 2026-09-21 700", "noLongPart Новикова 10/14",
                  // Старов has 14 left and earns 2.33 by 2 February (10 months of the working
                  // year become 11), then 14.00 more by 6 July (a new year's 4 months): both
                  // parts fit.
                  "fewerDays Старов 28/42"}));
}

}  // namespace
