// The schedule's workbook as other programs read it: python3-openpyxl for the cells, their
// kinds (a date must be a date, not its text), fills, merged ranges and widths; LibreOffice
// Calc without a display, converting every sheet to CSV as a user's spreadsheet shows it.
// The schedule is the department HR meets: parts of 14 + 7 + 7, of 10 + 10 + 8, a leave
// over New Year, three of five away on the same days with a limit of two, on the calendar of
// 2026 (Saturday and Sunday off, the public holidays, the moved days off).
#include "formats/schedule_xlsx.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc_conversion.h"
#include "tests/file_faults.h"
#include "texts/schedule_text.h"

namespace {

// The three zeros are the time of day, so two dates made here for the same day are equal.
DateValue Day(int year, int month, int day) {
    return DateValue::FromParts(year, month, day, 0, 0, 0);
}

// Weekdays are numbered from Sunday as 1, so 7 and 1 are Saturday and Sunday.
WorkCalendar Calendar2026() {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    // Fourteen public holidays, a number the days sheet's test counts on. Some fall on a weekend
    // as well: 3 January 2026 is a Saturday, 8 March a Sunday and 9 May a Saturday.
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
        calendar.AddHoliday(Day(2026, month, day));
    }
    // Four working days turned into days off: a Friday, two Mondays and a Thursday. None is in the
    // list of holidays above; if one were, it would be counted as a holiday and the test's four
    // moved days would come out as three.
    calendar.SetProductionCalendar({{2026,
                                     {{1, 9, DatedDayKind::dayOff},
                                      {3, 9, DatedDayKind::dayOff},
                                      {5, 11, DatedDayKind::dayOff},
                                      {12, 31, DatedDayKind::dayOff}}}});
    return calendar;
}

// One planned part of a leave, so a person with three parts takes three rows with the same
// department, position, name and number. The text members point at string literals and own
// nothing.
struct Row {
    const char* department;
    const char* position;
    const char* person;
    const char* number;
    DateValue firstDay;
    int days;
};

// Builds the schedule that the tests write out. The rows are chosen to cause findings: 10 + 10 + 8
// has no part of 14 days, 14 days from 21 December reach into January, and from 8 June Иванова,
// Петров and Сидорова are all away under a limit of two. Changing a date or a length here can
// remove a finding that the check sheet's test requires.
Schedule DepartmentSchedule() {
    const std::vector<Row> rows = {
        {"Отдел технического контроля", "Контролёр ОТК", "Иванова Анна Петровна", "17",
         Day(2026, 6, 1), 14},
        {"Отдел технического контроля", "Контролёр ОТК", "Иванова Анна Петровна", "17",
         Day(2026, 8, 3), 7},
        {"Отдел технического контроля", "Контролёр ОТК", "Иванова Анна Петровна", "17",
         Day(2026, 10, 5), 7},
        {"Отдел технического контроля", "Инженер", "Петров Пётр Ильич", "18", Day(2026, 6, 8), 10},
        {"Отдел технического контроля", "Инженер", "Петров Пётр Ильич", "18", Day(2026, 9, 7), 10},
        {"Отдел технического контроля", "Инженер", "Петров Пётр Ильич", "18", Day(2026, 11, 9), 8},
        {"Отдел технического контроля", "Инженер", "Сидорова Ольга", "19", Day(2026, 6, 8), 14},
        {"Отдел технического контроля", "Инженер", "Сидорова Ольга", "19", Day(2026, 12, 21), 14},
        {"Отдел технического контроля", "Техник", "Кузнецов Юрий", "20", Day(2026, 2, 2), 28},
        {"Отдел технического контроля", "Техник", "Орлов Глеб", "21", Day(2026, 4, 6), 28},
        {"Склад", "Кладовщик", "Ёлкин Фёдор", "30", Day(2026, 7, 6), 28},
    };
    ScheduleTable table;
    // Rows are numbered from 2, as if under a heading row. The eleven rows take 2 to 12 and leave
    // the counter at 13 for the unreadable row below.
    long number = 2;
    for (const Row& row : rows) {
        ScheduleRow planned;
        planned.row = number++;
        planned.department = row.department;
        planned.position = row.position;
        planned.person = row.person;
        planned.personnelNumber = row.number;
        planned.firstDay = row.firstDay;
        planned.days = row.days;
        table.rows.push_back(planned);
    }
    // February has no 31st, so this row comes in as a problem with its original text and not as a
    // planned part. It gives the check sheet its unreadable row.
    table.problems.push_back(
        {TableProblemKind::notADate, number, ScheduleColumn::firstDay, "31.02.2026"});
    // The year and the limit of two must agree with the arguments of ScheduleFormTexts in the
    // fixture, or the expected headings would belong to another schedule.
    return PlanSchedule(Calendar2026(), true, table, {2026, 2});
}

// Runs the reading script on the workbook and parses the JSON it prints. The checks inside are not
// fatal: if the script fails or prints something else, the result is an empty object, and the
// caller then fails on its first lookup.
QJsonObject ReadWithOpenpyxl(const QString& file) {
    QProcess python;
    python.start(QStringLiteral(LOMARIS_DEBIAN_PYTHON), {QStringLiteral(LOMARIS_READ_XLSX), file});
    // A process that did not start gives false here too, so a missing interpreter is reported at
    // this line.
    EXPECT_TRUE(python.waitForFinished(60000));
    // The script's error output is read and shown only when the check fails.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Finds a sheet by name. A missing one is recorded as a failure and an empty object returned, so
// the caller goes on; callers that use FindRow next then stop at their own check for -1.
QJsonObject Sheet(const QJsonObject& book, const QString& name) {
    for (const QJsonValue sheet : book[QStringLiteral("sheets")].toArray()) {
        if (sheet[QStringLiteral("name")].toString() == name) return sheet.toObject();
    }
    ADD_FAILURE() << "no sheet " << name.toStdString();
    return {};
}

// An index outside the sheet gives an undefined value, which is not null: toString() is empty and
// toInt() is 0, but isNull() is false. Checks for an empty cell therefore need the cell to be
// among those the script listed.
QJsonValue Cell(const QJsonObject& sheet, int row, int column) {  // both from 0
    return sheet[QStringLiteral("rows")].toArray().at(row).toArray().at(column);
}

// The JSON expected for a date cell, such as {"date": "2026-06-01"}. A cell holding the same date
// as text would be a plain JSON string and compare unequal, which is how the tests tell the two
// apart. The date must be valid, since its parts are used without a check.
QJsonValue DateCell(const DateValue& date) {
    const auto parts = date.Calendar();
    return QJsonObject{{QStringLiteral("date"), QString::asprintf("%04d-%02d-%02d", parts->year,
                                                                  parts->month, parts->day)}};
}

// "F7" for row 6, column 5 (both from 0).
QString Address(int row, int column) {
    QString letters;
    // Column letters count in base 26 without a zero, so one is taken off before each division.
    // Column 30 starts as c = 31: 30 % 26 = 4 gives E, then c = 30 / 26 = 1 gives A in front,
    // hence "AE". The last day of the year, column 369, becomes "NF".
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// The fills are looked up by address. A cell with no entry reads as an empty string, which the
// tests take as no shading.
QString FillOf(const QJsonObject& sheet, int row, int column) {
    return sheet[QStringLiteral("fills")][Address(row, column)][QStringLiteral("rgb")].toString();
}

// The row of the sheet whose first cells read `first` (and then `second`); -1 for none.
int FindRow(const QJsonObject& sheet, const QString& first, const QString& second = {}) {
    // The search goes from the top and returns the first match, so a text that stands in several
    // rows gives the highest of them.
    const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray row = rows[r].toArray();
        // Cells holding a number or a date give an empty toString(), so they match no heading.
        // With `second` left empty, the first column alone decides.
        if (row.at(0).toString() == first && (second.isEmpty() || row.at(1).toString() == second))
            return r;
    }
    return -1;
}

// Writes the workbook afresh for each test into a folder of its own. The expected values come from
// the same m_schedule that was written, so a comparison with it checks how the plan is shown; the
// literal numbers and names in the tests check the plan itself.
class ScheduleWorkbookTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // The name without its extension comes back as the start of the CSV names in the Calc
        // test. It has a space and Cyrillic letters, so the path is tried with both.
        m_file = m_folder.filePath(QStringLiteral("График 2026.xlsx"));
        // The writer returns a failure or nothing, so having no value means success. A fatal
        // failure in SetUp keeps the test's body from running on a file that is not there.
        ASSERT_FALSE(WriteScheduleWorkbook(m_schedule, m_file.toStdString()).has_value());
    }

    // Declared before the file members and const, so all of a test compares with the very schedule
    // that SetUp wrote.
    const Schedule m_schedule = DepartmentSchedule();
    const schedule_text::FormTexts m_texts = schedule_text::ScheduleFormTexts(2026, 2);
    QTemporaryDir m_folder;
    QString m_file;
};

// Finds the title and the heading row by their texts and counts the other positions from there, so
// lines added above the form do not break the test. From `head` on the layout is fixed: two
// heading rows, the row of column numbers, then the parts from head + 3.
TEST_F(ScheduleWorkbookTest, TheFormT7HasItsHeaderItsColumnsInOrderAndARowPerPartWithRealDates) {
    const QJsonObject book = ReadWithOpenpyxl(m_file);
    QStringList names;
    for (const QJsonValue sheet : book[QStringLiteral("sheets")].toArray())
        names << sheet[QStringLiteral("name")].toString();
    // Comparing the whole list fixes the order of the sheets as well as their names.
    EXPECT_EQ(names, (QStringList{QStringLiteral("График отпусков"), QStringLiteral("Проверка"),
                                  QStringLiteral("По дням")}));

    const QJsonObject form = Sheet(book, QStringLiteral("График отпусков"));
    const int title = FindRow(form, QStringLiteral("ГРАФИК ОТПУСКОВ"));
    ASSERT_GE(title, 0);
    EXPECT_EQ(Cell(form, title + 1, 0).toString(), QStringLiteral("на 2026 год"));
    // Places for the organisation's name and for the approval.
    EXPECT_GE(FindRow(form, QStringLiteral("(наименование организации)")), 0);
    // The whole sheet as one text, for words whose cell does not matter here. The JSON keeps
    // Cyrillic letters as they are, so they can be searched for directly.
    const QString text = QJsonDocument(form[QStringLiteral("rows")].toArray()).toJson();
    EXPECT_TRUE(text.contains(QStringLiteral("УТВЕРЖДАЮ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Унифицированная форма № Т-7")));

    // The ten columns: four headed over two rows, the leave's three and the transfer's two
    // under their groups, the note; their numbers 1-10 below.
    const int head = FindRow(form, QStringLiteral("Структурное подразделение"));
    ASSERT_GT(head, title);
    for (int c = 0; c < 10; ++c) {
        // Columns 4 to 8 have their own headings one row lower, because the upper row holds the
        // two group headings: the leave's over 4 to 6 and the transfer's over 7 and 8.
        const int row = c >= 4 && c <= 8 ? head + 1 : head;
        EXPECT_EQ(Cell(form, row, c).toString(), m_texts.columns[c]) << "column " << c + 1;
        EXPECT_EQ(Cell(form, head + 2, c).toString(), QString::number(c + 1));
    }
    EXPECT_EQ(Cell(form, head, 4).toString(), m_texts.leaveGroup);
    EXPECT_EQ(Cell(form, head, 7).toString(), m_texts.transferGroup);

    // A row per part, grouped by department and person; the planned date a date cell.
    int row = head + 3;
    // `row` moves on by one for each part, so the sheet must list the parts in exactly the order
    // of m_schedule.parts. One row too many or too few makes all the later rows differ.
    for (const SchedulePart& part : m_schedule.parts) {
        const SchedulePerson& person = m_schedule.people[part.person];
        SCOPED_TRACE(person.name + " row " + std::to_string(part.row));
        EXPECT_EQ(Cell(form, row, 0).toString().toStdString(),
                  m_schedule.departments[person.department].name);
        EXPECT_EQ(Cell(form, row, 1).toString().toStdString(), person.position);
        EXPECT_EQ(Cell(form, row, 2).toString().toStdString(), person.name);
        // The personnel number must be a text cell: a numeric 17 would read as an empty string.
        // The days in the next check are the opposite case, since toInt() gives 0 for a text.
        EXPECT_EQ(Cell(form, row, 3).toString().toStdString(), person.personnelNumber);
        EXPECT_EQ(Cell(form, row, 4).toInt(), part.calendarDays);
        EXPECT_EQ(Cell(form, row, 5), DateCell(part.firstDay));
        for (int c = 6; c <= 8; ++c)
            EXPECT_TRUE(Cell(form, row, c).isNull())
                << "column " << c + 1 << " is filled in by hand";
        EXPECT_EQ(Cell(form, row, 9).toString(), schedule_text::PartNoteText(part));
        ++row;
    }
    // A blank row closes the table before the line for the head of HR. The comparison with a null
    // value fails for an undefined one too, so the row has to be among those read.
    EXPECT_EQ(Cell(form, row, 0), QJsonValue());
    EXPECT_EQ(Cell(form, row + 1, 0).toString(), m_texts.hrHead);
    // Grouped: the department of five before the store, each person's parts together.
    EXPECT_EQ(Cell(form, head + 3, 2).toString(), QStringLiteral("Иванова Анна Петровна"));
    // Иванова's three parts fill head + 3 to head + 5, so her name in the first and the last of
    // them shows that nobody else's part comes between.
    EXPECT_EQ(Cell(form, head + 5, 2).toString(), QStringLiteral("Иванова Анна Петровна"));
    EXPECT_EQ(Cell(form, row - 1, 0).toString(), QStringLiteral("Склад"));

    // Widths that fit: the longest name and department, the note; in characters, not in
    // the bytes of a Cyrillic text (twice as many), with room for two more and the format's
    // padding.
    const QJsonObject widths = form[QStringLiteral("widths")].toObject();
    // QString::size() counts a Cyrillic letter as one, while the std::string's size counts its
    // UTF-8 bytes. The longest department has 27 characters but 52 bytes, so column A must be at
    // least 27 and less than 30 wide; the longest name has 21, so column C must lie from 21 to
    // below 24.
    qsizetype department = 0, name = 0;
    for (const SchedulePerson& person : m_schedule.people) {
        department =
            std::max(department,
                     QString::fromStdString(m_schedule.departments[person.department].name).size());
        name = std::max(name, QString::fromStdString(person.name).size());
    }
    EXPECT_EQ(department, QStringLiteral("Отдел технического контроля").size());
    EXPECT_GE(widths[QStringLiteral("A")].toDouble(), department);
    EXPECT_LT(widths[QStringLiteral("A")].toDouble(), department + 3);
    EXPECT_GE(widths[QStringLiteral("C")].toDouble(), name);
    EXPECT_LT(widths[QStringLiteral("C")].toDouble(), name + 3);
    // Only a lower bound, and only for the note of the first part.
    EXPECT_GE(widths[QStringLiteral("J")].toDouble(),
              schedule_text::PartNoteText(m_schedule.parts[0]).size());
    EXPECT_GE(widths[QStringLiteral("F")].toDouble(), 10.0);  // dd.mm.yyyy
}

// Walks the findings and the sheet's rows side by side: finding i stands in row head + 1 + i and
// is numbered i + 1. What a row must hold depends on what the finding is about, so the optional
// columns are compared only where the finding has that subject.
TEST_F(ScheduleWorkbookTest, TheCheckSheetHasEachFindingWithItsRowWhoAndDates) {
    const QJsonObject check = Sheet(ReadWithOpenpyxl(m_file), QStringLiteral("Проверка"));
    const int head = FindRow(check, m_texts.checkColumns[0]);
    ASSERT_GE(head, 0);
    for (int c = 0; c < m_texts.checkColumns.size(); ++c)
        EXPECT_EQ(Cell(check, head, c).toString(), m_texts.checkColumns[c]);

    ASSERT_FALSE(m_schedule.findings.empty());
    // Collects which alternatives of the finding variant were met, for the check after the loop.
    std::set<std::size_t> kinds;
    for (std::size_t i = 0; i < m_schedule.findings.size(); ++i) {
        const ScheduleFinding& finding = m_schedule.findings[i];
        // The person and the part are indexes into the schedule, or kNoIndex where the finding has
        // none.
        const FindingSubject subject = m_schedule.SubjectOf(finding);
        kinds.insert(finding.index());
        const int row = head + 1 + static_cast<int>(i);
        SCOPED_TRACE(schedule_text::FindingLine(m_schedule, finding).toStdString());
        EXPECT_EQ(Cell(check, row, 0).toInt(), static_cast<int>(i) + 1);
        // A row number of zero or less means that the finding belongs to no single row of the
        // table; its cell must then be empty and not show 0.
        const long tableRow = schedule_text::FindingRow(m_schedule, finding);
        if (tableRow > 0) {
            EXPECT_EQ(Cell(check, row, 1).toInt(), tableRow);
        } else {
            EXPECT_TRUE(Cell(check, row, 1).isNull());
        }
        if (subject.person != kNoIndex) {
            EXPECT_EQ(Cell(check, row, 3).toString().toStdString(),
                      m_schedule.people[subject.person].name);
            EXPECT_EQ(Cell(check, row, 4).toString().toStdString(),
                      m_schedule.people[subject.person].personnelNumber);
        }
        if (subject.part != kNoIndex) {
            EXPECT_EQ(Cell(check, row, 5), DateCell(m_schedule.parts[subject.part].firstDay));
            EXPECT_EQ(Cell(check, row, 6), DateCell(m_schedule.parts[subject.part].lastDay));
        }
        // For too many people away the department comes from the finding itself, and the two date
        // columns hold the first and last day of the crowded run instead of the dates of a part.
        if (const auto* away = std::get_if<finding::TooManyAway>(&finding)) {
            EXPECT_EQ(Cell(check, row, 2).toString().toStdString(),
                      m_schedule.departments[away->department].name);
            EXPECT_EQ(Cell(check, row, 5), DateCell(away->run.first));
            EXPECT_EQ(Cell(check, row, 6), DateCell(away->run.last));
        }
        const QString text = schedule_text::FindingText(m_schedule, finding);
        EXPECT_EQ(Cell(check, row, 7).toString(), text);
        // Room for the whole finding: its row as tall as its wrapped lines (a line of 15
        // points holds a line of the column's width in characters).
        const double width = check[QStringLiteral("widths")][QStringLiteral("H")].toDouble();
        // Heights are listed under the row number counted from 1, and a row without one counts as
        // a single line of 15 points.
        const double height =
            check[QStringLiteral("heights")][QString::number(row + 1)].toDouble(15);
        // The text plus five per cent must fit in the lines, each taken as one character narrower
        // than the column, which leaves room for words that wrap early. With a width of 61, a text
        // of 200 characters needs 210 places: three lines give 180 and fail, four give 240 and
        // pass, so the row must be 60 points high.
        EXPECT_GE(height / 15 * (width - 1), static_cast<double>(text.size()) * 1.05)
            << "row " << row + 1 << " height " << height;
    }
    // The schedule holds the findings the sheet is for.
    for (const ScheduleFinding& kind :
         {ScheduleFinding(finding::UnreadableRow{}), ScheduleFinding(finding::NoLongPart{}),
          ScheduleFinding(finding::RunsPastYearEnd{}), ScheduleFinding(finding::TooManyAway{})}) {
        // These findings are built empty just for their index in the variant. Without this check
        // the loop above could pass while its branches for a part, a department or an unreadable
        // row were not reached.
        EXPECT_TRUE(kinds.contains(kind.index())) << kind.index();
    }
}

// Rebuilds from the schedule what each of the 365 day columns should show and compares it cell by
// cell: first the row of dates and its shading, then the people of each department, then the
// department's count.
TEST_F(ScheduleWorkbookTest,
       TheDaysSheetShadesTheDaysMarksLeaveAndCountsThoseAwayWithTheDaysOverTheLimit) {
    const QJsonObject days = Sheet(ReadWithOpenpyxl(m_file), QStringLiteral("По дням"));
    const int head = FindRow(days, m_texts.daysColumns[0]);
    ASSERT_GE(head, 0);
    const int dates = head + 1;
    // The days start in column F. Before them stand the department, the name, the personnel
    // number, the entitled days and the planned days.
    constexpr int kFirstDay = 5;
    // Fatal, because the loops below run over dayCount; 2026 is not a leap year.
    ASSERT_EQ(m_schedule.dayCount, 365);
    EXPECT_EQ(Cell(days, head, kFirstDay).toString(), QStringLiteral("январь"));

    // A date cell a day, shaded by its kind as the calendar view shades it.
    const std::map<int, QString> kindFill = {{0, {}},
                                             {1, QStringLiteral("EEEEEE")},
                                             {2, QStringLiteral("D32F2F")},
                                             {3, QStringLiteral("E07B00")}};
    // Counts the days of each kind, so that the shading loop cannot pass with a calendar that has
    // no holidays or moved days in it.
    std::map<int, int> seen;
    for (int d = 0; d < m_schedule.dayCount; ++d) {
        const DayKinds& kinds = m_schedule.days[d];
        // A day can be of several kinds, and the first match wins: holiday, moved day off,
        // weekend. Saturday 3 January is both a holiday and a weekend day and must have the
        // holiday's colour.
        const int kind = kinds.holiday ? 2 : kinds.movedDayOff ? 3 : kinds.weekend ? 1 : 0;
        ++seen[kind];
        EXPECT_EQ(Cell(days, dates, kFirstDay + d), DateCell(m_schedule.DayAt(d))) << d;
        EXPECT_EQ(FillOf(days, dates, kFirstDay + d), kindFill.at(kind)) << "day " << d;
    }
    EXPECT_EQ(seen[2], 14);  // the holidays
    EXPECT_EQ(seen[3], 4);   // the moved days off

    // A row a person: a mark on each day of their leave, none elsewhere; the department's
    // count below its people, the days over the limit marked.
    for (std::size_t dep = 0; dep < m_schedule.departments.size(); ++dep) {
        const ScheduleDepartment& department = m_schedule.departments[dep];
        for (const std::size_t p : department.people) {
            const SchedulePerson& person = m_schedule.people[p];
            // Looks for department and name together, since the department's name stands in the
            // first column of each of its people's rows and of its count row.
            const int row = FindRow(days, QString::fromStdString(department.name),
                                    QString::fromStdString(person.name));
            ASSERT_GE(row, 0) << person.name;
            EXPECT_EQ(Cell(days, row, 3).toInt(), person.entitledDays);
            EXPECT_EQ(Cell(days, row, 4).toInt(), person.plannedDays);
            std::vector<bool> away(m_schedule.dayCount, false);
            for (const std::size_t part : person.parts) {
                const auto first = m_schedule.DayIndex(m_schedule.parts[part].firstDay);
                const auto last = m_schedule.DayIndex(m_schedule.parts[part].lastDay);
                // A last day after the end of the year has no index, so the year's last column
                // stands in for it. Сидорова's part from 21 December starts at index 354 and is
                // marked up to 364; its days in January 2027 have no column.
                for (std::size_t d = first.value_or(0); d <= last.value_or(m_schedule.dayCount - 1);
                     ++d)
                    away[d] = true;
            }
            for (int d = 0; d < m_schedule.dayCount; ++d) {
                // An empty cell reads as an empty string, so one comparison covers both the marked
                // days and the unmarked ones.
                EXPECT_EQ(Cell(days, row, kFirstDay + d).toString(),
                          away[d] ? m_texts.leaveMark : QString())
                    << person.name << " day " << d;
            }
        }
        // The count row has the department in the first column like the rows of its people, and
        // the fixed text for those away where they have a name.
        const int count = FindRow(days, QString::fromStdString(department.name), m_texts.awayRow);
        ASSERT_GE(count, 0);
        int over = 0;
        for (int d = 0; d < m_schedule.dayCount; ++d) {
            // A day on which nobody is away must be an empty cell and not a 0.
            const int n = department.away[d];
            EXPECT_EQ(Cell(days, count, kFirstDay + d), n > 0 ? QJsonValue(n) : QJsonValue())
                << "day " << d;
            // The limit itself is still allowed: with a limit of two, the colour is due when three
            // are away, as on 8 June.
            const bool isOver = m_schedule.IsOverLimit(dep, d);
            over += isOver;
            EXPECT_EQ(FillOf(days, count, kFirstDay + d),
                      isOver ? QStringLiteral("F6C6C6") : QString())
                << "day " << d;
        }
        // Only the first department goes over the limit. The store has a single person, so its
        // count cannot pass two, and its row must have no coloured day.
        EXPECT_EQ(over > 0, dep == 0) << department.name;
    }
}

// On paper: the form's headings on every page and frozen on screen; the days sheet with the
// names on every page across, the months and days on every page down, a page wide.
TEST_F(ScheduleWorkbookTest, TheSheetsPrintWithTheirHeadingsAndNamesOnEveryPage) {
    const QJsonObject book = ReadWithOpenpyxl(m_file);
    const QJsonObject form = Sheet(book, QStringLiteral("График отпусков"));
    const int head = FindRow(form, m_texts.columns[0]);
    ASSERT_GE(head, 0);
    // The freeze is given as the first cell that still scrolls. With head = 12 the headings are
    // rows 13 to 15 of the sheet, so it is "A16"; column A in it means that no columns are frozen.
    EXPECT_EQ(form[QStringLiteral("freeze")].toString(), Address(head + 3, 0));
    // The repeated rows count from 1 and include both ends: the two heading rows and the row of
    // column numbers, "$13:$15" for head = 12.
    EXPECT_EQ(form[QStringLiteral("print_rows")].toString(),
              QStringLiteral("$%1:$%2").arg(head + 1).arg(head + 3));

    const QJsonObject days = Sheet(book, QStringLiteral("По дням"));
    const int months = FindRow(days, m_texts.daysColumns[0]);
    ASSERT_GE(months, 0);
    // A to E are the five columns before the first day, so a page from the middle of the year
    // still says whose row it is.
    EXPECT_EQ(days[QStringLiteral("print_columns")].toString(), QStringLiteral("$A:$E"));
    EXPECT_EQ(days[QStringLiteral("print_rows")].toString(),
              QStringLiteral("$%1:$%2").arg(months + 1).arg(months + 2));
    EXPECT_TRUE(days[QStringLiteral("fit_to_page")].toBool());
    EXPECT_EQ(days[QStringLiteral("fit_width")].toInt(), 1);
    // A height of 0 sets no limit on the pages down, so the sheet is scaled by its width alone and
    // long lists run on to further pages.
    EXPECT_EQ(days[QStringLiteral("fit_height")].toInt(), 0);
}

// A whole zip: every member's CRC and sizes as a zip reader checks them; the list of the
// package's content types first, naming every part, and every part there.
TEST_F(ScheduleWorkbookTest, TheFileIsAWholePackageThatNamesEachOfItsParts) {
    const QJsonObject package = ReadWithOpenpyxl(m_file)[QStringLiteral("package")].toObject();
    // The key must be there and hold null: a missing key would be undefined, and isNull() would
    // then be false.
    EXPECT_TRUE(package[QStringLiteral("damaged")].isNull())
        << package[QStringLiteral("damaged")].toString().toStdString();
    QStringList members;
    for (const QJsonValue member : package[QStringLiteral("members")].toArray())
        members << member.toString();
    ASSERT_FALSE(members.isEmpty());
    EXPECT_EQ(members.first(), QStringLiteral("[Content_Types].xml"));
    for (const QString& relations :
         {QStringLiteral("_rels/.rels"), QStringLiteral("xl/_rels/workbook.xml.rels")})
        EXPECT_TRUE(members.contains(relations)) << relations.toStdString();
    // The content types name a part with a leading slash, as in "/xl/workbook.xml", while the
    // zip's members have none; the first character is dropped so that the two lists can be
    // compared.
    QStringList named;
    for (const QJsonValue part : package[QStringLiteral("overrides")].toArray())
        named << part.toString().mid(1);
    for (const QString& member : members) {
        // The relations files and the list of content types itself are not looked for among the
        // named parts.
        if (member.endsWith(QStringLiteral(".rels")) || member == u"[Content_Types].xml") continue;
        EXPECT_TRUE(named.contains(member)) << member.toStdString() << " is not named";
    }
    // The other direction: a name without its member would point a reader at a part that is not in
    // the file.
    for (const QString& part : named)
        EXPECT_TRUE(members.contains(part)) << part.toStdString() << " is missing";
    // A zip can hold two members of one name, which the checks above would not notice; as a set
    // the list would then be shorter.
    EXPECT_EQ(members.count(), QSet<QString>(members.begin(), members.end()).size());
}

// Opens the workbook in a second, independent program and compares the text that a user would see,
// with dates and numbers already formatted by their cells.
TEST_F(ScheduleWorkbookTest, ASpreadsheetProgramReadsEverySheetWithTheRussianTextIntact) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QMap<QString, QString> sheets;
    // The converted files come as bytes under their file names and are decoded as UTF-8; letters
    // spoilt on the way would not match below.
    for (const auto& [name, text] : ConvertedByCalc(m_file, work.path(), true).asKeyValueRange())
        sheets[name] = QString::fromUtf8(text);
    const QString form = sheets.value(QStringLiteral("График 2026-График отпусков.csv"));
    const QString check = sheets.value(QStringLiteral("График 2026-Проверка.csv"));
    const QString days = sheets.value(QStringLiteral("График 2026-По дням.csv"));
    // The lookups above give an empty text for a missing file, so they can come before this check,
    // which lists the names that were found.
    ASSERT_EQ(sheets.size(), 3) << sheets.keys().join(u' ').toStdString();

    EXPECT_TRUE(form.contains(QStringLiteral("ГРАФИК ОТПУСКОВ"))) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("на 2026 год")));
    // A part's row as the sheet shows it: the date in the cell's own form.
    EXPECT_TRUE(form.contains(QStringLiteral(
        "Отдел технического контроля,Контролёр ОТК,Иванова Анна Петровна,17,14,01.06.2026,,,,\"")))
        << form.toStdString();
    // The match above runs past the date over the three empty columns filled in by hand, up to the
    // quote that opens the note; this one stops at the date.
    EXPECT_TRUE(form.contains(QStringLiteral("Склад,Кладовщик,Ёлкин Фёдор,30,28,06.07.2026")));
    for (const ScheduleFinding& finding : m_schedule.findings) {
        // CSV doubles a quote inside a quoted field. replace() changes the text in place, so it is
        // a copy, and a failure message shows the doubled form.
        QString text = schedule_text::FindingText(m_schedule, finding);
        EXPECT_TRUE(check.contains(text.replace(u'"', QStringLiteral("\"\""))))
            << text.toStdString();
    }
    // After the name come the personnel number, the 28 days entitled and the 28 planned.
    EXPECT_TRUE(
        days.contains(QStringLiteral("Отдел технического контроля,Сидорова Ольга,19,28,28,")));
    EXPECT_TRUE(days.contains(QStringLiteral("Склад,В отпуске,")));
}

// The workbook goes straight into its file: the system's temporary folder, full or gone, is
// no reason to fail, and nothing else is left beside the file.
TEST(ScheduleWorkbookFailure, TheSystemsTemporaryFolderIsNotUsed) {
    // Made before TMPDIR is changed, because QTemporaryDir itself creates its folder under the
    // system's temporary one.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file = folder.filePath(QStringLiteral("график.xlsx")).toStdString();
    // A null value means that the variable was not set at all, which is different from set but
    // empty; restoring it below depends on that difference.
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder.filePath(QStringLiteral("no such folder")).toUtf8());
    // The result is kept and checked later, after TMPDIR has its old value again, so a failed
    // check cannot leave the changed variable to the tests that follow.
    const std::optional<WriteFailure> failure = WriteScheduleWorkbook(DepartmentSchedule(), file);
    if (temporary.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", temporary);
    }
    EXPECT_FALSE(failure.has_value());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A zip file starts with the letters PK, so something was really written and not just an empty
    // file created.
    EXPECT_TRUE(written.readAll().startsWith("PK"));
    // Hidden files and folders are listed too, so a leftover temporary file or a newly created "no
    // such folder" would show up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("график.xlsx")});
}

// Limits the size a file may grow to, so that writing fails partway, and then checks three things:
// the failure is reported for the requested file, the old content is still there, and no partial
// file lies beside it.
TEST(ScheduleWorkbookFailure, AWorkbookThatCannotBeWrittenWholeLeavesTheOldFileAsItWas) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file = folder.filePath(QStringLiteral("график.xlsx")).toStdString();
    const QByteArray old = "the schedule of last year";
    {
        // The block closes the file, so the old content is on disk before the workbook is written
        // over it.
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }
    const Schedule schedule = DepartmentSchedule();
    // As on a full disk, whether it fills near the start of the file or further on.
    for (const rlim_t limit : {rlim_t{512}, rlim_t{8192}}) {
        SCOPED_TRACE(limit);
        std::optional<WriteFailure> failure;
        {
            // The limit's object lives only for the write. The assertion after it matters: without
            // an active limit the write would succeed, and the test would prove nothing about a
            // full disk.
            FileSizeLimit small(limit);
            ASSERT_TRUE(small.IsActive());
            failure = WriteScheduleWorkbook(schedule, file);
        }
        ASSERT_TRUE(failure.has_value());
        // The failure must name the file the caller asked for, whatever file was being written
        // when it happened.
        EXPECT_EQ(failure->file, file);
        EXPECT_FALSE(failure->Reason().empty());
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The second pass relies on this as well: it starts from the file that the first one left.
        EXPECT_EQ(kept.readAll(), old);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("график.xlsx")});
    }
}

}  // namespace
