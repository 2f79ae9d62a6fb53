// lomaris-plan as its users run it: a table on standard input, the plan on standard output,
// problems on standard error and in the exit status.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/table_encoding.h"
#include "plan_test_support.h"

namespace {

// The columns a plan adds to a table that has none of them but `days`, whose typed text the
// planned length replaces.
constexpr char kAddedHeader[] = "last_day,last_working_day,first_working_day,notes,error\r\n";

// The header of the plan of a table with just the two columns the calculation needs.
const std::string kPlanHeader = std::string("first_day,days,") + kAddedHeader;

constexpr char kHolidayNote[] = "В период отпуска попадает праздничный день.";
constexpr char kWeekendHolidayNote[] =
    "\"В период отпуска попадает праздничный день, выпадающий на выходной день.\"";
constexpr char kStartNote[] = "Начало отпуска установлено на выходной или праздничный день.";
constexpr char kEndNote[] = "Конец отпуска установлен на выходной или праздничный день.";

// Saturday and Sunday off, 12 June a holiday (a Wednesday in 2024, a Sunday in 2022).
SettingsFolder WorkedExampleCalendar(bool includeDaysOff = false) {
    return SettingsFolder({7, 1}, {{12, 6}}, includeDaysOff);
}

std::vector<std::string> Args(const SettingsFolder& folder, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--dir", folder.Path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

struct Leave {
    std::string firstDay, days;                                            // as typed
    std::string lastDay, lastWorkingDay, firstWorkingDay, counted, notes;  // as planned
};

// Plans a table of the leaves' first days and durations, and expects every row planned as
// given, with nothing to report: the length as counted in place of the one typed.
void ExpectPlanned(const std::vector<std::string>& args, const std::vector<Leave>& leaves) {
    std::string table = "first_day,days\r\n";
    std::string plan = kPlanHeader;
    for (const Leave& leave : leaves) {
        table += leave.firstDay + "," + leave.days + "\r\n";
        plan += leave.firstDay + "," + leave.counted + "," + leave.lastDay + "," +
                leave.lastWorkingDay + "," + leave.firstWorkingDay + "," + leave.notes + ",\r\n";
    }
    const PlanRun run = RunPlan(args, table);
    EXPECT_EQ(run.out, plan);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The duration typed after the first day was picked, with the pin pressed: the worked
// examples of the duration box.
TEST(PlanProgram, WorkedExamplesWithDaysOffNotCounted) {
    const SettingsFolder folder = WorkedExampleCalendar();
    ExpectPlanned(
        Args(folder, {"--include-days-off", "0", "--production-calendar", "off"}),
        {
            {"2024-06-03", "14", "2024-06-21", "2024-05-31", "2024-06-24", "14", kHolidayNote},
            {"2024-06-10", "14", "2024-06-28", "2024-06-07", "2024-07-01", "14", kHolidayNote},
            {"2024-06-01", "5", "2024-06-07", "2024-05-31", "2024-06-10", "5", kStartNote},
            {"2022-06-06", "10", "2022-06-17", "2022-06-03", "2022-06-20", "10",
             kWeekendHolidayNote},
            {"2024-06-03", "0", "2024-06-03", "2024-05-31", "2024-06-04", "1", ""},
            {"2024-06-03", "5000", "2035-03-07", "2024-05-31", "2035-03-08", "2800",
             kWeekendHolidayNote},
            {"2024-06-03", "-3", "2024-06-03", "2024-05-31", "2024-06-04", "1", ""},
            // A holiday as the first day lies before the counted days; both notes, joined.
            {"2024-06-12", "1", "2024-06-13", "2024-06-11", "2024-06-14", "1",
             std::string(kStartNote) + " | " + kHolidayNote},
        });
}

TEST(PlanProgram, WorkedExamplesWithDaysOffCounted) {
    const SettingsFolder folder = WorkedExampleCalendar();
    ExpectPlanned(
        Args(folder, {"--include-days-off", "1", "--production-calendar", "off"}),
        {
            {"2024-06-03", "14", "2024-06-17", "2024-05-31", "2024-06-18", "14", kHolidayNote},
            {"2024-06-01", "5", "2024-06-05", "2024-05-31", "2024-06-06", "5", kStartNote},
            {"2024-06-03", "6", "2024-06-08", "2024-05-31", "2024-06-10", "6", kEndNote},
            {"2022-06-06", "10", "2022-06-16", "2022-06-03", "2022-06-17", "10",
             kWeekendHolidayNote},
            {"2024-06-03", "5000", "2032-02-09", "2024-05-31", "2032-02-10", "2800",
             kWeekendHolidayNote},
            {"2024-06-08", "1", "2024-06-08", "2024-06-07", "2024-06-10", "1",
             std::string(kStartNote) + " | " + kEndNote},
        });
}

// The switch stored in calc.cfg holds unless the command line overrides it for the run.
TEST(PlanProgram, StoredDaysOffSwitchHoldsUntilOverridden) {
    const SettingsFolder counted = WorkedExampleCalendar(/*includeDaysOff=*/true);
    const std::string table = "first_day,days\n2024-06-03,14\n";

    EXPECT_EQ(
        RunPlan(Args(counted), table).out,
        kPlanHeader + "2024-06-03,14,2024-06-17,2024-05-31,2024-06-18," + kHolidayNote + ",\r\n");
    EXPECT_EQ(
        RunPlan(Args(counted, {"--include-days-off", "0"}), table).out,
        kPlanHeader + "2024-06-03,14,2024-06-21,2024-05-31,2024-06-24," + kHolidayNote + ",\r\n");
}

// Without --dir the settings of the current folder are used, as the window uses them.
TEST(PlanProgram, ReadsTheSettingsOfTheCurrentFolderByDefault) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const PlanRun run = RunPlan({}, "first_day,days\n2024-06-11,2\n", "C.UTF-8", folder.Path());
    EXPECT_EQ(run.out, kPlanHeader + "2024-06-11,2,2024-06-13,2024-06-10,2024-06-14," +
                           kHolidayNote + ",\r\n");
    EXPECT_EQ(run.status, 0);
}

// Other columns pass through unchanged wherever they stand; fields are quoted on the way
// out exactly when they need it, and quotes, commas and line ends inside fields survive.
TEST(PlanProgram, PassesOtherColumnsThroughWithTheirQuoting) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const std::string table =
        "\"Сотрудник, ФИО\",days,отдел,first_day,\"\"\r\n"
        "\"Иванов, Иван\",14,\"ОК \"\"Север\"\"\",2024-06-03,\"две\r\nстроки\"\r\n"
        "\"Petrov\",\"5\",,\"2024-06-01\",\r\n"
        "Сидорова,7,бухгалтерия,2024-06-17,'single'\n";
    const std::string plan =
        "\"Сотрудник, ФИО\",days,отдел,first_day,," + std::string(kAddedHeader) +
        "\"Иванов, Иван\",14,\"ОК \"\"Север\"\"\",2024-06-03,\"две\r\nстроки\","
        "2024-06-21,2024-05-31,2024-06-24," +
        kHolidayNote + ",\r\n" + "Petrov,5,,2024-06-01,,2024-06-07,2024-05-31,2024-06-10," +
        kStartNote + ",\r\n" +
        "Сидорова,7,бухгалтерия,2024-06-17,'single',2024-06-25,2024-06-14,2024-06-26,,\r\n";
    const PlanRun run = RunPlan(Args(folder), table);
    EXPECT_EQ(run.out, plan);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// A table saved by a spreadsheet as "UTF-8 CSV" starts with a byte-order mark: the first
// column is still found by its name, and the plan keeps the mark so that the spreadsheet
// reads it back as UTF-8.
TEST(PlanProgram, ByteOrderMarkIsNotPartOfTheFirstNameAndIsKept) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const PlanRun run = RunPlan(Args(folder),
                                "\xEF\xBB\xBF"
                                "first_day,days,ФИО\r\n03.06.2024,14,Иванов\r\n");
    EXPECT_EQ(run.out, std::string("\xEF\xBB\xBF") + "first_day,days,ФИО," + kAddedHeader +
                           "03.06.2024,14,Иванов,21.06.2024,31.05.2024,24.06.2024," + kHolidayNote +
                           ",\r\n");
    EXPECT_EQ(run.status, 0);
}

// A plan goes back in: the columns the plan fills in replace the table's own of the same
// name, found without regard to case, where they stand, stale values and all, so that a
// plan planned again comes out as it went in.
TEST(PlanProgram, APlanGoesBackIn) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const PlanRun first = RunPlan(Args(folder),
                                  "name,first_day,days\n"
                                  "Иванова,2024-06-03,14a\n"
                                  "Петров,2024-02-30,5\n");
    const std::string plan =
        "name,first_day,days," + std::string(kAddedHeader) +
        "Иванова,2024-06-03,14,2024-06-21,2024-05-31,2024-06-24," + kHolidayNote + ",\r\n" +
        "Петров,2024-02-30,5,,,,,\"Строка 3, столбец «Дата начала»: «2024-02-30» — такого дня в "
        "календаре нет.\"\r\n";
    EXPECT_EQ(first.out, plan);
    EXPECT_EQ(first.status, 1);
    const PlanRun again = RunPlan(Args(folder), first.out);
    EXPECT_EQ(again.out, plan);
    EXPECT_EQ(again.err, first.err);
    EXPECT_EQ(again.status, 1);

    const PlanRun stale = RunPlan(Args(folder),
                                  "Notes,FIRST_DAY,Days,Error,Last_Day\r\n"
                                  "старое,2024-06-03,14,старая ошибка,2024-01-01\r\n");
    EXPECT_EQ(stale.out,
              "Notes,FIRST_DAY,Days,Error,Last_Day,last_working_day,first_working_day\r\n" +
                  std::string(kHolidayNote) +
                  ",2024-06-03,14,,2024-06-21,2024-05-31,2024-06-24\r\n");
    EXPECT_EQ(stale.status, 0);
}

// A spreadsheet in a Russian locale saves its tables with semicolons: the plan reads them,
// and is written with semicolons too, quoting only what holds one, and with a byte-order
// mark, without which such a spreadsheet does not read UTF-8.
TEST(PlanProgram, ReadsAndWritesTheSemicolonsOfARussianSpreadsheet) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const PlanRun run = RunPlan(Args(folder),
                                "ФИО;Отдел;First_Day;Days\r\n"
                                "Иванова;Бухгалтерия, отдел 2;03.06.2024;14\r\n"
                                "\"Петров; мл.\";Склад;2022-06-06;10\r\n"
                                "Сидоров;Склад;2024-06-03;abc\r\n");
    EXPECT_EQ(run.out,
              "\xEF\xBB\xBF"
              "ФИО;Отдел;First_Day;Days;last_day;last_working_day;first_working_day;"
              "notes;error\r\n"
              "Иванова;Бухгалтерия, отдел 2;03.06.2024;14;21.06.2024;31.05.2024;"
              "24.06.2024;" +
                  std::string(kHolidayNote) +
                  ";\r\n"
                  "\"Петров; мл.\";Склад;2022-06-06;10;2022-06-20;2022-06-03;2022-06-21;"
                  "В период отпуска попадает праздничный день, выпадающий на выходной "
                  "день.;\r\n"
                  "Сидоров;Склад;2024-06-03;abc;;;;;Строка 4, столбец «Количество дней»: «abc» — "
                  "не целое число.\r\n");
    EXPECT_EQ(run.err,
              "lomaris-plan: Строка 4, столбец «Количество дней»: «abc» — не целое число.\n"
              "lomaris-plan: Не спланировано строк: 1 из 3.\n");
    EXPECT_EQ(run.status, 1);
    // Read back, the plan is the same plan.
    EXPECT_EQ(RunPlan(Args(folder), run.out).out, run.out);
}

// Unless told to use UTF-8, a spreadsheet in a Russian locale saves its tables in its code
// page, Windows-1251: the plan keeps the table's bytes and writes its own texts in that code
// page too, without a byte-order mark, so that the spreadsheet reads the plan as it read the
// table; the terminal still gets UTF-8.
TEST(PlanProgram, KeepsTheCodePageOfARussianSpreadsheet) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const auto windows1251 = [](const std::string& utf8) {
        QStringEncoder encoder("windows-1251");
        EXPECT_TRUE(encoder.isValid());
        return QByteArray(encoder.encode(QString::fromStdString(utf8))).toStdString();
    };
    const PlanRun run = RunPlan(Args(folder), windows1251("ФИО;Отдел;first_day;days\r\n"
                                                          "Иванова;Бухгалтерия;03.06.2024;14\r\n"
                                                          "Сидоров;Склад;2024-06-03;пять\r\n"));
    EXPECT_EQ(run.out, windows1251("ФИО;Отдел;first_day;days;last_day;last_working_day;"
                                   "first_working_day;notes;error\r\n"
                                   "Иванова;Бухгалтерия;03.06.2024;14;21.06.2024;31.05.2024;"
                                   "24.06.2024;" +
                                   std::string(kHolidayNote) +
                                   ";\r\n"
                                   "Сидоров;Склад;2024-06-03;пять;;;;;Строка 3, столбец "
                                   "«Количество дней»: «пять» — не целое число.\r\n"));
    EXPECT_EQ(run.err,
              "lomaris-plan: Строка 3, столбец «Количество дней»: «пять» — не целое число.\n"
              "lomaris-plan: Не спланировано строк: 1 из 2.\n");
    EXPECT_EQ(run.status, 1);
}

// The forms a spreadsheet saves a table in, for a table of the same rows in each.
struct TableForm {
    const char* name;
    char separator;
    bool windows1251;
    bool byteOrderMark;      // the table's
    bool planByteOrderMark;  // the plan's: UTF-8 with a mark or with semicolons
};

void PrintTo(const TableForm& form, std::ostream* out) {
    *out << form.name;
}

// Rows of fields as a table of that form: quoted where a field holds the separator.
std::string InForm(const TableForm& form, const std::vector<std::vector<std::string>>& rows,
                   bool byteOrderMark) {
    std::string text = byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) text += form.separator;
            const bool quoted = row[i].find(form.separator) != std::string::npos;
            text += quoted ? "\"" + row[i] + "\"" : row[i];
        }
        text += "\r\n";
    }
    if (!form.windows1251) return text;
    QStringEncoder encoder("windows-1251");
    return QByteArray(encoder.encode(QString::fromStdString(text))).toStdString();
}

class ScheduleHeadings : public testing::TestWithParam<TableForm> {};

// The headings lomaris-schedule reads its table by are read here too, in any case, in every
// form a spreadsheet saves: the plan's columns are added after them, and each row's dates
// come out in the form of its first day. Such a table was once refused for want of a
// first_day column.
TEST_P(ScheduleHeadings, AreReadAsTheScheduleReadsThem) {
    const TableForm& form = GetParam();
    const SettingsFolder folder = WorkedExampleCalendar();
    const std::vector<std::vector<std::string>> table = {
        {"ФИО", "дата начала", "КОЛИЧЕСТВО ДНЕЙ"},
        {"Иванова", "03.06.2024", "14"},
        {"Петров", "2022-06-06", "10"},
        {"Сидоров", "31.02.2024", "14"},
    };
    const std::vector<std::vector<std::string>> plan = {
        {"ФИО", "дата начала", "КОЛИЧЕСТВО ДНЕЙ", "last_day", "last_working_day",
         "first_working_day", "notes", "error"},
        {"Иванова", "03.06.2024", "14", "21.06.2024", "31.05.2024", "24.06.2024", kHolidayNote, ""},
        {"Петров", "2022-06-06", "10", "2022-06-20", "2022-06-03", "2022-06-21",
         "В период отпуска попадает праздничный день, выпадающий на выходной день.", ""},
        {"Сидоров", "31.02.2024", "14", "", "", "", "",
         "Строка 4, столбец «Дата начала»: «31.02.2024» — такого дня в календаре нет."},
    };
    const PlanRun run = RunPlan(Args(folder), InForm(form, table, form.byteOrderMark));
    EXPECT_EQ(run.out, InForm(form, plan, form.planByteOrderMark));
    EXPECT_EQ(run.err,
              "lomaris-plan: Строка 4, столбец «Дата начала»: «31.02.2024» — такого дня в "
              "календаре нет.\n"
              "lomaris-plan: Не спланировано строк: 1 из 3.\n");
    EXPECT_EQ(run.status, 1);
    // Read back, the plan is the same plan.
    EXPECT_EQ(RunPlan(Args(folder), run.out).out, run.out);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ScheduleHeadings,
    testing::Values(TableForm{"Utf8Commas", ',', false, false, false},
                    TableForm{"Utf8CommasWithItsMark", ',', false, true, true},
                    TableForm{"Utf8Semicolons", ';', false, false, true},
                    TableForm{"Windows1251Semicolons", ';', true, false, false}),
    [](const testing::TestParamInfo<TableForm>& info) { return std::string(info.param.name); });

// A NUL byte makes a table no text, wherever it stands: the table is refused as one with a
// NUL byte in its first 64 KiB, from which its encoding is decided, always was. One further
// on once went into the plan, exit status 0.
TEST(PlanProgram, ANulByteAnywhereRefusesTheTable) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const std::string row = "Иванова,2024-06-03,14\n";
    for (const std::size_t at : {std::size_t{100}, kEncodingSampleBytes - 1, kEncodingSampleBytes,
                                 kEncodingSampleBytes + 1000, 5 * kEncodingSampleBytes}) {
        SCOPED_TRACE(at);
        std::string table = "name,first_day,days\n";
        while (table.size() < 6 * kEncodingSampleBytes) table += row;
        table[at] = '\0';
        const PlanRun run = RunPlan(Args(folder), table);
        EXPECT_EQ(run.err,
                  "lomaris-plan: Таблица — не текст CSV: в ней есть нулевые байты (возможно, она "
                  "сохранена как «Текст Юникода»). Сохраните её как CSV в UTF-8 или в "
                  "Windows-1251.\n");
        EXPECT_EQ(run.status, 2);
    }
}

// The folder's switch of the production calendar holds unless the command line overrides
// it for the run: with the calendar, Saturday 27 April 2024 was a working day.
TEST(PlanProgram, TheProductionCalendarSwitchDecidesAboutMovedDaysOff) {
    const std::string table = "first_day,days\n2024-04-22,5\n";
    const std::string withCalendar = "2024-04-22,5,2024-04-26,2024-04-19,2024-04-27,";
    const std::string without = "2024-04-22,5,2024-04-26,2024-04-19,2024-04-29,";
    struct Case {
        const char* stored;  // production-calendar.ini, or nothing
        std::vector<std::string> args;
        std::string planned;
    };
    const std::vector<Case> cases = {
        {nullptr, {}, withCalendar},
        {nullptr, {"--production-calendar", "on"}, withCalendar},
        {nullptr, {"--production-calendar", "off"}, without},
        {"enabled=0\n", {}, without},
        {"enabled=0\n", {"--production-calendar", "on"}, withCalendar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "no switch stored") + " " +
                     (c.args.empty() ? "" : c.args[1]));
        const SettingsFolder folder = WorkedExampleCalendar();
        if (c.stored) std::ofstream(folder.Path() / "production-calendar.ini") << c.stored;
        const PlanRun run = RunPlan(Args(folder, c.args), table);
        EXPECT_NE(run.out.find("\r\n" + c.planned), std::string::npos) << run.out;
        EXPECT_EQ(run.status, 0);
    }
}

// An imported year that cannot be read is reported, as the window reports it, and the
// shipped year of that number stands in; with the calendar off there is nothing to report.
TEST(PlanProgram, DamagedImportedYearIsReportedAndTheShippedOneStandsIn) {
    const SettingsFolder folder = WorkedExampleCalendar();
    std::filesystem::create_directory(folder.Path() / "production-calendar");
    std::ofstream(folder.Path() / "production-calendar" / "2024.xml") << "<calendar";
    const std::string table = "first_day,days\n2024-04-22,5\n";

    const PlanRun on = RunPlan(Args(folder), table);
    EXPECT_NE(on.out.find("\r\n2024-04-22,5,2024-04-26,2024-04-19,2024-04-27,"), std::string::npos)
        << on.out;
    EXPECT_TRUE(on.err.starts_with(
        "lomaris-plan: warning: Производственный календарь на 2024 год не учтён"))
        << on.err;
    EXPECT_NE(on.err.find("2024.xml"), std::string::npos) << on.err;
    EXPECT_EQ(std::count(on.err.begin(), on.err.end(), '\n'), 1) << on.err;
    EXPECT_EQ(on.status, 0);

    const PlanRun off = RunPlan(Args(folder, {"--production-calendar", "off"}), table);
    EXPECT_EQ(off.err, "");
    EXPECT_EQ(off.status, 0);
}

// Each row reads its own date, in either form, and its dates come out in that form; a leave
// never depends on the rows before it, the same first day twice included. (Every date once
// came out as YYYY-MM-DD, which a spreadsheet in a Russian locale reads as text.)
TEST(PlanProgram, BothDateFormsGiveTheSameLeaveInTheirOwnForm) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const std::string iso = "2024-06-21,2024-05-31,2024-06-24," + std::string(kHolidayNote) + ",";
    const std::string dotted =
        "21.06.2024,31.05.2024,24.06.2024," + std::string(kHolidayNote) + ",";
    const PlanRun run = RunPlan(Args(folder, {"--production-calendar", "off"}),
                                "first_day,days\n"
                                "2024-06-03,14\n"
                                "03.06.2024,14\n"
                                " 2024-06-03\t,14\n"
                                "2024-06-03,14\n"
                                "0100-03-01,1\n"
                                "01.03.0100,1\n");
    EXPECT_EQ(run.out, kPlanHeader + "2024-06-03,14," + iso + "\r\n" + "03.06.2024,14," + dotted +
                           "\r\n" + " 2024-06-03\t,14," + iso + "\r\n" + "2024-06-03,14," + iso +
                           "\r\n" + "0100-03-01,1,0100-03-01,0100-02-26,0100-03-02,,\r\n" +
                           "01.03.0100,1,01.03.0100,26.02.0100,02.03.0100,,\r\n");
    EXPECT_EQ(run.status, 0);
}

// A working day before or after the leave that lies beyond the calendar (before 1 January
// 100 or after 31 December 9999) is said so, in the words of the window's copy of a leave
// and of its best dates; it once came out empty, with nothing to say why. The settings of a
// new installation: days off counted, 1 to 8 January holidays.
TEST(PlanProgram, AWorkingDayBeyondTheCalendarIsSaidSo) {
    const InstalledFolder folder;
    struct Row {
        std::string table;  // the leave as typed
        std::string plan;   // the row as planned
    };
    const std::vector<Row> rows = {
        {"9999-12-04,28", "9999-12-04,28,9999-12-31,9999-12-03,за пределами календаря," +
                              std::string(kStartNote) + ","},
        {"31.12.9999,1", "31.12.9999,1,31.12.9999,30.12.9999,за пределами календаря,,"},
        // Monday 11 January 100: the days before it are holidays and a weekend.
        {"0100-01-11,5", "0100-01-11,5,0100-01-15,за пределами календаря,0100-01-18,,"},
    };
    std::string table = "first_day,days\n", plan = kPlanHeader;
    for (const Row& row : rows) {
        table += row.table + "\n";
        plan += row.plan + "\r\n";
    }
    const PlanRun run =
        RunPlan({"--dir", folder.Path().string(), "--production-calendar", "off"}, table);
    EXPECT_EQ(run.out, plan);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The calendar ends on 31 December 9999: a leave that would run past it has no end to give
// and is an error row, whether its length or the calendar leads it there; one that ends on
// that day is planned, its first working day after it beyond the calendar.
TEST(PlanProgram, ALeaveRunningPastTheCalendarIsAnErrorRow) {
    const auto past = [](int row) {
        return "Строка " + std::to_string(row) +
               ": отпуск кончается после 31.12.9999, за пределами календаря.";
    };
    const SettingsFolder folder = WorkedExampleCalendar();
    PlanRun run = RunPlan(Args(folder, {"--production-calendar", "off"}),
                          "first_day,days\n9999-12-28,10\n9999-12-20,28\n31.12.9999,1\n");
    // Quoted in the plan, as they hold a comma.
    EXPECT_EQ(run.out, kPlanHeader + "9999-12-28,10,,,,,\"" + past(2) + "\"\r\n" +
                           "9999-12-20,28,,,,,\"" + past(3) + "\"\r\n" +
                           "31.12.9999,1,31.12.9999,30.12.9999,за пределами календаря,,\r\n");
    EXPECT_EQ(run.err, "lomaris-plan: " + past(2) + "\n" + "lomaris-plan: " + past(3) + "\n" +
                           "lomaris-plan: Не спланировано строк: 2 из 3.\n");
    EXPECT_EQ(run.status, 1);

    const SettingsFolder everyDayOff({1, 2, 3, 4, 5, 6, 7}, {}, /*includeDaysOff=*/false);
    run = RunPlan(Args(everyDayOff, {"--production-calendar", "off"}),
                  "first_day,days\n2024-06-03,1\n");
    EXPECT_EQ(run.out, kPlanHeader + "2024-06-03,1,,,,,\"" + past(2) + "\"\r\n");
    EXPECT_EQ(run.status, 1);
}

struct BadRow {
    std::string line;   // as it stands in the table
    std::string kept;   // the row's fields as they come out, ahead of the added columns
    std::string error;  // as the schedule words it; empty for a row that is planned
};

// A row that cannot be read comes out with its fields and the reason, in the schedule's
// words, is reported with its row number (counted as a spreadsheet counts them: the header
// is row 1, a line end inside quotes starts no row), and does not stop the rows after it.
// (The reasons were once in English, to a clerk who reads Russian.)
TEST(PlanProgram, BadRowsComeOutWithTheirErrorAndAreReported) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const std::string notADate = "» — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ.";
    const std::string noSuchDay = "» — такого дня в календаре нет.";
    const std::vector<BadRow> rows = {
        {"\"два\nряда\",2024-06-03,14", "\"два\nряда\",2024-06-03,14", ""},
        {"a,2024-02-30,14", "a,2024-02-30,14",
         "Строка 3, столбец «Дата начала»: «2024-02-30" + noSuchDay},
        {"b,3.6.2024,14", "b,3.6.2024,14", "Строка 4, столбец «Дата начала»: «3.6.2024" + notADate},
        {"c,2024/06/03,14", "c,2024/06/03,14",
         "Строка 5, столбец «Дата начала»: «2024/06/03" + notADate},
        {"d,31.12.0099,14", "d,31.12.0099,14",
         "Строка 6, столбец «Дата начала»: «31.12.0099" + noSuchDay},
        {"e,,14", "e,,14", "Строка 7, столбец «Дата начала»: пусто."},
        {"f,2024-06-03,", "f,2024-06-03,", "Строка 8, столбец «Количество дней»: пусто."},
        {"g,2024-06-03,abc", "g,2024-06-03,abc",
         "Строка 9, столбец «Количество дней»: «abc» — не целое число."},
        {"h,2024-06-03,-", "h,2024-06-03,-",
         "Строка 10, столбец «Количество дней»: «-» — не целое число."},
        {"i,2024-06-03", "i,2024-06-03,", "Строка 11: полей в строке: 2, а в заголовке: 3."},
        {"j,2024-06-03,14,extra", "j,2024-06-03,14",
         "Строка 12: полей в строке: 4, а в заголовке: 3."},
        {"\"k\"x,2024-06-03,14", "kx,2024-06-03,14",
         "Строка 13: после закрывающей кавычки поля идёт текст."},
        // Planned: the length as counted replaces the text typed.
        {"l,2024-06-03,14a", "l,2024-06-03,14", ""},
    };
    std::string table = "name,first_day,days\n";
    std::string plan = std::string("name,first_day,days,") + kAddedHeader;
    std::string reported;
    for (const BadRow& row : rows) {
        table += row.line + "\n";
        if (row.error.empty()) {
            plan += row.kept + ",2024-06-21,2024-05-31,2024-06-24," + kHolidayNote + ",\r\n";
        } else {
            const bool quoted = row.error.find(',') != std::string::npos;
            plan += row.kept + ",,,,," + (quoted ? "\"" + row.error + "\"" : row.error) + "\r\n";
            reported += "lomaris-plan: " + row.error + "\n";
        }
    }
    const PlanRun run = RunPlan(Args(folder), table);
    EXPECT_EQ(run.out, plan);
    EXPECT_EQ(run.err, reported + "lomaris-plan: Не спланировано строк: 11 из 13.\n");
    EXPECT_EQ(run.status, 1);
}

// A quote left open swallows the rest of the table into one field: the row is reported,
// with the line the quote opened on.
TEST(PlanProgram, UnclosedQuoteAtTheEndIsABadRow) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const PlanRun run = RunPlan(Args(folder), "first_day,days\n2024-06-03,\"14\n");
    EXPECT_EQ(run.out, kPlanHeader +
                           "2024-06-03,\"14\n\",,,,,Строка 2: кавычка открыта и не закрыта до "
                           "конца таблицы.\r\n");
    EXPECT_EQ(run.err,
              "lomaris-plan: Строка 2: кавычка открыта и не закрыта до конца таблицы.\n"
              "lomaris-plan: Не спланировано строк: 1 из 1.\n");
    EXPECT_EQ(run.status, 1);
}

// The rows after a quote left open are read into its field and lost: the row and the
// plan's summary say how many lines went that way.
TEST(PlanProgram, UnclosedQuoteSaysHowManyLinesItTook) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const std::string swallowed = "Иванов\n2024-06-10,14,Петров\n\n2024-06-17,7,Сидоров\n";
    const PlanRun run = RunPlan(Args(folder),
                                "first_day,days,name\n"
                                "2024-05-27,3,Кузнецова\n"
                                "2024-06-03,14,\"" +
                                    swallowed);
    const std::string error =
        "Строка 3: кавычка открыта и не закрыта до конца таблицы; строк таблицы после неё, "
        "вошедших в эту строку и потерянных: 3.";
    EXPECT_EQ(run.out, "first_day,days,name," + std::string(kAddedHeader) +
                           "2024-05-27,3,Кузнецова,2024-05-29,2024-05-24,2024-05-30,,\r\n" +
                           "2024-06-03,14,\"" + swallowed + "\",,,,,\"" + error + "\"\r\n");
    EXPECT_EQ(run.err, "lomaris-plan: " + error +
                           "\n"
                           "lomaris-plan: Не спланировано строк: 1 из 2; строк таблицы, потерянных "
                           "в незакрытой кавычке: 3.\n");
    EXPECT_EQ(run.status, 1);
}

// A field longer than the reader keeps costs its own row, left empty in the plan, and the
// rows after it are planned; left open, its quote takes the rest of the table, and says so.
// Either way some rows were planned: the status is 1, not the 2 of nothing planned.
TEST(PlanProgram, AnOverlongFieldCostsItsRowAndNoMore) {
    const SettingsFolder folder = WorkedExampleCalendar();
    std::string huge;
    while (huge.size() <= (std::size_t{1} << 20)) huge += "примечание к отпуску,\n";
    const std::string tooLong = "Строка 3: строка длиннее 1048576 байт и не прочитана.";

    PlanRun run = RunPlan(Args(folder),
                          "first_day,days,comment\n"
                          "2024-05-27,3,a\n"
                          "2024-06-03,14,\"" +
                              huge +
                              "\"\n"
                              "2024-06-17,7,c\n");
    EXPECT_EQ(run.out, "first_day,days,comment," + std::string(kAddedHeader) +
                           "2024-05-27,3,a,2024-05-29,2024-05-24,2024-05-30,,\r\n" + ",,,,,,," +
                           tooLong + "\r\n" +
                           "2024-06-17,7,c,2024-06-25,2024-06-14,2024-06-26,,\r\n");
    EXPECT_EQ(run.err, "lomaris-plan: " + tooLong +
                           "\n"
                           "lomaris-plan: Не спланировано строк: 1 из 3.\n");
    EXPECT_EQ(run.status, 1);

    const long lines = static_cast<long>(std::count(huge.begin(), huge.end(), '\n'));
    run = RunPlan(Args(folder),
                  "first_day,days,comment\n"
                  "2024-05-27,3,a\n"
                  "2024-06-03,14,\"" +
                      huge + "2024-06-17,7,c\n");
    const std::string error =
        "Строка 3: кавычка открыта и не закрыта до конца таблицы; строк таблицы после неё, "
        "вошедших в эту строку и потерянных: " +
        std::to_string(lines) + ".";
    EXPECT_EQ(run.out, "first_day,days,comment," + std::string(kAddedHeader) +
                           "2024-05-27,3,a,2024-05-29,2024-05-24,2024-05-30,,\r\n" + ",,,,,,,\"" +
                           error + "\"\r\n");
    EXPECT_EQ(run.err, "lomaris-plan: " + error +
                           "\n"
                           "lomaris-plan: Не спланировано строк: 1 из 2; строк таблицы, потерянных "
                           "в незакрытой кавычке: " +
                           std::to_string(lines) + ".\n");
    EXPECT_EQ(run.status, 1);
}

// Control characters in a bad field are not echoed to the terminal, and a long field is
// cut short, between characters, as the schedule shows them.
TEST(PlanProgram, ReportedFieldsAreShownSafely) {
    const SettingsFolder folder = WorkedExampleCalendar();
    std::string cyrillic;
    for (int i = 0; i < 70; ++i) cyrillic += "Ж";
    const PlanRun run = RunPlan(Args(folder),
                                "first_day,days\n"
                                "2024-06-03,\"\x1b[31m\x07\"\n"
                                "2024-06-03,a" +
                                    cyrillic + "\n");
    EXPECT_EQ(run.err,
              "lomaris-plan: Строка 2, столбец «Количество дней»: «[31m» — не целое число.\n"
              "lomaris-plan: Строка 3, столбец «Количество дней»: «a" +
                  cyrillic.substr(0, 59 * 2) +
                  "» — не целое число.\n"
                  "lomaris-plan: Не спланировано строк: 2 из 2.\n");
    EXPECT_EQ(run.status, 1);
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // after --dir FOLDER
    std::string table;
    std::string message;
};

// When nothing can be planned the program says why, writes no plan and ends with status 2.
// What is wrong with the table is said in the schedule's words, every problem of its header.
TEST(PlanProgram, RefusesWhatItCannotPlanAtAll) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const std::string table = "first_day,days\n2024-06-03,14\n";
    const std::vector<Refusal> refusals = {
        {"no first_day column",
         {},
         "day,days\n2024-06-03,14\n",
         "lomaris-plan: Строка 1: в заголовке нет столбца «Дата начала».\n"},
        {"days twice",
         {},
         "first_day,days, days\n2024-06-03,14,14\n",
         "lomaris-plan: Строка 1: столбец «Количество дней» назван в заголовке дважды (второй "
         "раз — «days»).\n"},
        {"the first day twice, in both languages",
         {},
         "first_day;Дата начала;days\n2024-06-03;03.06.2024;14\n",
         "lomaris-plan: Строка 1: столбец «Дата начала» назван в заголовке дважды (второй "
         "раз — «Дата начала»).\n"},
        {"a column the plan writes, twice",
         {},
         "first_day,days,notes,Notes\n2024-06-03,14,a,b\n",
         "lomaris-plan: Строка 1: столбец «notes» назван в заголовке дважды.\n"},
        {"neither column, whatever the case",
         {},
         "FIRST DAY,length\n2024-06-03,14\n",
         "lomaris-plan: Строка 1: в заголовке нет столбца «Дата начала».\n"
         "lomaris-plan: Строка 1: в заголовке нет столбца «Количество дней».\n"},
        {"UTF-16 text",
         {},
         std::string("\xFF\xFE"
                     "f\0i\0r\0",
                     8),
         "lomaris-plan: Таблица — не текст CSV: в ней есть нулевые байты (возможно, она "
         "сохранена как «Текст Юникода»). Сохраните её как CSV в UTF-8 или в Windows-1251.\n"},
        {"empty input",
         {},
         "",
         "lomaris-plan: Таблица пуста: нужна строка заголовка со столбцами «Дата начала» и "
         "«Количество дней».\n"},
        {"bad switch", {"--include-days-off", "yes"}, table, "--include-days-off takes 0 or 1"},
        {"bad calendar switch",
         {"--production-calendar", "1"},
         table,
         "--production-calendar takes on or off"},
        {"missing value", {"--include-days-off"}, table, "--include-days-off needs a value"},
        {"unknown option", {"--verbose"}, table, "unknown argument '--verbose'"},
        {"input as an argument", {"leaves.csv"}, table, "unknown argument 'leaves.csv'"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const PlanRun run = RunPlan(Args(folder, refusal.args), refusal.table);
        EXPECT_EQ(run.out, "");
        if (refusal.message.starts_with("lomaris-plan: ")) {
            EXPECT_EQ(run.err, refusal.message);
        } else {
            EXPECT_TRUE(run.err.starts_with("lomaris-plan: " + refusal.message + "\nusage:"))
                << run.err;
        }
        EXPECT_EQ(run.status, 2);
    }
}

// An output that refuses the plan (a full disk) ends the run with the system's reason.
TEST(PlanProgram, SaysWhyThePlanCouldNotBeWritten) {
    const SettingsFolder folder = WorkedExampleCalendar();
    std::string table = "first_day,days\n";
    for (int i = 0; i < 5000; ++i) table += "2024-06-03,14\n";
    for (const std::size_t rows : {std::size_t{1}, std::size_t{5000}}) {
        SCOPED_TRACE(rows);
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(LOMARIS_PLAN_TOOL,
                      {QStringLiteral("--dir"), QString::fromStdString(folder.Path().string())});
        ASSERT_TRUE(process.waitForStarted());
        const std::string input = table.substr(0, table.find('\n') + 1 + rows * 14);
        process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "lomaris-plan: cannot write the plan: No space left on device\n");
        EXPECT_EQ(process.exitCode(), 2);
    }
}

TEST(PlanProgram, RefusesSettingsItCannotRead) {
    QTemporaryDir empty;
    const std::string emptyPath = empty.path().toStdString();
    PlanRun run = RunPlan({"--dir", emptyPath}, "first_day,days\n2024-06-03,14\n");
    EXPECT_EQ(run.err,
              "lomaris-plan: cannot read the settings file '" + emptyPath + "/calc.cfg'\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);

    {
        std::ofstream damaged(emptyPath + "/calc.cfg", std::ios::binary);
        damaged << "not a settings file at all";
    }
    run = RunPlan({"--dir", emptyPath}, "first_day,days\n2024-06-03,14\n");
    EXPECT_TRUE(run.err.starts_with("lomaris-plan: '" + emptyPath + "/calc.cfg': ")) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
}

// The settings folder is only read: nothing in it changes, nothing is added.
TEST(PlanProgram, WritesNothingToTheSettingsFolder) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const QString path = QString::fromStdString(folder.Path().string());
    auto snapshot = [&] {
        std::vector<std::string> entries;
        for (const QFileInfo& entry :
             QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            entries.push_back(entry.fileName().toStdString() + " " + std::to_string(entry.size()) +
                              " " + entry.lastModified().toString(Qt::ISODateWithMs).toStdString());
        }
        return entries;
    };
    const auto before = snapshot();
    const PlanRun run = RunPlan(Args(folder, {"--include-days-off", "1"}),
                                "first_day,days\n2024-06-03,14\nbad,14\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(snapshot(), before);
}

// The dates of the plan are in one form whatever the user's locale is.
TEST(PlanProgram, PlanDoesNotDependOnTheLocale) {
    const SettingsFolder folder = WorkedExampleCalendar();
    const std::string table = "first_day,days\n03.06.2024,14\n2024-12-30,3\n2022-06-06,10\n";
    const PlanRun russian = RunPlan(Args(folder), table, "ru_RU.UTF-8");
    EXPECT_EQ(russian.status, 0);
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(RunPlan(Args(folder), table, locale).out, russian.out);
    }
}

}  // namespace
