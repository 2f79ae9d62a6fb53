// Reading a schedule's table as spreadsheets save it, and every way a row or a whole table
// can be wrong: the row and column are named, the other rows are read.
#include "formats/schedule_table.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "formats/table_encoding.h"
#include "tests/pipe_watch.h"

namespace {

// The text goes in as a std::string, so a NUL byte inside it reaches the reader as long as the
// caller built the string with its full length.
ScheduleTable Read(const std::string& text) {
    std::istringstream in(text);
    return ReadScheduleTable(in);
}

// A date without calendar parts gives "-", so a row with such a date still has a line to compare.
// The longest date these tests expect, such as 2026-06-01, takes ten characters and the
// terminator, and snprintf never writes past the 16 bytes.
std::string Iso(const DateValue& date) {
    const auto parts = date.Calendar();
    if (!parts) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts->year, parts->month, parts->day);
    return text;
}

// A row in one line: everything the schedule takes from it.
std::string Described(const ScheduleRow& row) {
    // Empty fields stay visible as bars side by side: a row with only a name, a date and days
    // reads "5|||Петров||2026-10-05|7|-". Absent entitled days print "-", which keeps them apart
    // from a real 0. Hire date, annual days and balance are not in this line, so a test about them
    // has to compare the fields directly.
    return std::to_string(row.row) + "|" + row.department + "|" + row.position + "|" + row.person +
           "|" + row.personnelNumber + "|" + Iso(row.firstDay) + "|" + std::to_string(row.days) +
           "|" + (row.entitledDays ? std::to_string(*row.entitledDays) : "-");
}

// The order of the table is kept, so comparing two lists also checks the sequence of the rows.
std::vector<std::string> Rows(const ScheduleTable& table) {
    std::vector<std::string> rows;
    for (const ScheduleRow& row : table.rows) rows.push_back(Described(row));
    return rows;
}

// There is no default branch, so a compiler that warns about unhandled enumerators can point here
// when a kind is added. A value outside the list falls through to "?".
const char* KindName(TableProblemKind kind) {
    switch (kind) {
        case TableProblemKind::notText: return "notText";
        case TableProblemKind::cannotRead: return "cannotRead";
        case TableProblemKind::empty: return "empty";
        case TableProblemKind::missingColumn: return "missingColumn";
        case TableProblemKind::duplicateColumn: return "duplicateColumn";
        case TableProblemKind::fieldCount: return "fieldCount";
        case TableProblemKind::unclosedQuote: return "unclosedQuote";
        case TableProblemKind::brokenQuote: return "brokenQuote";
        case TableProblemKind::rowTooLong: return "rowTooLong";
        case TableProblemKind::emptyField: return "emptyField";
        case TableProblemKind::notADate: return "notADate";
        case TableProblemKind::notANumber: return "notANumber";
        case TableProblemKind::outOfRange: return "outOfRange";
        case TableProblemKind::fieldTooLong: return "fieldTooLong";
        case TableProblemKind::tooManyRows: return "tooManyRows";
        case TableProblemKind::noSuchDay: return "noSuchDay";
        case TableProblemKind::endsBeyondCalendar: return "endsBeyondCalendar";
    }
    return "?";
}

// A problem in one line: kind, row, the column's key, the text, the numbers.
std::vector<std::string> Problems(const ScheduleTable& table) {
    std::vector<std::string> problems;
    for (const TableProblem& p : table.problems) {
        std::string line = std::string(KindName(p.kind)) + " row " + std::to_string(p.row);
        // A problem of the whole row or table carries no column, and its line then goes straight
        // from the row number to the text or the numbers.
        if (p.column != ScheduleColumn::none)
            line += " " + std::string(ScheduleColumnKey(p.column));
        if (!p.text.empty()) line += " '" + p.text + "'";
        // One number other than zero is enough to print both, hence expectations such as "1/0" for
        // an open quote and "0/1000" for a field that is too long.
        if (p.count != 0 || p.limit != 0)
            line += " " + std::to_string(p.count) + "/" + std::to_string(p.limit);
        problems.push_back(line);
    }
    return problems;
}

// The header is row 1, so the first data row is row 2. It has seven columns, and a row without
// entitled days must still end in a comma: without it the row has six fields and is refused as
// 6/7.
constexpr char kEnglishHeader[] =
    "department,position,person,personnel_number,first_day,days,entitled_days\r\n";

TEST(ScheduleTable, ReadsEnglishTableWithBothDateForms) {
    // Spaces around a field are dropped, and 03.08.2026 is read day first, as 3 August.
    // Department, position and personnel number may be empty, while the name may not. The blank
    // line is row 4, which makes Петров row 5.
    const ScheduleTable table =
        Read(std::string(kEnglishHeader) +
             "ОТК,инженер,Иванов Иван Иванович,0017,2026-06-01,14,31\r\n"
             "  ОТК ,инженер, Иванов Иван Иванович ,0017, 03.08.2026 , 7 ,\r\n"
             "\r\n"
             ",,Петров,,05.10.2026,7,\r\n");
    EXPECT_EQ(Problems(table), std::vector<std::string>{});
    // Blank lines are passed over but keep the numbering a spreadsheet shows.
    EXPECT_EQ(Rows(table),
              (std::vector<std::string>{"2|ОТК|инженер|Иванов Иван Иванович|0017|2026-06-01|14|31",
                                        "3|ОТК|инженер|Иванов Иван Иванович|0017|2026-08-03|7|-",
                                        "5|||Петров||2026-10-05|7|-"}));
}

// As a spreadsheet in a Russian locale saves it: the form's headings in any case and
// order, semicolons, and either UTF-8 with its mark or the Windows code page.
TEST(ScheduleTable, ReadsRussianTablesAsSpreadsheetsSaveThem) {
    // The quoted fields hold what would otherwise split or end them: a semicolon inside a name,
    // and doubled quotes that stand for one quote each. The text is kept as a QString so that the
    // same table can be encoded in several ways and checked against one expected list.
    const QString russian = QStringLiteral(
        "ФИО;дата начала;КОЛИЧЕСТВО ДНЕЙ;Структурное подразделение;Должность;Табельный номер\r\n"
        "Сидорова Анна;21.12.2026;14;Бухгалтерия;главный бухгалтер;42\r\n"
        "\"Ёлкин; Пётр\";2026-07-06;28;\"Склад \"\"Север\"\"\";кладовщик;43\r\n");
    const std::vector<std::string> expected = {
        "2|Бухгалтерия|главный бухгалтер|Сидорова Анна|42|2026-12-21|14|-",
        "3|Склад \"Север\"|кладовщик|Ёлкин; Пётр|43|2026-07-06|28|-"};

    const ScheduleTable plain = Read(russian.toStdString());
    EXPECT_EQ(Problems(plain), std::vector<std::string>{});
    EXPECT_EQ(Rows(plain), expected);

    // The mark stands directly before the first heading. Left in place it would become part of
    // "ФИО", and the name column would not be recognised.
    const ScheduleTable marked = Read("\xEF\xBB\xBF" + russian.toStdString());
    EXPECT_EQ(Problems(marked), std::vector<std::string>{});
    EXPECT_EQ(Rows(marked), expected);

    QStringEncoder windows1251("windows-1251");
    const QByteArray codePage = windows1251.encode(russian);
    // The encoder reports an error when a character has no place in the code page. Stopping here
    // keeps a damaged input from looking like a failure of the reader.
    ASSERT_FALSE(windows1251.hasError());
    // Nothing tells the reader which encoding this is; it has only the bytes to go by.
    const ScheduleTable cp1251 = Read(codePage.toStdString());
    EXPECT_EQ(Problems(cp1251), std::vector<std::string>{});
    EXPECT_EQ(Rows(cp1251), expected);
}

// A table copied from a printed form T-7 keeps its headings; a row a spreadsheet emptied
// is saved as separators alone and is no row.
TEST(ScheduleTable, ReadsTheFormsOwnHeadingsAndPassesOverEmptiedRows) {
    // Fields of only spaces or a tab count as empty, so rows 3 and 4 are both passed over without
    // a problem. They still count in the numbering, which puts Петров at row 5.
    const ScheduleTable table = Read(
        "Структурное подразделение;Должность (специальность, профессия) по штатному расписанию;"
        "Фамилия, имя, отчество;Табельный номер;дата запланированная;"
        "количество календарных дней\r\n"
        "ОТК;инженер;Иванов Иван;17;01.06.2026;14\r\n"
        ";;;;;\r\n"
        " ; ;;\t;;\r\n"
        "ОТК;инженер;Петров Пётр;18;03.08.2026;7\r\n");
    EXPECT_EQ(Problems(table), std::vector<std::string>{});
    EXPECT_EQ(Rows(table),
              (std::vector<std::string>{"2|ОТК|инженер|Иванов Иван|17|2026-06-01|14|-",
                                        "5|ОТК|инженер|Петров Пётр|18|2026-08-03|7|-"}));
}

// What the row field holds depends on the test: one data line without its line ending where bad
// rows are tried, a complete table with its header where whole tables are. The name only labels a
// failure through SCOPED_TRACE.
struct BadRowCase {
    const char* name;
    std::string row;
    std::vector<std::string> problems;
};

TEST(ScheduleTable, BadRowsAreNamedByRowAndColumnAndTheOthersRead) {
    // The kinds differ by how far a value gets. 31.02.2026 has the right form but no such day
    // exists, while 1.6.2026, without two-digit day and month, is no date at all. "14a" is no
    // number, but -3 and a value of twenty digits are numbers outside 1 to 2800. One row can give
    // several problems, listed in column order. Field counts read found/expected, and a text that
    // is too long is cut to 60 characters in the problem.
    const std::vector<BadRowCase> cases = {
        {"no such day",
         "ОТК,инженер,А,1,31.02.2026,14,",
         {"noSuchDay row 3 first_day '31.02.2026'"}},
        {"no such leap day",
         "ОТК,инженер,А,1,2026-02-29,14,",
         {"noSuchDay row 3 first_day '2026-02-29'"}},
        {"not a date at all", "ОТК,инженер,А,1,июнь,14,", {"notADate row 3 first_day 'июнь'"}},
        {"first day empty", "ОТК,инженер,А,1,,14,", {"emptyField row 3 first_day"}},
        {"days not a number", "ОТК,инженер,А,1,2026-06-01,14a,", {"notANumber row 3 days '14a'"}},
        {"days negative", "ОТК,инженер,А,1,2026-06-01,-3,", {"outOfRange row 3 days '-3' 1/2800"}},
        {"days zero", "ОТК,инженер,А,1,2026-06-01,0,", {"outOfRange row 3 days '0' 1/2800"}},
        {"days huge",
         "ОТК,инженер,А,1,2026-06-01,99999999999999999999,",
         {"outOfRange row 3 days '99999999999999999999' 1/2800"}},
        {"entitled days wrong",
         "ОТК,инженер,А,1,2026-06-01,14,двадцать",
         {"notANumber row 3 entitled_days 'двадцать'"}},
        {"no name", "ОТК,инженер,,1,2026-06-01,14,", {"emptyField row 3 person"}},
        {"several at once",
         "ОТК,инженер,,1,1.6.2026,,",
         {"emptyField row 3 person", "notADate row 3 first_day '1.6.2026'",
          "emptyField row 3 days"}},
        {"a field short", "ОТК,инженер,А,1,2026-06-01,14", {"fieldCount row 3 6/7"}},
        {"a field over", "ОТК,инженер,А,1,2026-06-01,14,,", {"fieldCount row 3 8/7"}},
        {"text after a quote", "ОТК,\"инженер\"x,А,1,2026-06-01,14,", {"brokenQuote row 3"}},
        {"name too long",
         "ОТК,инженер," + std::string(1001, 'x') + ",1,2026-06-01,14,",
         {"fieldTooLong row 3 person '" + std::string(60, 'x') + "' 0/1000"}},
    };
    for (const BadRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad row always stands at row 3 between two good ones. Finding the second good row at
        // row 4 shows that the reader picked up again at the right line and kept its count.
        const ScheduleTable table =
            Read(std::string(kEnglishHeader) + "ОТК,инженер,Б,2,2026-03-02,28,\r\n" + c.row +
                 "\r\n" + "ОТК,инженер,В,3,2026-04-06,28,\r\n");
        EXPECT_EQ(Problems(table), c.problems);
        EXPECT_EQ(Rows(table), (std::vector<std::string>{"2|ОТК|инженер|Б|2|2026-03-02|28|-",
                                                         "4|ОТК|инженер|В|3|2026-04-06|28|-"}));
    }
}

TEST(ScheduleTable, AQuoteLeftOpenSaysHowManyLinesItTook) {
    // The quote opened in row 3 never closes, so the line after it is swallowed as part of the
    // field. That is the 1 in "1/0", and why В is missing from the rows while Б, read before the
    // quote, stays. The problem names the row where the quote opened.
    const ScheduleTable table =
        Read(std::string(kEnglishHeader) + "ОТК,инженер,Б,2,2026-03-02,28,\r\n" +
             "ОТК,\"инженер,А,1,2026-06-01,14,\r\n" + "ОТК,инженер,В,3,2026-04-06,28,\r\n");
    EXPECT_EQ(Problems(table), std::vector<std::string>{"unclosedQuote row 3 1/0"});
    EXPECT_EQ(Rows(table), std::vector<std::string>{"2|ОТК|инженер|Б|2|2026-03-02|28|-"});
}

TEST(ScheduleTable, ControlCharactersAndBrokenBytesNeverReachTheSchedule) {
    // Past the part the encoding is decided from, a byte that is not UTF-8.
    std::string table = kEnglishHeader;
    while (table.size() < kEncodingSampleBytes) table += "ОТК,инженер,Б,2,2026-03-02,28,\r\n";
    // 0xFF can never occur in UTF-8, and 0x01 is a control character. The first becomes the
    // replacement character, bytes EF BF BD, and the second a space. The row is kept with its text
    // repaired.
    table += "ОТК,инж\xFF\x01нер,Г,4,2026-03-02,28,\r\n";
    const ScheduleTable read = Read(table);
    // Calling back() on an empty vector is undefined, so the test must stop here when no row was
    // read.
    ASSERT_FALSE(read.rows.empty());
    EXPECT_EQ(read.rows.back().position, "инж\xEF\xBF\xBD нер");
}

TEST(ScheduleTable, WholeTableProblems) {
    // Row 0 stands for the table as a whole and row 1 for its header. The UTF-16 text is given its
    // length of 6, since a plain literal would end at the first NUL. Russian and English headings
    // may be mixed, so "days" and "Количество дней" are the same column twice, and the second
    // heading is the one quoted. Each missing required column gets its own problem; entitled_days
    // is optional and is not reported.
    const std::vector<BadRowCase> cases = {
        {"nothing", "", {"empty row 0"}},
        {"UTF-16", std::string("d\0e\0p\0", 6), {"notText row 0"}},
        {"columns missing",
         "ФИО,days,first_day\r\nА,14,2026-06-01\r\n",
         {"missingColumn row 1 department", "missingColumn row 1 position",
          "missingColumn row 1 personnel_number"}},
        {"a column twice",
         "department,position,person,personnel_number,first_day,days,Количество дней\r\n",
         {"duplicateColumn row 1 days 'Количество дней'"}},
    };
    for (const BadRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScheduleTable table = Read(c.row);
        EXPECT_EQ(Problems(table), c.problems);
        EXPECT_TRUE(table.rows.empty());
    }
}

// A NUL byte makes a table no text wherever it stands, as it does in the first 64 KiB, from
// which the encoding is decided: nothing of it is read. One further on once let the rows
// before it through, and the row that held it.
TEST(ScheduleTable, ANulByteAnywhereMakesTheTableNoText) {
    const std::string row = "ОТК,инженер,Б,2,2026-03-02,28,\r\n";
    // The positions cover the header, the last byte of the sample, the first byte after it, and
    // two places further on. The table is filled to at least six samples, so even the last index
    // falls inside it.
    for (const std::size_t at : {std::size_t{10}, kEncodingSampleBytes - 1, kEncodingSampleBytes,
                                 kEncodingSampleBytes + 1000, 5 * kEncodingSampleBytes}) {
        SCOPED_TRACE(at);
        std::string table = kEnglishHeader;
        while (table.size() < 6 * kEncodingSampleBytes) table += row;
        // The byte is overwritten, not inserted, so the table keeps its length. For the later
        // positions many good rows come before it, and they must be given up as well.
        table[at] = '\0';
        const ScheduleTable read = Read(table);
        EXPECT_EQ(Problems(read), std::vector<std::string>{"notText row 0"});
        EXPECT_TRUE(read.rows.empty());
    }
}

TEST(ScheduleTable, AHugeTableIsReadUpToTheLimitAndSaysWhereItStopped) {
    std::string table = kEnglishHeader;
    const std::string row = "ОТК,инженер,Б,2,2026-03-02,28,\r\n";
    table.reserve(table.size() + row.size() * (kMaxScheduleRows + 5));
    // Five rows beyond the limit still give a single problem, because reading stops at the first
    // of them. The accepted rows take numbers 2 to kMaxScheduleRows + 1, so that first surplus row
    // is kMaxScheduleRows + 2.
    for (long i = 0; i < kMaxScheduleRows + 5; ++i) table += row;
    const ScheduleTable read = Read(table);
    EXPECT_EQ(read.rows.size(), static_cast<std::size_t>(kMaxScheduleRows));
    EXPECT_EQ(Problems(read),
              std::vector<std::string>{"tooManyRows row " + std::to_string(kMaxScheduleRows + 2) +
                                       " 0/" + std::to_string(kMaxScheduleRows)});
}

TEST(ScheduleTable, OnlyARegularFileIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();

    const std::filesystem::path good = folder / "график.csv";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is read below.
    std::ofstream(good) << kEnglishHeader << "ОТК,инженер,Б,2,2026-03-02,28,\r\n";
    EXPECT_EQ(Rows(ReadScheduleTableFile(good)),
              std::vector<std::string>{"2|ОТК|инженер|Б|2|2026-03-02|28|-"});

    // The lambda returns a value, which rules out the ASSERT macros, as they return from a void
    // function. If there is no problem at all, at(0) throws instead of reading past the end.
    const auto failure = [](const ScheduleTable& table) {
        EXPECT_TRUE(table.rows.empty());
        EXPECT_EQ(table.problems.size(), 1u);
        EXPECT_EQ(table.problems.at(0).kind, TableProblemKind::cannotRead);
        return table.problems.at(0).readFailure;
    };
    EXPECT_EQ(failure(ReadScheduleTableFile(folder / "нет.csv")), TableReadFailure::missing);
    EXPECT_EQ(failure(ReadScheduleTableFile(folder)), TableReadFailure::folder);
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a reader
    // that did not look at the file type first could hang here. The watch is set up before the
    // read and stopped before it is asked whether anyone waited.
    if (kHasNamedPipes) {
        const std::filesystem::path pipe = folder / "pipe.csv";
        ASSERT_TRUE(MakePipe(pipe));
        PipeWatch watch(pipe);
        EXPECT_EQ(failure(ReadScheduleTableFile(pipe)), TableReadFailure::notRegular);
        watch.Stop();
        EXPECT_FALSE(watch.Waited());
    }
    // Root reads files whatever their permission bits say, so the refusal can only be provoked as
    // another user. This comes last because the good file cannot be read by its path afterwards.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(good.c_str(), 0), 0);
        EXPECT_EQ(failure(ReadScheduleTableFile(good)), TableReadFailure::denied);
    }
}

}  // namespace

namespace {

// The hire date, the annual days and the days left from earlier years, as HR keeps them;
// days left with a comma or a point, below zero for days taken ahead.
TEST(ScheduleTable, ReadsTheHireDateAnnualDaysAndDaysLeft) {
    // Semicolons separate the fields, which leaves the comma free as a decimal sign in 12,5.
    const ScheduleTable table = Read(
        "ФИО;Структурное подразделение;Должность;Табельный номер;Дата начала;Количество дней;"
        "Дата приёма;Дней в год;Остаток дней\r\n"
        "Иванов;ОТК;инженер;1;01.06.2026;14;15.03.2021;31;12,5\r\n"
        "Петров;ОТК;инженер;2;01.06.2026;14;2021-03-15;;-3.25\r\n"
        "Сидоров;ОТК;инженер;3;01.06.2026;14;;;\r\n"
        "Орлов;ОТК;инженер;4;01.06.2026;14;31.02.2021;28;1,234\r\n");
    // Both problems come from the last row, which is dropped, leaving three rows. 1,234 has three
    // decimals, while the balance is held in hundredths and the values accepted here have two at
    // most.
    EXPECT_EQ(Problems(table), (std::vector<std::string>{"noSuchDay row 5 hire_date '31.02.2021'",
                                                         "notANumber row 5 balance_days '1,234'"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].hireDate, DateValue::FromParts(2021, 3, 15, 0, 0, 0));
    EXPECT_EQ(table.rows[0].annualDays, 31);
    // 12,5 days are 1250 hundredths, and -3.25 below gives -325. Whole hundredths let the test
    // compare exactly, without rounding.
    EXPECT_EQ(table.rows[0].balanceHundredths, 1250);
    EXPECT_EQ(table.rows[1].hireDate, DateValue::FromParts(2021, 3, 15, 0, 0, 0));
    EXPECT_EQ(table.rows[1].annualDays, std::nullopt);
    EXPECT_EQ(table.rows[1].balanceHundredths, -325);
    // An empty hire date is no problem: it leaves a date whose status is null, where the empty
    // numbers leave an empty optional.
    EXPECT_EQ(table.rows[2].hireDate.Status(), DateStatus::null);
    EXPECT_EQ(table.rows[2].balanceHundredths, std::nullopt);
}

}  // namespace
