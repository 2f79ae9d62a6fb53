// The planner and the window agree: a random table of leaves, planned in-process, gives for
// every row what a window's calculation class gives when the same first day is picked and
// the same duration typed into it, with the pin pressed, on the same settings.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/leave_calculator.h"
#include "formats/csv_stream.h"
#include "plan_test_support.h"
#include "platform/local_services.h"
#include "tests/moment.h"
#include "texts/leave_notes_text.h"
#include "tools/lomaris_plan.h"

namespace {

constexpr int kLeaves = 1000;

struct Row {
    int year, month, day;
    bool dotted;       // DD.MM.YYYY rather than YYYY-MM-DD
    std::string days;  // the duration text
};

std::vector<Row> RandomTable(std::mt19937& random) {
    // Durations as people type them, odd ones included: the box's own rule reads them.
    const std::vector<std::string> odd = {"0",  "-3",  "5000", "2800", "2801", " 14",
                                          "+7", "007", "14a",  "1 4",  "-0",   "99999999999"};
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<Row> rows;
    while (rows.size() < static_cast<std::size_t>(kLeaves)) {
        Row row{};
        const int era = pick(0, 99);
        row.year = era < 2 ? pick(100, 101) : era < 4 ? pick(9990, 9999) : pick(1990, 2040);
        row.month = pick(1, 12);
        row.day = pick(1, row.month == 2 ? 28 : 30);
        row.dotted = pick(0, 1) == 1;
        const int kind = pick(0, 9);
        row.days = kind == 0   ? odd[pick(0, static_cast<int>(odd.size()) - 1)]
                   : kind == 1 ? std::to_string(pick(1, 400))
                               : std::to_string(pick(1, 45));
        rows.push_back(row);
        // The same leave again straight after, and the same first day with another length:
        // a used window would see no change of the first day.
        if (pick(0, 9) == 0) rows.push_back(row);
        if (pick(0, 9) == 0) rows.push_back({row.year, row.month, row.day, !row.dotted, "3"});
    }
    rows.resize(kLeaves);
    return rows;
}

std::string DateText(const Row& row) {
    char text[16];
    if (row.dotted) {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", row.day, row.month, row.year);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", row.year, row.month, row.day);
    }
    return text;
}

// A date of the plan: in the form of the row's first day, or, beyond the calendar, in the
// words the window's copy of a leave uses.
std::string PlanDate(const DateValue& date, bool dotted) {
    if (date.Year() < 0) return kDateOutsideCalendarText.ToQString().toStdString();
    char text[16];
    if (dotted) {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.Day(), date.Month(), date.Year());
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
    }
    return text;
}

// The notes box's lines after the summary, joined.
std::string Warnings(const std::u16string& notes) {
    QStringList lines = QString::fromStdU16String(notes).split("\r\n", Qt::SkipEmptyParts);
    lines.removeFirst();
    return lines.join(" | ").toStdString();
}

std::string PastTheCalendar(long row) {
    return "Строка " + std::to_string(row) +
           ": отпуск кончается после 31.12.9999, за пределами календаря.";
}

// What the window shows for the leave, as the plan's columns from `days` on: a new window
// on the folder's settings, the first day picked, then the duration typed, the pin pressed
// as it is when the window opens. A leave that runs past the calendar's last day has no
// end to show, and its row is an error row that keeps the length as typed.
std::vector<std::string> WindowPlan(const std::filesystem::path& folder,
                                    std::optional<bool> includeDaysOff, const Row& row,
                                    long tableRow) {
    LeaveCalculator window;
    window.LoadSettings(folder);
    if (includeDaysOff) window.m_bIncludeDaysOff = *includeDaysOff ? 1 : 0;
    EXPECT_EQ(window.m_bFixDays, 1);
    window.OnDateFromChange(Moment(row.year, row.month, row.day));
    window.OnDaysChange(QString::fromStdString(row.days).toStdU16String());
    if (window.m_dateTo.Year() < 0) return {row.days, "", "", "", "", PastTheCalendar(tableRow)};
    return {std::to_string(window.m_nDays),
            PlanDate(window.m_dateTo, row.dotted),
            PlanDate(window.m_lastWorkDay, row.dotted),
            PlanDate(window.m_firstWorkDay, row.dotted),
            Warnings(window.m_strNotes),
            ""};
}

struct Calendar {
    const char* name;
    std::vector<int> weekendDays;
    std::vector<std::pair<int, int>> holidays;
    bool includeDaysOff;
    std::optional<bool> overrideIncludeDaysOff;
};

// For the test's name in listings: the calendar's name rather than its bytes.
void PrintTo(const Calendar& calendar, std::ostream* out) {
    *out << calendar.name;
}

class PlanMatchesCalculator : public testing::TestWithParam<Calendar> {
protected:
    // Holidays are moved into the current year when the settings are read; a leap year
    // makes 29 February one of them.
    void SetUp() override { platform::PinLocalClock(Moment(2024, 6, 15, 10, 30)); }
    void TearDown() override { platform::PinLocalClock(std::nullopt); }
};

TEST_P(PlanMatchesCalculator, RandomTableGivesWhatTheWindowGives) {
    const Calendar& calendar = GetParam();
    const SettingsFolder folder(calendar.weekendDays, calendar.holidays, calendar.includeDaysOff);
    std::mt19937 random(
        static_cast<unsigned>(calendar.weekendDays.size() * 100 + calendar.holidays.size()));
    const std::vector<Row> rows = RandomTable(random);

    std::string table = "id,first_day,days\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table += std::to_string(i) + "," + DateText(rows[i]) + ",\"" + rows[i].days + "\"\n";
    }
    std::vector<std::vector<std::string>> windowPlans;
    long pastTheCalendar = 0;
    std::string reported;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const long tableRow = static_cast<long>(i) + 2;
        windowPlans.push_back(
            WindowPlan(folder.Path(), calendar.overrideIncludeDaysOff, rows[i], tableRow));
        if (windowPlans.back().back().empty()) continue;
        ++pastTheCalendar;
        reported += "lomaris-plan: " + PastTheCalendar(tableRow) + "\n";
    }
    // Most of the leaves end within the calendar: the table tests the plan, not the errors.
    EXPECT_LT(pastTheCalendar, kLeaves / 20);

    std::istringstream in(table);
    std::ostringstream out, errors;
    LeavePlanner planner({folder.Path(), std::nullopt, calendar.overrideIncludeDaysOff});
    const PlanCounts counts = PlanTable(planner, in, out, errors);
    EXPECT_EQ(counts.rows, kLeaves);
    EXPECT_EQ(counts.failed, pastTheCalendar);
    EXPECT_EQ(errors.str(), reported);

    std::istringstream planned(out.str());
    CsvReader reader(planned);
    CsvRecord record;
    ASSERT_TRUE(reader.Next(record));  // the header
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(reader.Next(record));
        const auto fields = record.Fields();
        ASSERT_EQ(fields.size(), 8u);
        const std::vector<std::string> plan(fields.begin() + 2, fields.end());
        ASSERT_EQ(plan, windowPlans[i])
            << "row " << fields[0] << ": " << fields[1] << ", days '" << rows[i].days << "'";
    }
    EXPECT_FALSE(reader.Next(record));
}

const std::vector<std::pair<int, int>> kHolidays = {
    {1, 1},  {2, 1}, {3, 1}, {4, 1}, {5, 1},  {6, 1},  {7, 1},  {8, 1},
    {23, 2}, {8, 3}, {1, 5}, {9, 5}, {12, 6}, {4, 11}, {29, 2}, {31, 12}};

INSTANTIATE_TEST_SUITE_P(
    Calendars, PlanMatchesCalculator,
    testing::Values(Calendar{"SaturdaySundayOff", {7, 1}, kHolidays, false, std::nullopt},
                    Calendar{"DaysOffCounted", {7, 1}, kHolidays, true, std::nullopt},
                    Calendar{"DaysOffCountedForTheRun", {7, 1}, kHolidays, false, true},
                    Calendar{"SixDayWeek", {1}, {{12, 6}, {4, 11}}, false, std::nullopt},
                    Calendar{"MidweekOffNoHolidays", {4, 5}, {}, false, std::nullopt},
                    Calendar{"NothingOff", {}, {}, true, false}),
    [](const testing::TestParamInfo<Calendar>& info) { return info.param.name; });

}  // namespace
