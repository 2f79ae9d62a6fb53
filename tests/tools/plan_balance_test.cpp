// lomaris-plan balance as its users run it: a table file named on the command line, the
// balances on standard output, bad rows on standard error and in the exit status.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "plan_test_support.h"

namespace {

// A table written to a file of its own, removed with the object.
class TableFile {
public:
    explicit TableFile(const std::string& bytes) {
        std::ofstream(Path(), std::ios::binary) << bytes;
    }
    std::string Path() const { return m_dir.filePath("events.csv").toStdString(); }

private:
    QTemporaryDir m_dir;
};

// Saturday and Sunday off, 12 June a holiday.
SettingsFolder Calendar() {
    return SettingsFolder({7, 1}, {{12, 6}}, /*includeDaysOff=*/true);
}

PlanRun Balance(const SettingsFolder& folder, const TableFile& table,
                std::vector<std::string> options) {
    std::vector<std::string> args = {"balance", table.Path(), "--dir", folder.Path().string()};
    args.insert(args.end(), options.begin(), options.end());
    return RunPlan(args, "");
}

std::string Windows1251(const std::string& utf8) {
    QStringEncoder encoder("windows-1251");
    EXPECT_TRUE(encoder.isValid());
    return QByteArray(encoder.encode(QString::fromStdString(utf8))).toStdString();
}

const std::string kHeader =
    "person,personnel_number,hire_date,annual_days,kind,first_day,last_day,days\n";
const std::string kBalanceHeader =
    "person,personnel_number,on,working_year_first_day,working_year_last_day,service_months,"
    "earned_days,used_days,balance_days,first_leave_from";

// A spreadsheet in a Russian locale: semicolons, Windows-1251, the Russian headings (one of
// them typed with е for ё). The answer keeps the table's form; the bad row is named with its
// column and its person left out, the others answered.
TEST(PlanBalance, RussianSpreadsheetWithABadRow) {
    const SettingsFolder folder = Calendar();
    const TableFile table(
        Windows1251("ФИО;Табельный номер;Дата приема;Дней в год;Вид;Дата начала;Дата "
                    "окончания;Количество дней\r\n"
                    "Иванова Анна;101;15.03.2021;28;;;;\r\n"
                    "Иванова Анна;101;;;отпуск;01.10.2021;;14\r\n"
                    "Петров Пётр;102;15.03.2021;31;Прогул;10.05.2021;12.05.2021;\r\n"
                    "Сидоров;103;01.02.2020;28;отпуск;31.02.2021;;14\r\n"));
    const PlanRun run = Balance(folder, table, {"--on", "2021-10-01"});
    // 6 months 17 days make 7: 28 × 7 ÷ 12; three days of absence leave 6 months 14 days.
    EXPECT_EQ(run.out, Windows1251("person;personnel_number;on;working_year_first_day;"
                                   "working_year_last_day;service_months;earned_days;used_days;"
                                   "balance_days;first_leave_from\r\n"
                                   "Иванова Анна;101;01.10.2021;15.03.2021;14.03.2022;7;16.33;"
                                   "14.00;2.33;15.09.2021\r\n"
                                   "Петров Пётр;102;01.10.2021;15.03.2021;17.03.2022;6;15.50;"
                                   "0.00;15.50;18.09.2021\r\n"));
    EXPECT_EQ(run.err,
              "lomaris-plan balance: Строка 5, столбец «Дата начала»: «31.02.2021» — не дата вида "
              "ГГГГ-ММ-ДД или ДД.ММ.ГГГГ.\n"
              "lomaris-plan balance: Строк с ошибками: 1; не посчитано сотрудников: 1 из 3.\n");
    EXPECT_EQ(run.status, 1);
}

// A child-care leave moves every later working year (before it, 2 months 17 days of service
// make 3); a leave in the second year is charged to the first, which had days left; 20
// unpaid days leave 6 not counted. Belov has no personnel number and is told by name.
TEST(PlanBalance, WorkingYears) {
    const SettingsFolder folder = Calendar();
    const TableFile table(kHeader +
                          "Orlova,7,2021-03-15,28,child_care,2021-06-01,2023-05-31,\n"
                          "Orlova,7,,,leave,2024-04-01,,14\n"
                          "Belov,,2021-03-15,,unpaid,2021-07-01,2021-07-20,\n"
                          "Belov,,,,,,,\n");
    const PlanRun run = Balance(folder, table, {"--years", "--on", "2023-03-21"});
    EXPECT_EQ(run.out,
              "person,personnel_number,working_year,first_day,last_day,not_counted_days,"
              "earned_days,used_days,balance_days\r\n"
              "Orlova,7,1,2021-03-15,2024-03-13,730,7.00,0.00,7.00\r\n"
              "Belov,,1,2021-03-15,2022-03-20,6,28.00,0.00,28.00\r\n"
              "Belov,,2,2022-03-21,2023-03-20,0,28.00,0.00,28.00\r\n"
              "Belov,,3,2023-03-21,2024-03-20,0,0.00,0.00,0.00\r\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);

    const PlanRun later = Balance(folder, table, {"--years", "--on", "2024-04-01"});
    EXPECT_NE(later.out.find("Orlova,7,1,2021-03-15,2024-03-13,730,28.00,14.00,14.00\r\n"
                             "Orlova,7,2,2024-03-14,2025-03-13,0,2.33,0.00,2.33\r\n"),
              std::string::npos)
        << later.out;
}

// On leaving: 10 months 16 days make 11, which pay out the full year; 10 months 14 days pay
// out 10 twelfths. A leave before six months of work is warned of and still counted.
TEST(PlanBalance, PayoutOnLeaving) {
    const SettingsFolder folder = Calendar();
    const TableFile table(kHeader +
                          "Kim,1,2021-03-15,28,leave,2021-08-01,,14\n"
                          "Lee,2,2021-03-17,28,,,,\n");
    const PlanRun run = Balance(folder, table, {"--leaving", "2022-01-30"});
    EXPECT_EQ(run.out, kBalanceHeader +
                           ",payout_days,payout_rule\r\n"
                           "Kim,1,2022-01-30,2021-03-15,2022-03-14,11,28.00,14.00,14.00,2021-09-15,"
                           "14.00,full_year_from_11_months\r\n"
                           "Lee,2,2022-01-30,2021-03-17,2022-03-16,10,23.33,0.00,23.33,2021-09-17,"
                           "23.33,months_of_service\r\n");
    EXPECT_EQ(run.err,
              "lomaris-plan balance: warning: Строка 2: отпуск с 2021-08-01 начинается раньше, чем "
              "через шесть месяцев работы: первый отпуск — с 2021-09-15.\n");
    EXPECT_EQ(run.status, 0);
}

// A leave given by its two days uses the days counted between them: 12 June is a holiday.
TEST(PlanBalance, LeaveBetweenTwoDaysSkipsTheHoliday) {
    const SettingsFolder folder = Calendar();
    const TableFile table(kHeader + "Kim,1,2021-03-15,28,leave,2022-06-01,2022-06-14,\n");
    const PlanRun run = Balance(folder, table, {"--on", "2022-06-14"});
    EXPECT_EQ(run.out, kBalanceHeader +
                           "\r\nKim,1,2022-06-14,2022-03-15,2023-03-14,3,35.00,13.00,22.00,"
                           "2021-09-15\r\n");
    EXPECT_EQ(run.status, 0);
}

struct BadRow {
    const char* what;
    std::string rows;     // after a good person's row
    std::string message;  // on standard error, before the summary
};

void PrintTo(const BadRow& bad, std::ostream* out) {
    *out << bad.what;
}

class BadRows : public testing::TestWithParam<BadRow> {};

// Each fault alone, beside a person who is answered.
TEST_P(BadRows, NamedWithRowAndColumn) {
    const BadRow& bad = GetParam();
    const SettingsFolder folder = Calendar();
    const TableFile table(kHeader + "Kim,1,2021-03-15,28,,,,\n" + bad.rows);
    const PlanRun run = Balance(folder, table, {"--on", "2021-10-01"});
    EXPECT_EQ(run.out, kBalanceHeader +
                           "\r\nKim,1,2021-10-01,2021-03-15,2022-03-14,7,16.33,0.00,16.33,"
                           "2021-09-15\r\n");
    EXPECT_EQ(run.err, "lomaris-plan balance: " + bad.message +
                           "\nlomaris-plan balance: Строк с ошибками: 1; не посчитано сотрудников: "
                           "1 из 2.\n");
    EXPECT_EQ(run.status, 1);
}

const BadRow kBadRows[] = {
    {"hire dates that disagree", "Lee,2,2021-03-15,28,,,,\nLee,2,2021-03-16,,,,,\n",
     "Строка 4, столбец «Дата приёма»: «2021-03-16», а в строке 3 у того же сотрудника — "
     "«2021-03-15»."},
    {"annual days that disagree", "Lee,2,2021-03-15,28,,,,\nLee,2,,31,,,,\n",
     "Строка 4, столбец «Дней в год»: «31», а в строке 3 у того же сотрудника — «28»."},
    {"no hire date on any row", "Lee,2,,28,absence,2021-05-01,2021-05-02,\n",
     "Строка 3, столбец «Дата приёма»: пусто, и ни в одной строке этого сотрудника даты приёма "
     "нет."},
    {"a kind the table does not know", "Lee,2,2021-03-15,28,отгул,2021-05-01,2021-05-02,\n",
     "Строка 3, столбец «Вид»: «отгул» — не вид события: отпуск (leave), без сохранения "
     "(unpaid), по уходу за ребёнком (child_care) или прогул (absence)."},
    {"a leave with neither days nor a last day", "Lee,2,2021-03-15,28,leave,2021-10-01,,\n",
     "Строка 3, столбец «Количество дней»: пусто."},
    {"a period without a last day", "Lee,2,2021-03-15,28,по уходу за ребенком,2021-10-01,,\n",
     "Строка 3, столбец «Дата окончания»: пусто."},
    {"a period that ends before it starts", "Lee,2,2021-03-15,28,unpaid,2021-10-01,2021-09-30,\n",
     "Строка 3, столбец «Дата окончания»: «2021-09-30» — раньше даты начала."},
    {"an event before the hire date",
     "Lee,2,2021-03-15,28,,,,\nLee,2,,,absence,2021-03-01,2021-03-02,\n",
     "Строка 4, столбец «Дата начала»: «2021-03-01» — раньше даты приёма «2021-03-15»."},
    {"days out of range", "Lee,2,2021-03-15,0,,,,\n",
     "Строка 3, столбец «Дней в год»: «0» — число вне пределов от 1 до 2800."},
    {"a hire date that is no date", "Lee,2,15/03/2021,28,,,,\n",
     "Строка 3, столбец «Дата приёма»: «15/03/2021» — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ."},
    {"an event without a first day", "Lee,2,2021-03-15,28,absence,,2021-05-02,\n",
     "Строка 3, столбец «Дата начала»: пусто."},
    {"a last day that is no date", "Lee,2,2021-03-15,28,unpaid,2021-05-01,tomorrow,\n",
     "Строка 3, столбец «Дата окончания»: «tomorrow» — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ."},
    {"days that are no whole number", "Lee,2,2021-03-15,28,leave,2021-10-01,,14.5\n",
     "Строка 3, столбец «Количество дней»: «14.5» — не целое число."},
};

INSTANTIATE_TEST_SUITE_P(PlanBalance, BadRows, testing::ValuesIn(kBadRows));

// A table in UTF-8 with a byte-order mark is answered with one, as a plan is. A row that names
// nobody is bad, but leaves nobody out.
TEST(PlanBalance, ByteOrderMarkKeptAndARowOfNobody) {
    const SettingsFolder folder = Calendar();
    const TableFile table("\xEF\xBB\xBF" + kHeader + "Kim,1,2021-03-15,28,,,,\n,,,,leave,,,\n");
    const PlanRun run = Balance(folder, table, {"--on", "2021-10-01"});
    EXPECT_EQ(run.out, "\xEF\xBB\xBF" + kBalanceHeader +
                           "\r\nKim,1,2021-10-01,2021-03-15,2022-03-14,7,16.33,0.00,16.33,"
                           "2021-09-15\r\n");
    EXPECT_EQ(run.err,
              "lomaris-plan balance: Строка 3, столбец «ФИО»: пусто.\n"
              "lomaris-plan balance: Строк с ошибками: 1; не посчитано сотрудников: 0 из 1.\n");
    EXPECT_EQ(run.status, 1);
}

// An output that refuses the balances (a full disk) ends the run with the system's reason,
// whether it fails at the end or half-way through a long table.
TEST(PlanBalance, SaysWhyTheBalancesCouldNotBeWritten) {
    const SettingsFolder folder = Calendar();
    for (const int people : {1, 2000}) {
        SCOPED_TRACE(people);
        std::string rows = kHeader;
        for (int i = 1; i <= people; ++i)
            rows += "P" + std::to_string(i) + "," + std::to_string(i) + ",2021-03-15,28,,,,\n";
        const TableFile table(rows);
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(LOMARIS_PLAN_TOOL,
                      {QStringLiteral("balance"), QString::fromStdString(table.Path()),
                       QStringLiteral("--on"), QStringLiteral("2021-10-01"),
                       QStringLiteral("--dir"), QString::fromStdString(folder.Path().string())});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "lomaris-plan balance: cannot write the balances: No space left on device\n");
        EXPECT_EQ(process.exitCode(), 2);
    }
}

TEST(PlanBalance, UsageErrorsAndAMissingTable) {
    const SettingsFolder folder = Calendar();
    const PlanRun none = RunPlan({"balance", "--dir", folder.Path().string()}, "");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err.rfind("lomaris-plan balance: the table is needed\nusage:", 0), 0u)
        << none.err;

    const PlanRun missing =
        RunPlan({"balance", "/nonexistent/events.csv", "--dir", folder.Path().string()}, "");
    EXPECT_EQ(missing.err, "lomaris-plan balance: Не удалось прочитать таблицу: файл не найден.\n");
    EXPECT_EQ(missing.status, 2);

    const PlanRun help = RunPlan({"balance", "--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--leaving"), std::string::npos);
}

}  // namespace

namespace {

// --version alone says the tool's name and version, and nothing else is done.
TEST(PlanProgram, SaysItsVersion) {
    const PlanRun run = RunPlan({"--version"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "lomaris-plan " LOMARIS_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
