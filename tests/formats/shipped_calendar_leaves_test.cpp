// Leaves over the real moves of the shipped production calendars, with the installation's
// own settings file: the window's calculation follows the decrees, and with the calendar
// switched off it is what it always was.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "app/leave_calculator.h"
#include "formats/production_calendar_store.h"
#include "settings_test_support.h"
#include "tests/moment.h"

namespace {

struct Ymd {
    int year, month, day;
};

DateValue Day(Ymd d) { return DateValue::FromParts(d.year, d.month, d.day, 0, 0, 0); }

// The settings a new installation starts with, loaded from a working folder as the window
// loads them: the default calc.cfg and, on by default, the shipped production calendar.
class InstalledLeave : public LeaveCalculator {
public:
    InstalledLeave(const std::filesystem::path& folder, bool production, bool includeDaysOff) {
        std::filesystem::copy_file(LOMARIS_DEFAULT_SETTINGS_FILE, folder / "calc.cfg",
                                   std::filesystem::copy_options::overwrite_existing);
        SaveProductionCalendarSwitch(folder, production);
        LoadSettings(folder);
        m_bIncludeDaysOff = includeDaysOff ? 1 : 0;
    }
};

const char16_t kBackOnSaturday[] = u"Первый рабочий день после отпуска — рабочая суббота.\r\n";
const char16_t k2027Missing[] =
    u"Производственный календарь на 2027 год не загружен: переносы выходных не учтены.\r\n";

struct Case {
    const char* what;
    Ymd from;
    std::optional<Ymd> to;  // the pin released and both days picked; else the duration typed
    int days;
    bool includeDaysOff;
    // With the production calendar on:
    Ymd lastDay, lastWorkDay, firstWorkDay;
    int duration;
    const char16_t* note;  // a note the notes must hold, or none
    // With it off, the first working day after the leave:
    Ymd firstWorkDayOff;
};

class ShippedCalendarLeaves : public InScratchFolder, public testing::WithParamInterface<Case> {};

TEST_P(ShippedCalendarLeaves, FollowTheDecreesAndOnlyWhenOn) {
    const Case& c = GetParam();
    for (const bool production : {true, false}) {
        SCOPED_TRACE(production ? "production calendar on" : "off");
        InstalledLeave leave(Folder(), production, c.includeDaysOff);
        ASSERT_EQ(leave.m_calendar.UsesProductionCalendar(), production);
        if (c.to) {
            leave.m_bFixDays = 0;
            leave.OnDateToChange(Moment(c.to->year, c.to->month, c.to->day));
            leave.OnDateFromChange(Moment(c.from.year, c.from.month, c.from.day));
        } else {
            leave.m_dateFrom = Day(c.from);
            const std::string text = std::to_string(c.days);
            leave.OnDaysChange(std::u16string(text.begin(), text.end()));
        }
        if (!production) {
            EXPECT_EQ(leave.m_firstWorkDay, Day(c.firstWorkDayOff));
            EXPECT_EQ(leave.m_strNotes.find(u"Производственный"), std::u16string::npos);
            EXPECT_EQ(leave.m_strNotes.find(u"Первый рабочий день"), std::u16string::npos);
            continue;
        }
        EXPECT_EQ(leave.m_dateFrom, Day(c.from));
        EXPECT_EQ(leave.m_dateTo, Day(c.lastDay));
        EXPECT_EQ(leave.m_lastWorkDay, Day(c.lastWorkDay));
        EXPECT_EQ(leave.m_firstWorkDay, Day(c.firstWorkDay));
        EXPECT_EQ(leave.m_nDays, c.duration);
        if (c.note) {
            EXPECT_NE(leave.m_strNotes.find(c.note), std::u16string::npos);
        }
    }
}

// A new user opens the program on the installation's settings, picks 9 June 2025 and keeps
// the duration of 28 days it opens with. An annual leave is counted in calendar days, and
// only the public holidays inside it are not counted (Labour Code, articles 115 and 120):
// 28 days from 9 June 2025 with Russia Day, 12 June, inside end on Monday 7 July. The mode
// that counts working days only stays for those who plan in working days.
class ANewUsersLeave : public InScratchFolder {};

TEST_F(ANewUsersLeave, IsCountedInCalendarDaysWithTheShippedSettings) {
    struct Expected {
        const char* what;
        std::optional<bool> includeDaysOff;  // nothing: as shipped
        Ymd lastDay, firstWorkDay;
    };
    const Expected cases[] = {
        {"the shipped settings", std::nullopt, {2025, 7, 7}, {2025, 7, 8}},
        {"days off not counted", false, {2025, 7, 18}, {2025, 7, 21}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(LOMARIS_DEFAULT_SETTINGS_FILE, Folder() / "calc.cfg",
                                   std::filesystem::copy_options::overwrite_existing);
        LeaveCalculator window;
        window.LoadSettings(Folder());
        if (c.includeDaysOff) window.m_bIncludeDaysOff = *c.includeDaysOff ? 1 : 0;
        window.Recalculate(window.m_nLastEdited);  // as the window does on opening
        ASSERT_EQ(window.m_nDays, 28);
        window.OnDateFromChange(Moment(2025, 6, 9));
        EXPECT_EQ(window.m_dateTo, Day(c.lastDay));
        EXPECT_EQ(window.m_lastWorkDay, Day({2025, 6, 6}));
        EXPECT_EQ(window.m_firstWorkDay, Day(c.firstWorkDay));
        EXPECT_EQ(window.m_nDays, 28);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RealYears, ShippedCalendarLeaves, testing::Values(
    // 2024: Saturday 27 April worked for Monday 29 April; 30 April off for 2 November.
    Case{"a week before the May move", {2024, 4, 22}, Ymd{2024, 4, 26}, 0, false,
         {2024, 4, 26}, {2024, 4, 19}, {2024, 4, 27}, 5, kBackOnSaturday, {2024, 4, 29}},
    Case{"the same week, days off counted", {2024, 4, 22}, Ymd{2024, 4, 26}, 0, true,
         {2024, 4, 26}, {2024, 4, 19}, {2024, 4, 27}, 5, kBackOnSaturday, {2024, 4, 29}},
    Case{"ten working days over the May move", {2024, 4, 22}, std::nullopt, 10, false,
         {2024, 5, 7}, {2024, 4, 19}, {2024, 5, 8}, 10, nullptr, {2024, 5, 7}},
    Case{"the moved days off count when days off do", {2024, 4, 22}, std::nullopt, 10, true,
         {2024, 5, 2}, {2024, 4, 19}, {2024, 5, 3}, 10, nullptr, {2024, 5, 3}},
    // New Year 2025: Saturday 28 December worked, 30 and 31 December off.
    Case{"the week before New Year 2025", {2024, 12, 23}, Ymd{2024, 12, 27}, 0, false,
         {2024, 12, 27}, {2024, 12, 20}, {2024, 12, 28}, 5, kBackOnSaturday, {2024, 12, 30}},
    Case{"six working days up to New Year 2025", {2024, 12, 23}, std::nullopt, 6, false,
         {2024, 12, 28}, {2024, 12, 20}, {2025, 1, 9}, 6, nullptr, {2024, 12, 31}},
    // 2025: 2 and 8 May, 13 June, 3 November and 31 December off; Saturday 1 November worked.
    Case{"between the May holidays of 2025", {2025, 5, 5}, Ymd{2025, 5, 7}, 0, false,
         {2025, 5, 7}, {2025, 4, 30}, {2025, 5, 12}, 3, nullptr, {2025, 5, 8}},
    Case{"before Russia Day 2025", {2025, 6, 9}, Ymd{2025, 6, 11}, 0, false,
         {2025, 6, 11}, {2025, 6, 6}, {2025, 6, 16}, 3, nullptr, {2025, 6, 13}},
    Case{"the last week of October 2025", {2025, 10, 27}, Ymd{2025, 10, 31}, 0, false,
         {2025, 10, 31}, {2025, 10, 24}, {2025, 11, 1}, 5, nullptr, {2025, 11, 3}},
    // New Year 2026: 31 December 2025 and 9 January 2026 off.
    Case{"the last days of 2025", {2025, 12, 22}, Ymd{2025, 12, 30}, 0, false,
         {2025, 12, 30}, {2025, 12, 19}, {2026, 1, 12}, 7, nullptr, {2025, 12, 31}},
    // 2020 and 2021: decreed non-working days, days off but not holidays: they count when
    // days off count.
    Case{"two weeks from 30 March 2020, days off counted", {2020, 3, 30}, std::nullopt, 14, true,
         {2020, 4, 12}, {2020, 3, 27}, {2020, 5, 12}, 14, nullptr, {2020, 4, 13}},
    Case{"three days from 1 November 2021, days off counted", {2021, 11, 1}, std::nullopt, 3, true,
         {2021, 11, 3}, {2021, 10, 29}, {2021, 11, 8}, 3, nullptr, {2021, 11, 5}},
    Case{"three working days from 1 November 2021", {2021, 11, 1}, std::nullopt, 3, false,
         {2021, 11, 10}, {2021, 10, 29}, {2021, 11, 11}, 3, nullptr, {2021, 11, 5}},
    // Into 2027, which no shipped calendar covers; 31 December 2026 is off.
    Case{"from December 2026 into 2027", {2026, 12, 21}, Ymd{2027, 1, 8}, 0, false,
         {2027, 1, 8}, {2026, 12, 18}, {2027, 1, 11}, 8, k2027Missing, {2027, 1, 11}}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });
// clang-format on

}  // namespace
