/*
 * Feeds hand-written rows through PlanSchedule with a calendar built in code, and reads finished
 * PDFs back as text, page count and page size. Every schedule goes through PlanRows, which turns
 * each PartRow into a table row and plans them all over one shared calendar. The PDF readers share
 * Run, so a failed tool reaches them as empty text.
 */
#include "schedule_test_support.h"

#include <QProcess>
#include <QRegularExpression>

#include "formats/production_calendar_store.h"

namespace {

WorkCalendar ShippedCalendar() {
    WorkCalendar calendar;
    calendar.AddWeekendDay(1);  // Sunday
    calendar.AddWeekendDay(7);  // Saturday
    const int holidays[][2] = {{1, 1}, {1, 2},  {1, 3}, {1, 4}, {1, 5}, {1, 6},  {1, 7},
                               {1, 8}, {2, 23}, {3, 8}, {5, 1}, {5, 9}, {6, 12}, {11, 4}};
    // Each pair is month, then day: {2, 23} is entered as 23 February 2000, with that one year for
    // all.
    for (const auto& [month, day] : holidays)
        calendar.AddHoliday(DateValue::FromParts(2000, month, day, 0, 0, 0));
    calendar.SetProductionCalendar(ShippedProductionYears());
    return calendar;
}

// Blocks for up to 60 seconds. A program that doesn't start, runs out of time or exits with a
// nonzero code gives an empty string, the same as one that printed nothing.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

std::shared_ptr<const Schedule> PlanRows(const std::vector<PartRow>& rows,
                                         std::optional<std::int32_t> maxAway,
                                         std::optional<int> year) {
    ScheduleTable table;
    // Numbering starts at 2, as if a heading line came first: the 14 rows of DepartmentYear get 2
    // to 15.
    long number = 2;
    for (const PartRow& row : rows) {
        ScheduleRow r;
        r.row = number++;
        r.department = row.department;
        r.position = row.position;
        r.person = row.person;
        r.personnelNumber = row.number;
        r.firstDay = DateValue::FromParts(row.year, row.month, row.day, 0, 0, 0);
        r.days = row.days;
        table.rows.push_back(r);
    }
    // Built on the first call and reused by later ones.
    static const WorkCalendar calendar = ShippedCalendar();
    // The options take the year first, the reverse of this function's own parameters.
    return std::make_shared<Schedule>(
        PlanSchedule(calendar, true, table, ScheduleOptions{year, maxAway}));
}

// With days off counted, 14 days from 6 July end on 19 July and 14 from 13 July on 26 July, so
// three are away from 13 to 19 July. Орлова's first part ends on 19 April, the day before her
// second. Tests check these dates.
std::shared_ptr<const Schedule> DepartmentYear() {
    return PlanRows(
        {
            {"Бухгалтерия", "Иванова Анна Петровна", "101", 2026, 7, 6, 14},
            {"Бухгалтерия", "Иванова Анна Петровна", "101", 2026, 10, 5, 14},
            {"Бухгалтерия", "Петров Олег Ильич", "102", 2026, 7, 13, 14},
            {"Бухгалтерия", "Петров Олег Ильич", "102", 2026, 2, 2, 14},
            {"Бухгалтерия", "Сидорова Мария Юрьевна", "103", 2026, 7, 13, 14},
            {"Бухгалтерия", "Сидорова Мария Юрьевна", "103", 2026, 12, 7, 14},
            {"Бухгалтерия", "Кузнецов Павел Андреевич", "104", 2026, 3, 2, 10},
            {"Бухгалтерия", "Кузнецов Павел Андреевич", "104", 2026, 5, 18, 10},
            {"Бухгалтерия", "Кузнецов Павел Андреевич", "104", 2026, 9, 7, 8},
            {"Бухгалтерия", "Орлова Вера Сергеевна", "105", 2026, 4, 6, 14},
            {"Бухгалтерия", "Орлова Вера Сергеевна", "105", 2026, 4, 20, 14},
            {"Склад", "Смирнов Игорь Викторович", "201", 2026, 6, 1, 14, "Кладовщик"},
            {"Склад", "Смирнов Игорь Викторович", "201", 2026, 8, 17, 7, "Кладовщик"},
            {"Склад", "Смирнов Игорь Викторович", "201", 2026, 11, 9, 7, "Кладовщик"},
        },
        2);
}

QString PdfText(const QString& file, int page) {
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"),
                          QStringLiteral("UTF-8")};
    // The same number as first and last page limits the output to that page; 0 leaves both out and
    // takes the whole file.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // The dash sends the text to standard output, where Run reads it.
    arguments << file << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), arguments);
}

// Gives 0 when pdfinfo fails or prints no page count.
int PdfPages(const QString& file) {
    const QString info = Run(QStringLiteral("pdfinfo"), {file});
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString PdfPageSize(const QString& file) {
    const QString info = Run(QStringLiteral("pdfinfo"), {file});
    // Takes the rest of the line, units included; without a match the result is an empty string.
    const auto match = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}
