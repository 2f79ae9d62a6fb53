// The production calendar of a working folder: shipped years, imported ones that replace
// them, the switch, and what a damaged file or a folder closed to writing do. Real files in a
// scratch folder that is the current directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "app/leave_calculator.h"
#include "formats/production_calendar_file.h"
#include "formats/production_calendar_store.h"
#include "formats/settings_file.h"
#include "formats/settings_messages.h"
#include "settings_test_support.h"
#include "tests/file_faults.h"
#include "tests/pipe_watch.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = LOMARIS_SETTINGS_TEST_DATA;
const fs::path k2027 = kFixtures / "calendar-2027.xml";
const fs::path kCsv = kFixtures / "calendar-2024-2025.csv";
// The shipped years as the open-data CSV publishes them: each month's days off, `*` a
// shortened day, `+` a moved day off.
const fs::path kShippedAsCsv = kFixtures / "calendar-2013-2026.csv";

std::vector<int> Numbers(const std::vector<ProductionYear>& years) {
    std::vector<int> numbers;
    for (const ProductionYear& year : years) numbers.push_back(year.year);
    return numbers;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int year = first; year <= last; ++year) numbers.push_back(year);
    return numbers;
}

const ProductionYear& YearOf(const ProductionCalendarSettings& settings, int number) {
    for (const ProductionYear& year : settings.years) {
        if (year.year == number) return year;
    }
    throw std::out_of_range("no such year");
}

// Every file under the folder with its bytes: shows what a step wrote or left behind.
std::map<std::string, Bytes> Snapshot(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        files[name] = entry.is_regular_file() ? ReadRaw(entry.path()) : Bytes{};
    }
    return files;
}

void WriteText(const fs::path& file, const std::string& text) {
    WriteRaw(file, Bytes(text.begin(), text.end()));
}

// A 2024 in which 27 April is no working Saturday, unlike the official one.
const char kOther2024[] =
    "<calendar year=\"2024\"><days><day d=\"01.01\" t=\"1\"/><day d=\"04.29\" t=\"1\"/></days>"
    "</calendar>";

class ProductionCalendarStore : public InScratchFolder {};

TEST_F(ProductionCalendarStore, AFreshFolderHasTheShippedYearsSwitchedOn) {
    std::vector<std::u16string> problems;
    const ProductionCalendarSettings settings = LoadProductionCalendar(Folder(), problems);
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.years, ShippedProductionYears());
    EXPECT_EQ(Numbers(settings.years), Range(2013, 2026));
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(FolderContents(Folder()).empty());
}

TEST_F(ProductionCalendarStore, AnImportedYearJoinsTheShippedOnes) {
    const auto imported = ImportProductionCalendar(Folder(), k2027);
    ASSERT_TRUE(imported);
    EXPECT_EQ(*imported, (std::vector<ImportedYear>{{2027, ImportedYearOutcome::added}}));
    EXPECT_EQ(FolderContents(Folder() / kProductionCalendarFolderName),
              std::vector<std::string>{"2027.xml"});

    const ProductionCalendarSettings settings = LoadProductionCalendar(Folder());
    EXPECT_EQ(Numbers(settings.years), Range(2013, 2027));
    EXPECT_EQ(YearOf(settings, 2027), ReadProductionCalendarFile(k2027).at(0));
}

TEST_F(ProductionCalendarStore, AnImportedYearReplacesTheShippedOneOfItsNumber) {
    WriteText("other-2024.xml", kOther2024);
    EXPECT_EQ(ImportProductionCalendar(Folder(), "other-2024.xml"),
              (std::vector<ImportedYear>{{2024, ImportedYearOutcome::replaced}}));

    const ProductionCalendarSettings settings = LoadProductionCalendar(Folder());
    EXPECT_EQ(Numbers(settings.years), Range(2013, 2026));
    EXPECT_EQ(YearOf(settings, 2024), ParseProductionCalendar(kOther2024).at(0));
    EXPECT_EQ(YearOf(settings, 2025), ShippedProductionYears()[2025 - 2013]);
}

TEST_F(ProductionCalendarStore, ACsvOfSeveralYearsImportsEachAndALaterImportReplacesIt) {
    WriteText("other-2024.xml", kOther2024);
    ASSERT_TRUE(ImportProductionCalendar(Folder(), "other-2024.xml"));
    const auto imported = ImportProductionCalendar(Folder(), kCsv);
    ASSERT_TRUE(imported);
    // 2025 is the shipped year, its weekend holidays not named.
    EXPECT_EQ(*imported, (std::vector<ImportedYear>{{2024, ImportedYearOutcome::replaced},
                                                    {2025, ImportedYearOutcome::unchanged}}));

    const ProductionCalendarSettings settings = LoadProductionCalendar(Folder());
    const std::vector<ProductionYear> fromCsv = ReadProductionCalendarFile(kCsv);
    EXPECT_EQ(YearOf(settings, 2024), fromCsv[0]);
    EXPECT_EQ(YearOf(settings, 2025), fromCsv[1]);
    EXPECT_EQ(FolderContents(Folder() / kProductionCalendarFolderName),
              (std::vector<std::string>{"2024.xml", "2025.xml"}));
}

TEST_F(ProductionCalendarStore, ImportingTheSameFileTwiceChangesNothingMore) {
    ASSERT_TRUE(ImportProductionCalendar(Folder(), kCsv));
    const auto once = Snapshot(Folder());
    const ProductionCalendarSettings afterOnce = LoadProductionCalendar(Folder());

    const auto again = ImportProductionCalendar(Folder(), kCsv);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, (std::vector<ImportedYear>{{2024, ImportedYearOutcome::unchanged},
                                                 {2025, ImportedYearOutcome::unchanged}}));
    EXPECT_EQ(Snapshot(Folder()), once);
    EXPECT_EQ(LoadProductionCalendar(Folder()).years, afterOnce.years);
}

// A CSV year that lists just the Saturdays and Sundays is stored as a year without entries;
// it used to be refused as damaged at every start after, asking for the import again.
TEST_F(ProductionCalendarStore, AYearOfOnlyWeekendsIsReadBackAfterItsImport) {
    std::string row = "2031";
    for (int month = 1; month <= 12; ++month) {
        std::string cell;
        for (QDate day(2031, month, 1); day.month() == month; day = day.addDays(1)) {
            if (day.dayOfWeek() < 6) continue;
            cell += (cell.empty() ? "" : ",") + std::to_string(day.day());
        }
        row += ",\"" + cell + "\"";
    }
    WriteText("weekends.csv", row + "\n");
    ASSERT_EQ(ImportProductionCalendar(Folder(), "weekends.csv"),
              (std::vector<ImportedYear>{{2031, ImportedYearOutcome::added}}));

    std::vector<std::u16string> problems;
    const ProductionCalendarSettings settings = LoadProductionCalendar(Folder(), problems);
    EXPECT_TRUE(problems.empty()) << QString::fromStdU16String(problems.at(0)).toStdString();
    EXPECT_EQ(YearOf(settings, 2031), (ProductionYear{2031, {}}));
}

// The official CSV of the shipped years is the shipped calendar: each year is unchanged. Its
// month cells cannot name a holiday that falls on a Saturday or Sunday, as the shipped
// files do, and every year of it was once said to be replaced.
TEST_F(ProductionCalendarStore, TheShippedYearsFromTheOfficialCsvAreUnchanged) {
    std::vector<ImportedYear> unchanged;
    std::string years;
    for (const int year : Range(2013, 2026)) {
        unchanged.push_back({year, ImportedYearOutcome::unchanged});
        years += " " + std::to_string(year);
    }
    EXPECT_EQ(ImportProductionCalendar(Folder(), kShippedAsCsv), unchanged);

    fs::create_directory("work");
    const ToolRun run =
        Tool({"import-calendar", QString::fromStdString(kShippedAsCsv.string()), "--dir", "work"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "imported into 'work'\nunchanged" + years + "\n");
}

// A year is compared by what it does to the days of the week it is published for: an
// entry that makes a Saturday or Sunday a day off changes nothing, any other entry does.
// Each case changes the shipped 2024.
struct ChangedYear {
    const char* name;
    std::vector<DatedDay> without;  // entries of the shipped year left out
    std::vector<DatedDay> with;     // entries added
    ImportedYearOutcome outcome;
};

class ComparedYear : public testing::TestWithParam<ChangedYear> {};

TEST_P(ComparedYear, ChangesTheCalendarOnlyWhereADayChanges) {
    const std::vector<ProductionYear> inForce = ShippedProductionYears();
    ProductionYear year = inForce.at(2024 - 2013);
    ASSERT_EQ(year.year, 2024);
    for (const DatedDay& day : GetParam().without) {
        ASSERT_EQ(std::erase(year.days, day), 1u) << day.month << "." << day.day;
    }
    year.days.insert(year.days.end(), GetParam().with.begin(), GetParam().with.end());
    std::sort(year.days.begin(), year.days.end(), [](const DatedDay& a, const DatedDay& b) {
        return std::pair(a.month, a.day) < std::pair(b.month, b.day);
    });
    EXPECT_EQ(CompareImportedYears(inForce, {year}),
              (std::vector<ImportedYear>{{2024, GetParam().outcome}}));
}

constexpr auto kOff = DatedDayKind::dayOff;
constexpr auto kShort = DatedDayKind::shortened;
constexpr auto kWorking = DatedDayKind::workingWeekend;

INSTANTIATE_TEST_SUITE_P(
    Shipped2024, ComparedYear,
    testing::Values(
        ChangedYear{"AsItIs", {}, {}, ImportedYearOutcome::unchanged},
        // Saturday 6 and Sunday 7 January, as a CSV has them.
        ChangedYear{"WeekendHolidaysNotNamed",
                    {{1, 6, kOff}, {1, 7, kOff}},
                    {},
                    ImportedYearOutcome::unchanged},
        ChangedYear{"AnotherSaturdayNamedOff", {}, {{6, 15, kOff}}, ImportedYearOutcome::unchanged},
        ChangedYear{"AMovedDayOffLeftOut", {{4, 29, kOff}}, {}, ImportedYearOutcome::replaced},
        ChangedYear{"AWeekdayMadeADayOff", {}, {{6, 14, kOff}}, ImportedYearOutcome::replaced},
        ChangedYear{
            "AWorkingSaturdayLeftOut", {{4, 27, kWorking}}, {}, ImportedYearOutcome::replaced},
        ChangedYear{"AShortenedDayLeftOut", {{2, 22, kShort}}, {}, ImportedYearOutcome::replaced}),
    [](const testing::TestParamInfo<ChangedYear>& info) { return std::string(info.param.name); });

// Whatever the importer takes, its stored form reads back the same, for every kind of day.
TEST_F(ProductionCalendarStore, WhatIsImportedIsWhatIsReadBack) {
    for (const fs::path& file : {k2027, kCsv}) {
        SCOPED_TRACE(file.string());
        const std::vector<ProductionYear> years = ReadImportableProductionCalendar(file);
        ASSERT_TRUE(ImportProductionCalendar(Folder(), file));
        std::vector<std::u16string> problems;
        const ProductionCalendarSettings settings = LoadProductionCalendar(Folder(), problems);
        EXPECT_TRUE(problems.empty());
        for (const ProductionYear& year : years) EXPECT_EQ(YearOf(settings, year.year), year);
    }
}

TEST_F(ProductionCalendarStore, ATableOfAnotherKindIsRefusedAndNothingStored) {
    WriteText("working-days.csv",
              "Год,Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,Октябрь,Ноябрь,"
              "Декабрь,Всего\n2026,15,19,21,22,19,21,23,21,22,22,20,22,247\n");
    try {
        ImportProductionCalendar(Folder(), "working-days.csv");
        ADD_FAILURE() << "imported";
    } catch (const ProductionCalendarFileError& error) {
        EXPECT_TRUE(QString::fromStdU16String(error.Text()).startsWith(
            QStringLiteral("Строка 2, январь 2026: из 9 суббот и воскресений")));
    }
    EXPECT_FALSE(fs::exists(kProductionCalendarFolderName));
    // 28 days from Monday 6 July 2026, Saturdays and Sundays off, end on Wednesday 12 August
    // as before, not on 3 August.
    WorkCalendar calendar;
    calendar.AddWeekendDay(1);
    calendar.AddWeekendDay(7);
    ApplyProductionCalendar(LoadProductionCalendar(Folder()), calendar);
    DateValue day = DateValue::FromParts(2026, 7, 6, 0, 0, 0);
    for (int counted = 1; counted < 28; ++counted) day = calendar.NextWorkingDay(day, true);
    EXPECT_EQ(day, DateValue::FromParts(2026, 8, 12, 0, 0, 0));
}

TEST_F(ProductionCalendarStore, ARemovedYearGivesWayToTheShippedOneOrLeavesItsYearUncovered) {
    WriteText("other-2024.xml", kOther2024);
    ASSERT_TRUE(ImportProductionCalendar(Folder(), "other-2024.xml"));
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    EXPECT_EQ(LoadProductionCalendar(Folder()).imported, (std::vector<int>{2024, 2027}));

    ASSERT_FALSE(RemoveProductionYears(Folder(), {2024}));
    ProductionCalendarSettings settings = LoadProductionCalendar(Folder());
    EXPECT_EQ(YearOf(settings, 2024), ShippedProductionYears()[2024 - 2013]);
    EXPECT_EQ(Numbers(settings.years), Range(2013, 2027));
    EXPECT_EQ(settings.imported, std::vector<int>{2027});

    // A number with nothing imported is passed over.
    ASSERT_FALSE(RemoveProductionYears(Folder(), {2027, 2030}));
    settings = LoadProductionCalendar(Folder());
    EXPECT_EQ(settings.years, ShippedProductionYears());
    EXPECT_TRUE(settings.imported.empty());
    EXPECT_TRUE(FolderContents(Folder() / kProductionCalendarFolderName).empty());
    EXPECT_FALSE(RemoveProductionYears(Folder() / "nothing-here", {2027}));
}

// A year named twice is one year to take away: the second name once looked for the file the
// first had already taken, and the whole removal failed with "No such file or directory".
TEST_F(ProductionCalendarStore, AYearNamedTwiceIsTakenAwayOnce) {
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    EXPECT_FALSE(RemoveProductionYears(Folder(), {2027, 2027}));
    EXPECT_TRUE(LoadProductionCalendar(Folder()).imported.empty());

    fs::create_directory("work");
    WriteText("other-2024.xml", kOther2024);
    ASSERT_EQ(
        Tool({"import-calendar", QString::fromStdString(k2027.string()), "--dir", "work"}).status,
        0);
    ASSERT_EQ(Tool({"import-calendar", "other-2024.xml", "--dir", "work"}).status, 0);
    const ToolRun run = Tool({"remove-calendar", "2027", "2024", "2027", "--dir", "work"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "removed from 'work': 2027 2024\nyears 2013–2026\n");
    EXPECT_TRUE(LoadProductionCalendar("work").imported.empty());
}

// One change: should a file refuse to go, the ones before it stay too. The files are set
// aside until all have gone; this test once blocked 2027's fixed name aside with a folder,
// and now that the names aside are the safe write's own, 2027's file is marked
// unchangeable instead, so that it refuses after 2024's and 2025's have gone aside.
TEST_F(ProductionCalendarStore, ARemovalThatCannotBeDoneWholeRemovesNothing) {
    ASSERT_TRUE(ImportProductionCalendar(Folder(), kCsv));
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    const auto before = Snapshot(Folder());
    const fs::path last = Folder() / kProductionCalendarFolderName / "2027.xml";
    FileMark unchangeable(last, FileMark::kUnchangeable);
    if (!unchangeable.IsActive()) GTEST_SKIP() << unchangeable.Refusal();

    const std::optional<WriteFailure> failure = RemoveProductionYears(Folder(), {2024, 2025, 2027});
    const std::optional<WriteFailure> again = RemoveProductionYears(Folder(), {2024, 2025, 2027});
    unchangeable.Lift();

    EXPECT_TRUE(again);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, last);
    EXPECT_TRUE(failure->removing);
    EXPECT_EQ(failure->problem, platform::FileProblem::notPermitted);
    EXPECT_TRUE(failure->notRestored.empty());
    EXPECT_EQ(Snapshot(Folder()), before);
    EXPECT_EQ(LoadProductionCalendar(Folder()).imported, (std::vector<int>{2024, 2025, 2027}));
}

// A year the reading reports as damaged whatever stands under its name (a link to a pipe, a
// link that leads nowhere) can be removed as the report suggests: the name goes, and what a
// link led to stays.
TEST_F(ProductionCalendarStore, AYearThatIsNoFileCanBeRemoved) {
    if (!kHasNamedPipes) GTEST_SKIP() << "no named pipes here";
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    ASSERT_TRUE(MakePipe("pipe"));
    const fs::path years = Folder() / kProductionCalendarFolderName;
    fs::create_symlink(Folder() / "pipe", years / "2025.xml");
    fs::create_symlink(Folder() / "nowhere", years / "2026.xml");
    ASSERT_EQ(LoadProductionCalendar(Folder()).imported, (std::vector<int>{2025, 2026, 2027}));

    PipeWatch watch(Folder() / "pipe");
    EXPECT_FALSE(RemoveProductionYears(Folder(), {2025, 2026}));
    watch.Stop();

    EXPECT_FALSE(watch.Waited());
    EXPECT_EQ(LoadProductionCalendar(Folder()).imported, std::vector<int>{2027});
    EXPECT_EQ(FolderContents(years), std::vector<std::string>{"2027.xml"});
    EXPECT_TRUE(fs::is_fifo(Folder() / "pipe"));
}

// A named pipe, or a link to one, among the stored years or as the switch file is reported
// and never waited on.
TEST_F(ProductionCalendarStore, APipeAmongItsFilesIsReportedNotWaitedOn) {
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    if (!kHasNamedPipes) GTEST_SKIP() << "no named pipes here";
    ASSERT_TRUE(MakePipe("pipe"));
    fs::create_symlink(Folder() / "pipe", Folder() / kProductionCalendarFolderName / "2025.xml");
    fs::create_symlink(Folder() / "pipe", Folder() / kProductionCalendarSwitchFileName);

    PipeWatch watch(Folder() / "pipe");
    std::vector<std::u16string> problems;
    const ProductionCalendarSettings settings = LoadProductionCalendar(Folder(), problems);
    watch.Stop();
    EXPECT_FALSE(watch.Waited());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find(u"Это не файл, а именованный канал."), std::u16string::npos);
    EXPECT_NE(problems[1].find(u"на 2025 год не учтён"), std::u16string::npos);
    EXPECT_NE(problems[1].find(u"Это не файл, а именованный канал"), std::u16string::npos);
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(Numbers(settings.years), Range(2013, 2027));
    EXPECT_EQ(settings.imported, (std::vector<int>{2025, 2027}));
}

TEST_F(ProductionCalendarStore, AFailingImportStoresNothing) {
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    const auto before = Snapshot(Folder());
    WriteText("bad.csv", "Год,1,2,3,4,5,6,7,8,9,10,11,12\n2030,\"1,2,3,45\",1,1,1,1,1,1,1,1,1,1,1\n");

    EXPECT_THROW(ImportProductionCalendar(Folder(), "bad.csv"), ProductionCalendarFileError);
    fs::remove("bad.csv");
    EXPECT_EQ(Snapshot(Folder()), before);
}

// Names taken by folders or files stand in for a folder closed to writing: the tests may
// run as root, whom permissions do not stop.
TEST_F(ProductionCalendarStore, AFolderThatCannotBeWrittenIsReportedAndKeepsItsFiles) {
    // The working folder does not exist.
    EXPECT_FALSE(ImportProductionCalendar(Folder() / "missing", k2027));
    EXPECT_TRUE(SaveProductionCalendarSwitch(Folder() / "missing", false));
    EXPECT_FALSE(fs::exists(Folder() / "missing"));

    // The folder of imported years cannot be made.
    WriteText(kProductionCalendarFolderName, "in the way");
    EXPECT_FALSE(ImportProductionCalendar(Folder(), k2027));
    fs::remove(kProductionCalendarFolderName);

    // The switch's name is taken.
    fs::create_directory(kProductionCalendarSwitchFileName);
    EXPECT_TRUE(SaveProductionCalendarSwitch(Folder(), false));
    EXPECT_TRUE(LoadProductionCalendar(Folder()).enabled);
}

TEST_F(ProductionCalendarStore, AYearThatCannotBeWrittenStoresNoneOfItsFile) {
    WriteText("other-2024.xml", kOther2024);
    ASSERT_TRUE(ImportProductionCalendar(Folder(), "other-2024.xml"));
    fs::create_directory(Folder() / kProductionCalendarFolderName / "2025.xml");
    const auto before = Snapshot(Folder());

    EXPECT_FALSE(ImportProductionCalendar(Folder(), kCsv));
    EXPECT_EQ(Snapshot(Folder()), before);
    EXPECT_EQ(YearOf(LoadProductionCalendar(Folder()), 2024), ParseProductionCalendar(kOther2024).at(0));
}

TEST_F(ProductionCalendarStore, TheSwitchIsKeptInAFileOfItsOwn) {
    ASSERT_FALSE(SaveProductionCalendarSwitch(Folder(), false));
    EXPECT_FALSE(LoadProductionCalendar(Folder()).enabled);
    EXPECT_EQ(FolderContents(Folder()), std::vector<std::string>{kProductionCalendarSwitchFileName});
    ASSERT_FALSE(SaveProductionCalendarSwitch(Folder(), true));
    EXPECT_TRUE(LoadProductionCalendar(Folder()).enabled);
    // Off, the years are still there to be shown.
    ASSERT_FALSE(SaveProductionCalendarSwitch(Folder(), false));
    EXPECT_EQ(Numbers(LoadProductionCalendar(Folder()).years), Range(2013, 2026));
}

// A switch file that says nothing that can be taken for an answer leaves the calendar on,
// as it always did; it is now reported as damaged, as a damaged year is.
struct SwitchDamage {
    const char* name;
    std::string contents;
    const char* trouble;  // the line of the problem text that says what is wrong
};

class DamagedSwitchFile : public ProductionCalendarStore,
                          public testing::WithParamInterface<SwitchDamage> {};

TEST_P(DamagedSwitchFile, LeavesTheCalendarOnAndIsReported) {
    WriteText(kProductionCalendarSwitchFileName, GetParam().contents);
    std::vector<std::u16string> problems;
    const ProductionCalendarSettings settings = LoadProductionCalendar(Folder(), problems);
    EXPECT_TRUE(settings.enabled);
    EXPECT_TRUE(settings.switchDamaged);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(QString::fromStdU16String(problems[0]),
              QStringLiteral("Переключатель производственного календаря не прочитан: файл «%1» "
                             "повреждён.\n%2\nПроизводственный календарь учитывается, как без "
                             "этого файла; «ОК» в «Настройках» запишет файл заново.")
                  .arg(QString::fromStdString(
                           (Folder() / kProductionCalendarSwitchFileName).string()),
                       QString::fromUtf8(GetParam().trouble)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSwitchFile,
    testing::Values(
        SwitchDamage{"Junk", "\x01\x02garbage\nenabled\n",
                     "Строка 1 не похожа на запись «ключ=значение»."},
        SwitchDamage{"AWordForAnAnswer", "enabled=no\n",
                     "Строка 1: у enabled значение «no», а ожидается 1 или 0."},
        SwitchDamage{"NoAnswer", "# Учитывать производственный календарь\nother=1\n",
                     "В нём нет строки enabled=1 или enabled=0."},
        SwitchDamage{"Emptied", "", "В нём нет строки enabled=1 или enabled=0."},
        SwitchDamage{"ZerosOfACrash", std::string(512, '\0'),
                     "Строка 1 не похожа на запись «ключ=значение»."},
        SwitchDamage{"TwoAnswers", "enabled=0\nenabled=1\n",
                     "Строка 2: enabled указан второй раз."},
        SwitchDamage{"Huge", "enabled=0\n" + std::string(5000, '#'),
                     "Файл слишком велик: в нём ожидается одна строка enabled=1 или enabled=0."}),
    [](const testing::TestParamInfo<SwitchDamage>& info) { return std::string(info.param.name); });

TEST_F(ProductionCalendarStore, ASwitchFileWrittenByHandIsRead) {
    const struct {
        std::string contents;
        bool enabled;
    } cases[] = {
        {"# written by hand\r\n  enabled = 0 \r\n", false},
        {"[production-calendar]\n; on again\nenabled=1\nlater-setting=5\n", true},
        {"\xEF\xBB\xBF" "enabled=0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        WriteText(kProductionCalendarSwitchFileName, c.contents);
        std::vector<std::u16string> problems;
        const ProductionCalendarSettings settings = LoadProductionCalendar(Folder(), problems);
        EXPECT_EQ(settings.enabled, c.enabled);
        EXPECT_FALSE(settings.switchDamaged);
        EXPECT_TRUE(problems.empty());
    }
}

struct StoredDamage {
    const char* name;
    const char* file;
    std::string contents;
    const char* trouble;  // the line of the problem text that says what is wrong
};

class DamagedStoredYear : public ProductionCalendarStore,
                          public testing::WithParamInterface<StoredDamage> {};

// The year is left out, a shipped one stands in, the file stays for the user to see, and
// the problem names the year, the file and what is wrong with it.
TEST_P(DamagedStoredYear, IsLeftOutAndReportedButKept) {
    const StoredDamage& d = GetParam();
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    ASSERT_TRUE(ImportProductionCalendar(Folder(), kCsv));
    const fs::path file = Folder() / kProductionCalendarFolderName / d.file;
    WriteText(file, d.contents);
    const auto before = Snapshot(Folder());

    std::vector<std::u16string> problems;
    const ProductionCalendarSettings settings = LoadProductionCalendar(Folder(), problems);

    const int number = std::stoi(std::string(d.file).substr(0, 4));
    ASSERT_EQ(problems.size(), 1u);
    const QString expected =
        QStringLiteral("Производственный календарь на %1 год не учтён: файл «%2» повреждён.\n%3\n"
                       "Загрузите календарь на этот год заново («Настройки», кнопка "
                       "«Производственный календарь...») или удалите его (кнопка «Удалить "
                       "загруженный год»).")
            .arg(number)
            .arg(QString::fromStdString(file.string()), QString::fromUtf8(d.trouble));
    EXPECT_EQ(QString::fromStdU16String(problems[0]), expected);
    EXPECT_EQ(Snapshot(Folder()), before);
    // Still one of the years that can be removed.
    EXPECT_EQ(settings.imported, (std::vector<int>{2024, 2025, 2027}));
    if (number <= 2026) {
        EXPECT_EQ(YearOf(settings, number), ShippedProductionYears()[number - 2013]);
        EXPECT_EQ(Numbers(settings.years), Range(2013, 2027));
    } else {
        EXPECT_EQ(Numbers(settings.years), Range(2013, 2026));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoredYear,
    testing::Values(StoredDamage{"Emptied", "2027.xml", "", "Файл пуст."},
                    StoredDamage{"CutShort", "2024.xml", "<calendar year=\"2024\"><days><day d=\"01",
                                 "Строка 1: файл повреждён: нарушена разметка XML."},
                    StoredDamage{"AnotherYearInside", "2025.xml", kOther2024,
                                 "В нём календарь не на 2025 год."}),
    [](const testing::TestParamInfo<StoredDamage>& info) { return std::string(info.param.name); });

TEST_F(ProductionCalendarStore, OtherFilesBesideTheImportedYearsAreLeftAlone) {
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    WriteText(Folder() / kProductionCalendarFolderName / "notes.txt", "mine");
    WriteText(Folder() / kProductionCalendarFolderName / "2028.xml.Ab12Cd", "a write under way");
    std::vector<std::u16string> problems;
    EXPECT_EQ(Numbers(LoadProductionCalendar(Folder(), problems).years), Range(2013, 2027));
    EXPECT_TRUE(problems.empty());
}

TEST_F(ProductionCalendarStore, ApplyLaysTheYearsOverTheCalendarOrTakesThemAway) {
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    WorkCalendar calendar;
    ProductionCalendarSettings settings = LoadProductionCalendar(Folder());
    ApplyProductionCalendar(settings, calendar);
    EXPECT_TRUE(calendar.UsesProductionCalendar());
    EXPECT_TRUE(calendar.CoversYear(2013));
    EXPECT_TRUE(calendar.CoversYear(2027));
    EXPECT_FALSE(calendar.CoversYear(2028));
    EXPECT_EQ(calendar.DatedKind(DateValue::FromParts(2027, 4, 24, 0, 0, 0)),
              DatedDayKind::workingWeekend);

    settings.enabled = false;
    ApplyProductionCalendar(settings, calendar);
    EXPECT_FALSE(calendar.UsesProductionCalendar());
    EXPECT_FALSE(calendar.CoversYear(2024));
}

// The main window's loading of the settings brings the production calendar along.
class Window : public LeaveCalculator {
public:
    std::vector<std::u16string> warnings;

protected:
    void ShowWarning(std::u16string_view text) override { warnings.emplace_back(text); }
};

class LoadSettingsWithProductionCalendar : public ProductionCalendarStore {
protected:
    void SetUp() override {
        ProductionCalendarStore::SetUp();
        fs::copy_file(LOMARIS_DEFAULT_SETTINGS_FILE, "calc.cfg");
    }
};

TEST_F(LoadSettingsWithProductionCalendar, TakesTheFolderOnesCalendar) {
    ASSERT_TRUE(ImportProductionCalendar(Folder(), k2027));
    Window window;
    window.LoadSettings();
    EXPECT_TRUE(window.warnings.empty());
    EXPECT_TRUE(window.m_calendar.CoversYear(2027));
    // Saturday 27 April 2024 was a working day.
    EXPECT_FALSE(window.m_calendar.IsDayOff(DateValue::FromParts(2024, 4, 27, 0, 0, 0), true));

    ASSERT_FALSE(SaveProductionCalendarSwitch(Folder(), false));
    window.LoadSettings();
    EXPECT_FALSE(window.m_calendar.UsesProductionCalendar());
    EXPECT_TRUE(window.m_calendar.IsDayOff(DateValue::FromParts(2024, 4, 27, 0, 0, 0), true));
}

TEST_F(LoadSettingsWithProductionCalendar, ADamagedYearIsReportedOnlyWhileTheCalendarIsOn) {
    fs::create_directory(kProductionCalendarFolderName);
    WriteText(fs::path(kProductionCalendarFolderName) / "2027.xml", "");
    Window window;
    window.LoadSettings();
    ASSERT_EQ(window.warnings.size(), 1u);
    EXPECT_NE(window.warnings[0].find(u"на 2027 год не учтён"), std::u16string::npos);
    EXPECT_TRUE(window.m_calendar.CoversYear(2026));
    EXPECT_FALSE(window.m_calendar.CoversYear(2027));

    ASSERT_FALSE(SaveProductionCalendarSwitch(Folder(), false));
    window.warnings.clear();
    window.LoadSettings();
    EXPECT_TRUE(window.warnings.empty());
}

// The settings file as a named pipe: the window says it cannot read its settings, as for
// any file that cannot be opened, instead of waiting for someone to write into it.
TEST_F(LoadSettingsWithProductionCalendar, ASettingsFileThatIsAPipeIsNotWaitedOn) {
    fs::remove("calc.cfg");
    if (!kHasNamedPipes) GTEST_SKIP() << "no named pipes here";
    ASSERT_TRUE(MakePipe("calc.cfg"));
    PipeWatch watch("calc.cfg");
    Window window;
    window.LoadSettings();
    SettingsData data;
    const bool read = ReadSettingsFile(data);
    watch.Stop();
    EXPECT_FALSE(watch.Waited());
    EXPECT_EQ(window.warnings, std::vector<std::u16string>{kReadSettingsFailedText});
    EXPECT_FALSE(read);
}

TEST_F(LoadSettingsWithProductionCalendar, IsInForceEvenWhenCalcCfgIsDamaged) {
    WriteRaw("calc.cfg", Enciphered(Image().Header(1).Take()));
    Window window;
    EXPECT_THROW(window.LoadSettings(), SettingsFileError);
    EXPECT_TRUE(window.m_calendar.CoversYear(2024));
}

// The command-line tool imports into a working folder and tells what it covers.
TEST_F(ProductionCalendarStore, TheToolImportsAndListsTheYears) {
    fs::create_directory("work");
    const QString file = QString::fromStdString(k2027.string());
    // The report says what each year did: one line an outcome.
    ToolRun run = Tool({"import-calendar", file, "--dir", "work"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "imported into 'work'\nadded 2027\n");
    EXPECT_EQ(YearOf(LoadProductionCalendar("work"), 2027), ReadProductionCalendarFile(k2027).at(0));

    run = Tool({"import-calendar", QString::fromStdString(kCsv.string())}, {});
    EXPECT_EQ(run.out, "imported into '.'\nunchanged 2024 2025\n");
    EXPECT_EQ(FolderContents(Folder() / kProductionCalendarFolderName),
              (std::vector<std::string>{"2024.xml", "2025.xml"}));
    WriteText("other-2024.xml", kOther2024);
    run = Tool({"import-calendar", "other-2024.xml", "--dir", "work"});
    EXPECT_EQ(run.out, "imported into 'work'\nreplaced 2024\n");
    run = Tool({"import-calendar", file, "--dir", "work"});
    EXPECT_EQ(run.out, "imported into 'work'\nunchanged 2027\n");

    // The switch, and what calendar-years tells of it (it had no imported line before).
    run = Tool({"production-calendar", "off", "--dir", "work"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "production-calendar off\n");
    EXPECT_FALSE(LoadProductionCalendar("work").enabled);
    run = Tool({"calendar-years", "--dir", "work"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "production-calendar off\nyears 2013–2027\nimported 2024 2027\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
    run = Tool({"production-calendar", "on", "--dir", "work"});
    EXPECT_EQ(run.out, "production-calendar on\n");
    EXPECT_TRUE(LoadProductionCalendar("work").enabled);

    // Imported years taken away again.
    run = Tool({"remove-calendar", "2024", "2027", "--dir", "work"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "removed from 'work': 2024 2027\nyears 2013–2026\n");
    EXPECT_EQ(LoadProductionCalendar("work").years, ShippedProductionYears());
    run = Tool({"remove-calendar", "2025"});
    EXPECT_EQ(run.status, 0) << run.err;
    run = Tool({"calendar-years"});
    EXPECT_EQ(run.out, "production-calendar on\nyears 2013–2026\nimported 2024\n");
}

// A folder that takes no new file: immutable, as only root can make it and as root cannot
// write into it; read-only for anyone else.
class ClosedFolder {
public:
    explicit ClosedFolder(const fs::path& folder) : m_folder(folder), m_root(geteuid() == 0) {
        m_closed = m_root ? SetImmutable(true) : chmod(folder.c_str(), 0555) == 0;
    }
    ~ClosedFolder() {
        if (m_root) {
            SetImmutable(false);
        } else {
            chmod(m_folder.c_str(), 0755);
        }
    }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

    bool Closed() const { return m_closed; }
    // What the system says when a file is created there.
    std::string Refusal() const { return m_root ? "Operation not permitted" : "Permission denied"; }

private:
    bool SetImmutable(bool on) const {
        const int fd = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    fs::path m_folder;
    bool m_root;
    bool m_closed = false;
};

// The tool names the file it could not write and the system's reason, not just the folder.
TEST_F(ProductionCalendarStore, TheToolSaysWhichFileItCouldNotWriteAndWhy) {
    fs::create_directories(fs::path("work") / kProductionCalendarFolderName);
    ToolRun run;
    std::string refusal;
    {
        const ClosedFolder closed(fs::path("work") / kProductionCalendarFolderName);
        ASSERT_TRUE(closed.Closed());
        refusal = closed.Refusal();
        run = Tool({"import-calendar", QString::fromStdString(k2027.string()), "--dir", "work"});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "lomaris-settings: cannot write 'work/production-calendar/2027.xml': " + refusal + "\n");
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(FolderContents(fs::path("work") / kProductionCalendarFolderName).empty());
}

// Removing a year and switching the calendar name the file and the reason the same way.
TEST_F(ProductionCalendarStore, TheToolSaysWhichFileItCouldNotRemoveOrSwitchAndWhy) {
    fs::create_directory("work");
    ASSERT_EQ(Tool({"import-calendar", QString::fromStdString(k2027.string()), "--dir", "work"}).status, 0);
    const fs::path years = fs::path("work") / kProductionCalendarFolderName;
    ToolRun removal;
    ToolRun switching;
    std::string refusal;
    {
        const ClosedFolder closedYears(years);
        const ClosedFolder closedWork("work");
        ASSERT_TRUE(closedYears.Closed() && closedWork.Closed());
        refusal = closedYears.Refusal();
        removal = Tool({"remove-calendar", "2027", "--dir", "work"});
        switching = Tool({"production-calendar", "off", "--dir", "work"});
    }
    EXPECT_EQ(removal.status, 1);
    EXPECT_EQ(removal.err,
              "lomaris-settings: cannot remove 'work/production-calendar/2027.xml': " + refusal + "\n");
    EXPECT_TRUE(removal.out.empty()) << removal.out;
    EXPECT_EQ(FolderContents(years), std::vector<std::string>{"2027.xml"});
    EXPECT_EQ(switching.status, 1);
    EXPECT_EQ(switching.err,
              "lomaris-settings: cannot write 'work/production-calendar.ini': " + refusal + "\n");
    EXPECT_TRUE(switching.out.empty()) << switching.out;
    EXPECT_EQ(FolderContents("work"), std::vector<std::string>{kProductionCalendarFolderName});
}

struct ToolFailure {
    const char* name;
    QStringList arguments;
    int status;
    std::string says;
};

class CalendarToolFailure : public ProductionCalendarStore,
                            public testing::WithParamInterface<ToolFailure> {};

TEST_P(CalendarToolFailure, ExplainsAndStoresNothing) {
    WriteText("bad.xml", "<calendar year=\"2027\">\n<days>\n<day d=\"04.31\" t=\"1\"/>\n</days></calendar>");
    WriteText("counts.csv", "2026,15,19,21,22,19,21,23,21,22,22,20,22,247\n");
    if (kHasNamedPipes) {
        ASSERT_TRUE(MakePipe("pipe.xml"));
    } else if (std::string(GetParam().name) == "APipe") {
        GTEST_SKIP() << "no named pipes here";
    }
    WriteText(kProductionCalendarFolderName, "in the way");
    fs::create_directory("work");
    PipeWatch watch("pipe.xml");
    const ToolRun run = Tool(GetParam().arguments);
    watch.Stop();
    EXPECT_FALSE(watch.Waited());
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(FolderContents("work").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CalendarToolFailure,
    testing::Values(
        ToolFailure{"DamagedFile", {"import-calendar", "bad.xml", "--dir", "work"}, 1,
                    "'bad.xml': Строка 3: дня «04.31» (месяц.день) в 2027 году нет."},
        ToolFailure{"MissingFile", {"import-calendar", "missing.csv", "--dir", "work"}, 1,
                    "'missing.csv': Файл не найден."},
        ToolFailure{"FolderClosed", {"import-calendar", LOMARIS_SETTINGS_TEST_DATA "/calendar-2027.xml"}, 1,
                    "cannot create the folder './production-calendar': File exists"},
        ToolFailure{"FolderMissing",
                    {"import-calendar", LOMARIS_SETTINGS_TEST_DATA "/calendar-2027.xml", "--dir",
                     "work/missing"},
                    1,
                    "cannot create the folder 'work/missing/production-calendar': No such file or "
                    "directory"},
        ToolFailure{"NoFile", {"import-calendar"}, 2, "usage:"},
        ToolFailure{"DirWithoutName", {"calendar-years", "--dir"}, 2, "usage:"},
        ToolFailure{"ATableOfAnotherKind", {"import-calendar", "counts.csv", "--dir", "work"}, 1,
                    "'counts.csv': Строка 1, январь 2026: из 9 суббот и воскресений"},
        ToolFailure{"APipe", {"import-calendar", "pipe.xml", "--dir", "work"}, 1,
                    "'pipe.xml': Это не файл, а именованный канал"},
        ToolFailure{"RemovingAYearNeverImported", {"remove-calendar", "2026", "--dir", "work"}, 1,
                    "no year 2026 was imported into 'work' (imported: none)"},
        ToolFailure{"RemovingNoYear", {"remove-calendar", "--dir", "work"}, 2, "usage:"},
        ToolFailure{"RemovingWhatIsNoYear", {"remove-calendar", "27", "--dir", "work"}, 2,
                    "'27' is not a year"},
        ToolFailure{"SwitchWithoutAnAnswer", {"production-calendar", "--dir", "work"}, 2, "usage:"},
        ToolFailure{"SwitchWithAWord", {"production-calendar", "yes", "--dir", "work"}, 2,
                    "usage:"},
        ToolFailure{"SwitchIntoAFolderThatIsNone",
                    {"production-calendar", "off", "--dir", "work/none"},
                    1,
                    "cannot write 'work/none/production-calendar.ini': No such file or directory"}),
    [](const testing::TestParamInfo<ToolFailure>& info) { return std::string(info.param.name); });

// No program waits on a named pipe among the stored years: calendar-years and
// lomaris-plan go on with the shipped year and report the one that stands in a pipe.
TEST_F(LoadSettingsWithProductionCalendar, NoProgramWaitsOnAPipeAmongTheStoredYears) {
    if (!kHasNamedPipes) GTEST_SKIP() << "no named pipes here";
    ASSERT_TRUE(MakePipe("pipe"));
    fs::create_directory(kProductionCalendarFolderName);
    fs::create_symlink(Folder() / "pipe", fs::path(kProductionCalendarFolderName) / "2025.xml");
    PipeWatch watch(Folder() / "pipe");

    const ToolRun years = Tool({"calendar-years"});
    QProcess plan;
    plan.start(QStringLiteral(LOMARIS_PLAN_TOOL), {});
    plan.write("first_day,days\n2025-03-03,14\n");
    plan.closeWriteChannel();
    EXPECT_TRUE(plan.waitForFinished(30000));
    Window window;
    window.LoadSettings();
    watch.Stop();

    EXPECT_FALSE(watch.Waited());
    EXPECT_EQ(years.status, 0);
    EXPECT_EQ(years.out, "production-calendar on\nyears 2013–2026\nimported 2025\n");
    EXPECT_NE(years.err.find("на 2025 год не учтён"), std::string::npos) << years.err;
    EXPECT_EQ(plan.exitCode(), 0);
    EXPECT_TRUE(plan.readAllStandardError().contains("на 2025 год не учтён"));
    ASSERT_EQ(window.warnings.size(), 1u);
    EXPECT_NE(window.warnings[0].find(u"Это не файл, а именованный канал"), std::u16string::npos);
}

}  // namespace
