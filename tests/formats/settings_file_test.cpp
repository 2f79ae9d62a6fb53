/*
 * Writes settings, reads them back and fixes the bytes that lie between, so that files already
 * saved stay readable. Some tests go through WriteSettingsFile and ReadSettingsFile in turn;
 * others build a plaintext by hand, encipher it and leave it as calc.cfg for the reader alone. A
 * file that cannot be opened or created gives false, while one with wrong or missing content
 * throws SettingsFileError. Many reads start from a structure filled with recognisable values,
 * which shows what the reader replaced and what it left alone.
 */
#include "formats/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "leave/date_value.h"
#include "settings_test_support.h"

namespace {

// The error texts are compared whole. This one is for data that ends too early, the next for a
// wrong magic number, version or key.
const std::u16string kEndOfData = u"An attempt was made to access an unnamed file past its end.";
const std::u16string kUnsupported = u"An unsupported operation was attempted.";

// A weekday entry and not a date: 1 is Sunday and 7 is Saturday. The flag is a raw byte, so tests
// can pass values other than 0 and 1.
WeekdayEntry Day(std::uint32_t number, std::uint8_t checked) {
    return {number, checked};
}

// The default year differs from the years of saving used below, so a writer that kept the given
// year instead of the current one would be noticed.
HolidayEntry Holiday(int day, int month, std::uint8_t checked, int year = 1999) {
    return {Moment(year, month, day), checked};
}

// Days off Sunday and Saturday, days off not counted, 1 January in force.
SettingsData NewYearOnly() {
    SettingsData data;
    data.weekdays = {Day(1, 1), Day(2, 0), Day(3, 0), Day(4, 0), Day(5, 0), Day(6, 0), Day(7, 1)};
    data.holidays = {Holiday(1, 1, 1)};
    return data;
}

// What a caller's SettingsData held before a read: every part recognisable.
SettingsData Before() {
    // None of these values occurs in the damaged files below, so a part that still has them was
    // not touched by the read.
    SettingsData data;
    data.bIncludeDaysOff = 77;
    data.weekdays = {Day(42, 1)};
    data.holidays = {Holiday(9, 9, 1)};
    return data;
}

// Runs each test in a scratch folder that is also the current one, so "calc.cfg" is found there by
// its bare name. Tests that do not pin the clock themselves expect 2012 as the year of saving.
class SettingsFile : public InScratchFolder {};

TEST_F(SettingsFile, WritesTheDocumentedLayoutByteForByte) {
    // The stored holiday takes its year from the clock: 1 January 1999 goes in, and the bytes D9
    // 07 are 0x07D9, which is 2009. That day was a Thursday, stored as 4.
    PinClock(2009, 3, 10);
    ASSERT_TRUE(WriteSettingsFile(NewYearOnly()));

    // clang-format off
    const Bytes expected = {
        0xEE, 0xDF, 0x89, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // Sunday, off
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // Monday
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // Saturday, off
        0x01, 0x00, 0x00, 0x00,                          // one holiday
        0xD9, 0x07, 0x01, 0x00, 0x04, 0x00, 0x01, 0x00,  // 2009, January, Thursday, 1st
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
    // clang-format on
    const Bytes file = ReadRaw("calc.cfg");
    // The size is the same before and after enciphering: 16 bytes of header and weekday count, 7 ×
    // 8 for the weekdays, 4 for the holiday count and 18 for the one holiday, 94 in all.
    EXPECT_EQ(file.size(), expected.size());
    EXPECT_NE(file, expected);  // stored enciphered
    EXPECT_EQ(Deciphered(file), expected);
}

TEST_F(SettingsFile, FileGrowsByEighteenBytesPerHoliday) {
    SettingsData data = NewYearOnly();
    data.holidays.clear();
    // With no holidays the file has 16 + 56 + 4 = 76 bytes; each holiday adds a date of 16 and a
    // flag of 2. A holiday is added at the end of each pass, so the sizes stand for none, one, two
    // and three.
    for (const std::size_t size : {76u, 94u, 112u, 130u}) {
        ASSERT_TRUE(WriteSettingsFile(data));
        EXPECT_EQ(std::filesystem::file_size("calc.cfg"), size);
        SettingsData read;
        ASSERT_TRUE(ReadSettingsFile(read));
        EXPECT_EQ(read.holidays.size(), data.holidays.size());
        data.holidays.push_back(Holiday(static_cast<int>(size % 28) + 1, 5, 1));
    }
}

TEST_F(SettingsFile, ReadsBackWhatItWrote) {
    SettingsData data;
    data.bIncludeDaysOff = 1;
    // The entries' own numbers are not written: the position names the day.
    data.weekdays = {Day(2, 5), Day(3, 0), Day(4, 1), Day(5, 0), Day(6, 0), Day(7, 0), Day(1, 9)};
    data.holidays = {Holiday(31, 12, 1, 1990), Holiday(8, 3, 0), Holiday(29, 2, 3)};
    ASSERT_TRUE(WriteSettingsFile(data));

    SettingsData read = Before();
    ASSERT_TRUE(ReadSettingsFile(read));
    EXPECT_EQ(read.bIncludeDaysOff, 1u);
    EXPECT_EQ(read.weekdays, (std::vector<WeekdayEntry>{Day(1, 1), Day(2, 0), Day(3, 1), Day(4, 0),
                                                        Day(5, 0), Day(6, 0), Day(7, 1)}));
    // Dated in the year of saving (2012), at midnight, with that date's weekday.
    auto dated = [](int day, int month, int weekday) {
        // In SYSTEMTIME Sunday is 0. In 2012, 31 December was a Monday (1), 8 March a Thursday (4)
        // and 29 February a Wednesday (3).
        SYSTEMTIME st = Moment(2012, month, day);
        st.wDayOfWeek = static_cast<std::uint16_t>(weekday);
        return st;
    };
    EXPECT_EQ(read.holidays,
              (std::vector<HolidayEntry>{
                  {dated(31, 12, 1), 1}, {dated(8, 3, 4), 0}, {dated(29, 2, 3), 1}}));
}

TEST_F(SettingsFile, WritesSevenWeekdayRecordsWhateverTheEntryCount) {
    struct Case {
        std::vector<WeekdayEntry> entries;
        std::vector<std::uint8_t> written;
    };
    // Missing entries are written as unchecked records, and an eighth is dropped: Day(8, 1) leaves
    // no trace in the file.
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0, 0, 0}},
        {{Day(1, 1), Day(2, 1)}, {1, 1, 0, 0, 0, 0, 0}},
        {{Day(1, 0), Day(2, 0), Day(3, 0), Day(4, 0), Day(5, 0), Day(6, 0), Day(7, 1), Day(8, 1)},
         {0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SettingsData data;
        data.weekdays = c.entries;
        ASSERT_TRUE(WriteSettingsFile(data));
        SettingsData read;
        ASSERT_TRUE(ReadSettingsFile(read));
        // Fatal, because the loop below indexes all seven records.
        ASSERT_EQ(read.weekdays.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(read.weekdays[i], Day(static_cast<std::uint32_t>(i + 1), c.written[i]))
                << c.entries.size() << " entries, record " << i;
        }
    }
}

// 29 February saved in a year without it is stored in the nearest leap year, so that it reads
// back as a real date with the same day and month.
class LeapDay : public SettingsFile, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LeapDay, IsStoredInTheNearestLeapYear) {
    const auto [yearOfSaving, storedYear] = GetParam();
    // Pins the year that the writer will put into the dates, so each pair of values tests one year
    // of saving.
    PinClock(yearOfSaving);
    SettingsData data;
    data.holidays = {Holiday(29, 2, 1), Holiday(28, 2, 1)};
    ASSERT_TRUE(WriteSettingsFile(data));

    SettingsData read;
    ASSERT_TRUE(ReadSettingsFile(read));
    ASSERT_EQ(read.holidays.size(), 2u);
    const SYSTEMTIME& leap = read.holidays[0].date;
    EXPECT_EQ(leap.wYear, storedYear);
    const DateValue date = DateValue::FromSystemTime(leap);
    ASSERT_EQ(date.Status(), DateStatus::valid);
    EXPECT_EQ(date.Month(), 2);
    EXPECT_EQ(date.Day(), 29);
    // SYSTEMTIME counts weekdays from 0 and DateValue from 1. 29 February 2008 was a Friday, 5 in
    // the one and 6 in the other.
    EXPECT_EQ(leap.wDayOfWeek, date.DayOfWeek() - 1);
    EXPECT_EQ(read.holidays[1].date.wYear, yearOfSaving);  // other days keep the year
}

// 2010 lies two years from both 2008 and 2012, and the earlier is taken; so too for 2100, not a
// leap year itself, between 2096 and 2104. For 100 the years 96 and 104 are equally far, and the
// later one is expected.
INSTANTIATE_TEST_SUITE_P(YearsOfSaving, LeapDay,
                         testing::Values(std::pair{2012, 2012}, std::pair{2009, 2008},
                                         std::pair{2010, 2008}, std::pair{2011, 2012},
                                         std::pair{2100, 2096}, std::pair{2101, 2104},
                                         std::pair{9999, 9996}, std::pair{100, 104}));

// No leap year would help 31 April or day 0 of month 13, so only the year is replaced, and the
// reader returns such dates without complaint.
TEST_F(SettingsFile, DayThatNoYearHasIsStoredAsGiven) {
    SettingsData data;
    data.holidays = {Holiday(31, 4, 1), Holiday(0, 13, 0)};
    ASSERT_TRUE(WriteSettingsFile(data));
    SettingsData read;
    ASSERT_TRUE(ReadSettingsFile(read));
    ASSERT_EQ(read.holidays.size(), 2u);
    EXPECT_EQ(read.holidays[0].date, Moment(2012, 4, 31));
    EXPECT_EQ(read.holidays[1].date, Moment(2012, 13, 0));
}

// A wrong key gives the same error as a wrong magic number and leaves the caller's data as it was.
// The last read, with the right key, shows that the file itself was in order.
TEST_F(SettingsFile, FileUnderAnotherKeyIsUnsupported) {
    ASSERT_TRUE(WriteSettingsFile("calc.cfg", NewYearOnly(), kOtherKey));

    SettingsData read = Before();
    try {
        ReadSettingsFile(read);
        FAIL() << "read a file written under another key";
    } catch (const SettingsFileError& error) {
        EXPECT_EQ(error.Text(), kUnsupported);
    }
    EXPECT_EQ(read, Before());

    ASSERT_TRUE(ReadSettingsFile("calc.cfg", read, kOtherKey));
    EXPECT_EQ(read.holidays.size(), 1u);
}

// Neither a missing file nor a folder of that name throws: the caller gets false and keeps the
// settings it had.
TEST_F(SettingsFile, FileThatCannotBeOpenedReadsAsFalse) {
    SettingsData read = Before();
    EXPECT_FALSE(ReadSettingsFile(read));  // none there
    std::filesystem::create_directory("calc.cfg");
    EXPECT_FALSE(ReadSettingsFile(read));  // a folder
    EXPECT_EQ(read, Before());
}

TEST_F(SettingsFile, FileThatCannotBeCreatedWritesAsFalse) {
    // A folder under the file's name blocks the write and must survive it.
    std::filesystem::create_directory("calc.cfg");
    EXPECT_FALSE(WriteSettingsFile(NewYearOnly()));
    EXPECT_TRUE(std::filesystem::is_directory("calc.cfg"));
    // The writer does not create a missing parent folder; the listing below would show it.
    EXPECT_FALSE(WriteSettingsFile(Folder() / "missing" / "calc.cfg", NewYearOnly()));
    EXPECT_EQ(FolderContents(Folder()), std::vector<std::string>{"calc.cfg"});
}

// Writes twice under one name: the second content must win, with no temporary or backup file
// beside it.
TEST_F(SettingsFile, ReplacingAFileLeavesNothingElseBehind) {
    ASSERT_TRUE(WriteSettingsFile(NewYearOnly()));
    SettingsData changed = NewYearOnly();
    changed.bIncludeDaysOff = 1;
    ASSERT_TRUE(WriteSettingsFile(changed));
    EXPECT_EQ(FolderContents(Folder()), std::vector<std::string>{"calc.cfg"});
    SettingsData read;
    ASSERT_TRUE(ReadSettingsFile(read));
    EXPECT_EQ(read.bIncludeDaysOff, 1u);
}

// A damaged or unusual plaintext, enciphered as a whole, and what reading it gives.
struct Damage {
    // Becomes part of the test's name through DamageName, so it must be unique and made of letters
    // and digits.
    const char* name;
    Bytes plain;
    std::u16string error;  // empty: reads
    // Gives the expected state after the read, for failed reads as well, since a read that throws
    // may already have replaced some parts.
    std::function<SettingsData()> after;
};

std::string DamageName(const testing::TestParamInfo<Damage>& info) {
    return info.param.name;
}

class DamagedFile : public SettingsFile, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, ReadsAsFarAsTheDataGoes) {
    const Damage& damage = GetParam();
    // The damage is in the plaintext and the whole is then enciphered, so the reader deciphers it
    // properly and meets the fault in the layout.
    WriteRaw("calc.cfg", Enciphered(damage.plain));

    SettingsData read = Before();
    if (damage.error.empty()) {
        EXPECT_TRUE(ReadSettingsFile(read));
    } else {
        try {
            ReadSettingsFile(read);
            ADD_FAILURE() << "no error";
        } catch (const SettingsFileError& error) {
            EXPECT_EQ(error.Text(), damage.error);
        }
    }
    // Compared whether the read succeeded or threw: parts read before the fault keep their new
    // values, later ones keep those of Before().
    EXPECT_EQ(read, damage.after());
}

// Ends after the seventh weekday record, without a holiday count. Taken as it is, it is a file cut
// short there; otherwise the caller adds the count and the records.
Image SevenDays(std::uint32_t includeDaysOff = 1) {
    Image image;
    image.Header(includeDaysOff).Word(7);
    for (std::uint32_t day = 1; day <= 7; ++day) image.Weekday(day, day == 1 || day == 7);
    return image;
}

std::vector<WeekdayEntry> SevenDayEntries() {
    return {Day(1, 1), Day(2, 0), Day(3, 0), Day(4, 0), Day(5, 0), Day(6, 0), Day(7, 1)};
}

SettingsData With(std::uint32_t include, std::vector<WeekdayEntry> weekdays,
                  std::vector<HolidayEntry> holidays) {
    return SettingsData{include, std::move(weekdays), std::move(holidays)};
}

const SYSTEMTIME kStored = Moment(2009, 1, 1);

// The cases move the fault further along the layout. Up to the version nothing in the caller's
// data changes; after the header the flag is new; once the weekday count is read, the old weekdays
// are gone, even if the first record is cut and the list stays empty.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    testing::Values(
        Damage{"Empty", {}, kEndOfData, Before},
        Damage{"MagicCut", Image().Raw({0xEE, 0xDF}).Take(), kEndOfData, Before},
        Damage{"WrongMagic", Image().Word(0x3489DFEF).Word(0).Word(1).Word(0).Word(0).Take(),
               kUnsupported, Before},
        Damage{"Version1", Image().Word(0x3489DFEE).Word(1).Word(1).Word(0).Word(0).Take(),
               kUnsupported, Before},
        Damage{"CutInTheWeekdayCount", Image().Header(5).Raw({7, 0}).Take(), kEndOfData,
               [] { return With(5, Before().weekdays, Before().holidays); }},
        Damage{"CutAfterTheWeekdays", SevenDays().Take(), kEndOfData,
               [] { return With(1, SevenDayEntries(), Before().holidays); }},
        Damage{"CutInsideAWeekdayRecord", Image().Header(0).Word(1).Raw({1, 0, 0, 0, 1}).Take(),
               kEndOfData, [] { return With(0, {}, Before().holidays); }},
        Damage{"HugeWeekdayCount",
               Image().Header(0).Word(0xFFFFFFFF).Weekday(3, 1).Weekday(4, 0).Take(), kEndOfData,
               [] {
                   // The count promises 4294967295 records and two are there. Both are kept and
                   // then the end of the data is reported, so the count alone must not decide how
                   // much is reserved or read.
                   return With(0, {Day(3, 1), Day(4, 0)}, Before().holidays);
               }},
        Damage{"HugeHolidayCount",
               SevenDays().Word(0xFFFFFFFF).Holiday(kStored, 1).Raw({1, 2, 3}).Take(), kEndOfData,
               [] {
                   // The three bytes after the first holiday are too few for another record and
                   // add nothing to the list.
                   return With(1, SevenDayEntries(), {{kStored, 1}});
               }},
        Damage{"NoRecords", Image().Header(3).Word(0).Word(0).Take(), u"",
               [] { return With(3, {}, {}); }},
        Damage{"TrailingBytes", SevenDays().Word(1).Holiday(kStored, 1).Raw({9, 9, 9, 9, 9}).Take(),
               u"",
               [] {
                   // Bytes after the last counted record are ignored, without an error.
                   return With(1, SevenDayEntries(), {{kStored, 1}});
               }},
        // Readers take any records as stored: the options dialog shows them as they are.
        Damage{"UnusualRecords",
               Image()
                   .Header(0)
                   .Word(4)
                   .Weekday(2, 5)
                   .Weekday(1, 0)
                   .Weekday(2, 1)
                   .Weekday(9, 1)
                   .Word(2)
                   .Holiday(Moment(2009, 13, 40), 7)
                   .Holiday(Moment(2008, 2, 29), 0)
                   .Take(),
               u"",
               [] {
                   // The reader keeps flags 5 and 7, the second entry for day 2, day 9 and the
                   // 40th of month 13, though the writer would store any such flag as 1.
                   return With(0, {Day(2, 5), Day(1, 0), Day(2, 1), Day(9, 1)},
                               {{Moment(2009, 13, 40), 7}, {Moment(2008, 2, 29), 0}});
               }}),
    DamageName);

}  // namespace
