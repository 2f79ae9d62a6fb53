// The main window's loading of the settings: straight into its fields, part by part.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/leave_calculator.h"
#include "formats/settings_file.h"
#include "formats/settings_messages.h"
#include "settings_test_support.h"

namespace {

// The window without a window: remembers the warnings it would show.
class Window : public LeaveCalculator {
public:
    Window() {
        // Starting values that tell an untouched part from a replaced one: 77 is neither of the
        // values 0 and 1 that the images below store for this word, and each list begins with one
        // entry of its own.
        m_bIncludeDaysOff = 77;
        m_calendar.AddWeekendDay(4);
        m_calendar.AddHoliday(DateValue::FromParts(2012, 9, 9, 0, 0, 0));
    }

    std::vector<std::u16string> warnings;

protected:
    void ShowWarning(std::u16string_view text) override { warnings.emplace_back(text); }
};

// These two repeat what the Window constructor sets, so a change there must be made here as well.
const std::vector<std::uint32_t> kWeekendBefore = {4};
const std::vector<DateValue> kHolidaysBefore = {DateValue::FromParts(2012, 9, 9, 0, 0, 0)};

// The parts may also form no date, such as 30 February; the recurrence rows use that to get an
// expected value with an invalid status.
DateValue Midnight(int year, int month, int day) {
    return DateValue::FromParts(year, month, day, 0, 0, 0);
}

class LoadSettings : public InScratchFolder {
protected:
    // The image is enciphered after a test has cut or altered it, so the damage lies in the
    // settings data and not in the cipher layer.
    void Store(const Bytes& plain) { WriteRaw("calc.cfg", Enciphered(plain)); }
};

TEST_F(LoadSettings, MissingFileShowsTheReinstallMessageAndChangesNothing) {
    Window window;
    window.LoadSettings();
    // A missing file gives exactly one warning and no exception; a damaged one, in the tests
    // below, throws and warns of nothing.
    EXPECT_EQ(window.warnings, std::vector<std::u16string>{kReadSettingsFailedText});
    EXPECT_EQ(window.m_bIncludeDaysOff, 77u);
    EXPECT_EQ(window.m_calendar.WeekendDays(), kWeekendBefore);
    EXPECT_EQ(window.m_calendar.Holidays(), kHolidaysBefore);
}

TEST_F(LoadSettings, TakesCheckedRecordsInFileOrder) {
    Store(Image()
              .Header(1)
              .Word(8)
              .Weekday(2, 1)
              .Weekday(3, 0)
              .Weekday(4, 1)
              .Weekday(5, 0)
              .Weekday(6, 0)
              .Weekday(7, 1)
              .Weekday(1, 1)
              .Weekday(9, 2)
              .Word(2)
              .Holiday(Moment(2009, 5, 1, 13, 45), 1)
              .Holiday(Moment(2009, 3, 8), 0)
              .Take());
    Window window;
    window.LoadSettings();

    EXPECT_TRUE(window.warnings.empty());
    EXPECT_EQ(window.m_bIncludeDaysOff, 1u);
    // The order is that of the file, not sorted. Day 9 with the mark 2 is kept, so neither the
    // range 1 to 7 nor a mark of exactly 1 is demanded. The constructor's day 4 would stand first
    // if loading appended instead of replacing.
    EXPECT_EQ(window.m_calendar.WeekendDays(), (std::vector<std::uint32_t>{2, 4, 7, 1, 9}));
    // 1 May 2009 13:45 loses its time and takes the year 2012; 8 March is dropped because its mark
    // is 0.
    EXPECT_EQ(window.m_calendar.Holidays(), std::vector<DateValue>{Midnight(2012, 5, 1)});
    EXPECT_TRUE(window.m_calendar.IsDayOff(Midnight(2013, 5, 1), false));
}

// Holidays recur: a stored one is moved into the year of loading, at midnight.
struct Recurrence {
    SYSTEMTIME stored;
    int yearOfLoading;
    DateValue loaded;
};

class HolidayRecurrence : public LoadSettings, public testing::WithParamInterface<Recurrence> {};

TEST_P(HolidayRecurrence, IsDatedInTheCurrentYear) {
    const Recurrence& r = GetParam();
    // The clock must be set before LoadSettings, which takes the year for the holidays from it.
    PinClock(r.yearOfLoading);
    Store(Image().Header(0).Word(0).Word(1).Holiday(r.stored, 1).Take());
    Window window;
    window.LoadSettings();

    // An invalid date must still take its place in the list, and the access to element 0 below
    // needs it there, hence an assertion that stops the test.
    ASSERT_EQ(window.m_calendar.Holidays().size(), 1u);
    const DateValue& loaded = window.m_calendar.Holidays()[0];
    EXPECT_EQ(loaded.Status(), r.loaded.Status());
    // Invalid dates are compared by status alone. That is why 30 February can stand as the
    // expected value for 29 February loaded in 2013.
    if (r.loaded.Status() == DateStatus::valid) {
        EXPECT_EQ(loaded, r.loaded);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Years, HolidayRecurrence,
    testing::Values(Recurrence{Moment(2009, 1, 1), 2012, Midnight(2012, 1, 1)},
                    Recurrence{Moment(2030, 12, 31, 23, 59, 59), 2012, Midnight(2012, 12, 31)},
                    Recurrence{Moment(2008, 2, 29), 2012, Midnight(2012, 2, 29)},
                    // A day the year lacks, or a stored date that is no date, stays as an
                    // invalid holiday that matches nothing.
                    Recurrence{Moment(2008, 2, 29), 2013, Midnight(2013, 2, 30)},
                    Recurrence{Moment(2009, 13, 1), 2012, Midnight(2012, 13, 1)},
                    Recurrence{Moment(2009, 4, 31), 2012, Midnight(2012, 4, 31)}));

// A file damaged half-way replaces the window's settings up to the damage.
struct HalfWay {
    const char* name;
    Bytes plain;
    // Counts from the front, in file order: 2 means the word and the weekend days come from the
    // file while the holidays stay as the constructor set them.
    int partsReplaced;  // include-days-off word, weekend days, holidays
};

class DamagedLoad : public LoadSettings, public testing::WithParamInterface<HalfWay> {};

TEST_P(DamagedLoad, ReplacesThePartsBeforeTheDamage) {
    const HalfWay& h = GetParam();
    Store(h.plain);
    Window window;
    // The exception leaves LoadSettings with the parts already read still in the window; nothing
    // is rolled back.
    EXPECT_THROW(window.LoadSettings(), SettingsFileError);

    EXPECT_TRUE(window.warnings.empty());
    EXPECT_EQ(window.m_bIncludeDaysOff, h.partsReplaced >= 1 ? 1u : 77u);
    const std::vector<std::uint32_t> fromFile = {1, 7};
    EXPECT_EQ(window.m_calendar.WeekendDays(), h.partsReplaced >= 2 ? fromFile : kWeekendBefore);
    // With 3 the count was read but no whole record followed: the old holidays are gone and none
    // has replaced them.
    EXPECT_EQ(window.m_calendar.Holidays(),
              h.partsReplaced >= 3 ? std::vector<DateValue>{} : kHolidaysBefore);
}

// Ends right after the seventh weekday record. Callers append the holiday count; taken as it is,
// the image is a file cut off at that count.
Image SundayAndSaturday() {
    Image image;
    image.Header(1).Word(7);
    for (std::uint32_t day = 1; day <= 7; ++day) image.Weekday(day, day == 1 || day == 7);
    return image;
}

// The number after each image is how many parts load before the error. A wrong magic or version
// gives 0 even though further words follow, so both are checked before any field changes. The
// names become test names and must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLoad,
    testing::Values(HalfWay{"Empty", {}, 0},
                    HalfWay{"WrongMagic", Image().Word(1).Word(0).Word(1).Word(0).Take(), 0},
                    HalfWay{"Version1", Image().Word(0x3489DFEE).Word(1).Word(1).Take(), 0},
                    HalfWay{"CutInTheIncludeWord", Image().Word(0x3489DFEE).Word(0).Raw({1}).Take(),
                            0},
                    HalfWay{"CutInTheWeekdayCount", Image().Header(1).Take(), 1},
                    HalfWay{"CutInTheHolidayCount", SundayAndSaturday().Take(), 2},
                    HalfWay{"HugeHolidayCountWithoutRecords",
                            SundayAndSaturday().Word(0xFFFFFFFF).Raw({1, 2}).Take(), 3}),
    [](const testing::TestParamInfo<HalfWay>& info) { return std::string(info.param.name); });

// The one whole record is added before the missing second one raises the error, so records reach
// the calendar as they are read. The count must not decide how much memory is taken up front, or a
// different exception could come first.
TEST_F(LoadSettings, HugeHolidayCountKeepsTheRecordsPresent) {
    Store(SundayAndSaturday().Word(0xFFFFFFFF).Holiday(Moment(2009, 1, 7), 1).Take());
    Window window;
    EXPECT_THROW(window.LoadSettings(), SettingsFileError);
    EXPECT_EQ(window.m_calendar.Holidays(), std::vector<DateValue>{Midnight(2012, 1, 7)});
}

// A count of zero is a valid answer, not a missing one: the constructor's entries must go, without
// an exception.
TEST_F(LoadSettings, FileWithNoRecordsEmptiesBothLists) {
    Store(Image().Header(1).Word(0).Word(0).Take());
    Window window;
    window.LoadSettings();
    EXPECT_EQ(window.m_bIncludeDaysOff, 1u);
    EXPECT_TRUE(window.m_calendar.WeekendDays().empty());
    EXPECT_TRUE(window.m_calendar.Holidays().empty());
}

TEST_F(LoadSettings, ReadsWhatTheOptionsDialogWrote) {
    SettingsData data;
    data.weekdays = {{1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
    data.holidays = {{Moment(2000, 2, 29), 1}, {Moment(2000, 7, 4), 0}};
    // Had saving moved the holiday into the current year, 29 February 2000 would be lost here; the
    // load in 2016, a leap year, shows that the stored date was kept.
    PinClock(2011);  // saved in a year without 29 February
    ASSERT_TRUE(WriteSettingsFile(data));

    PinClock(2016);
    Window window;
    window.LoadSettings();
    EXPECT_EQ(window.m_calendar.WeekendDays(), std::vector<std::uint32_t>{2});
    EXPECT_EQ(window.m_calendar.Holidays(), std::vector<DateValue>{Midnight(2016, 2, 29)});
}

// What the installation ships: Saturday and Sunday off, the public holidays, and days off
// counted in a leave's length, as an annual leave is counted in calendar days.
TEST_F(LoadSettings, ShippedSettingsGiveTheDefaultCalendar) {
    std::filesystem::copy_file(LOMARIS_DEFAULT_SETTINGS_FILE, "calc.cfg");
    Window window;
    window.LoadSettings();

    EXPECT_TRUE(window.warnings.empty());
    EXPECT_EQ(window.m_bIncludeDaysOff, 1u);
    EXPECT_EQ(window.m_calendar.WeekendDays(), (std::vector<std::uint32_t>{1, 7}));
    std::vector<DateValue> holidays;
    for (int day = 1; day <= 8; ++day) holidays.push_back(Midnight(2012, 1, day));
    // Pairs are day first, then month, the reverse of what Midnight takes. Their order matters
    // too, since the whole list is compared in file order: eight January days, then these six.
    const std::pair<int, int> others[] = {{23, 2}, {8, 3}, {1, 5}, {9, 5}, {12, 6}, {4, 11}};
    for (const auto& [day, month] : others) holidays.push_back(Midnight(2012, month, day));
    EXPECT_EQ(window.m_calendar.Holidays(), holidays);
}

}  // namespace
