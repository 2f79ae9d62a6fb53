// A schedule's findings and table problems in Russian, word for word: who, what and where.
#include "texts/schedule_text.h"

#include <QLocale>
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

DateValue Day(int y, int m, int d) {
    return DateValue::FromParts(y, m, d, 0, 0, 0);
}

// The small calendar the expected dates rest on: weekend days 7 and 1 are Saturday and Sunday, and
// the holidays are 1 to 8 January and 12 June. Though entered for 2026, the January holidays count
// in 2027 too: 14 days from 21 December 2026 are 11 days of December, then 9, 10 and 11 January,
// which gives the end on 11.01.2027 expected below.
WorkCalendar Calendar() {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    for (int day = 1; day <= 8; ++day) calendar.AddHoliday(Day(2026, 1, day));
    calendar.AddHoliday(Day(2026, 6, 12));
    return calendar;
}

// The position is the same for everyone, as the expected lines do not show it. Leaving `entitled`
// out makes the planner use its own figure, which the sums test shows to be 28 days.
ScheduleRow Row(long row, std::string department, std::string person, std::string number,
                DateValue first, int days, std::optional<int> entitled = std::nullopt) {
    return {row,
            std::move(department),
            "инженер",
            std::move(person),
            std::move(number),
            first,
            days,
            entitled};
}

// Keeps the order of the findings, so the tests check their sequence as well as their words.
std::vector<std::string> Lines(const Schedule& schedule) {
    std::vector<std::string> lines;
    for (const ScheduleFinding& finding : schedule.findings) {
        lines.push_back(schedule_text::FindingLine(schedule, finding).toStdString());
    }
    return lines;
}

TEST(ScheduleText, EveryFindingSaysWhoWhatAndWhere) {
    const WorkCalendar calendar = Calendar();
    ScheduleTable table;
    // Each row is there for a finding. Petrov's first part runs from 2 to 11 February, so the
    // next, from the 12th, leaves no working day between them. His 5 days from Saturday 4 July end
    // on the 8th and share 6 to 8 July with the part after. His parts add up to 10 + 10 + 5 + 3 =
    // 28, so no sum is reported. Orlov's 7 days from 29 December 2025 skip the holidays and end on
    // 12 January.
    table.rows = {
        Row(2, "ОТК", "Петров Пётр", "17", Day(2026, 2, 2), 10),
        Row(3, "ОТК", "Петров Пётр", "17", Day(2026, 2, 12), 10),  // straight after the first
        Row(4, "ОТК", "Петров Пётр", "17", Day(2026, 7, 4), 5),    // a Saturday
        Row(5, "ОТК", "Петров Пётр", "17", Day(2026, 7, 6), 3),    // inside the one before
        Row(6, "Склад", "Сидорова Анна", "", Day(2026, 12, 21), 14, 14),
        Row(7, "Склад", "Орлов Олег", "", Day(2025, 12, 29), 7, 7),
        Row(8, "", "Кузнецов", "", Day(2026, 3, 2), 14, 14),
    };
    // Put in by hand, as if reading the table had found it; row 9 is not among the rows above.
    // Planning passes it on as the first finding.
    table.problems.push_back(
        {TableProblemKind::notADate, 9, ScheduleColumn::firstDay, "31.02.2026"});
    // No year is given, yet the findings speak of 2026 although one row starts in 2025. With a
    // limit of 0, a single person away is already too many, so each department gets lines of its
    // own. Their ranges start and end on working days and stay within the year: Petrov's leave to
    // Saturday 21 February is shown to the 20th, and Sidorova's stops at 31 December.
    const Schedule schedule = PlanSchedule(calendar, true, table, {std::nullopt, 0});
    EXPECT_EQ(
        Lines(schedule),
        (std::vector<std::string>{
            "Строка 9, столбец «Дата начала»: «31.02.2026» — не дата вида ГГГГ-ММ-ДД или "
            "ДД.ММ.ГГГГ.",
            "Петров Пётр (ОТК, таб. № 17): ни одна часть отпуска не длится 14 календарных дней или "
            "больше "
            "(самая длинная: 10); хотя бы одна часть должна быть не короче 14 дней (ст. 125 ТК "
            "РФ).",
            "Строка 3: Петров Пётр (ОТК, таб. № 17): часть с 12.02.2026 начинается сразу после "
            "части с "
            "02.02.2026, которая заканчивается 11.02.2026, без рабочего дня между ними: это один "
            "отпуск.",
            "Строка 4: Петров Пётр (ОТК, таб. № 17): часть с 04.07.2026 начинается в выходной или "
            "праздничный день; ближайший рабочий день — 06.07.2026.",
            "Строка 5: Петров Пётр (ОТК, таб. № 17): часть с 06.07.2026 пересекается с частью с "
            "04.07.2026 "
            "(общие дни: 06.07.2026–08.07.2026).",
            "Строка 6: Сидорова Анна (Склад): часть с 21.12.2026 заканчивается 11.01.2027, уже "
            "после "
            "2026 года.",
            "Строка 7: Орлов Олег (Склад): часть с 29.12.2025 начинается не в 2026 году.",
            "ОТК: 02.02.2026–20.02.2026 в отпуске одновременно: до 1, допустимо: 0 (Петров Пётр).",
            "ОТК: 06.07.2026–08.07.2026 в отпуске одновременно: до 1, допустимо: 0 (Петров Пётр).",
            "Склад: 09.01.2026–12.01.2026 в отпуске одновременно: до 1, допустимо: 0 (Орлов Олег).",
            "Склад: 21.12.2026–31.12.2026 в отпуске одновременно: до 1, допустимо: 0 (Сидорова "
            "Анна).",
            "Без подразделения: 02.03.2026–13.03.2026 в отпуске одновременно: до 1, допустимо: 0 "
            "(Кузнецов).",
        }));
    // The window lists the subject and the text apart, and goes to the row.
    const ScheduleFinding& touch = schedule.findings[2];
    EXPECT_EQ(schedule_text::SubjectText(schedule, touch).toStdString(),
              "Петров Пётр (ОТК, таб. № 17)");
    EXPECT_EQ(schedule_text::FindingRow(schedule, touch), 3);
    EXPECT_EQ(schedule_text::FindingRow(schedule, schedule.findings[1]),
              2);  // the person's first row
    // A table problem leads to the row it names, here 9.
    EXPECT_EQ(schedule_text::FindingRow(schedule, schedule.findings[0]), 9);
    // A finding about a whole department belongs to no single row, and 0 says so.
    EXPECT_EQ(schedule_text::FindingRow(schedule, schedule.findings.back()), 0);
}

TEST(ScheduleText, SumsAndBusiestDaysAndLongLists) {
    const WorkCalendar calendar = Calendar();
    ScheduleTable table;
    // Twelve people away together from 6 July, and one more later on the same count.
    for (int i = 0; i < 12; ++i) {
        table.rows.push_back(
            Row(2 + i, "ОТК", "Сотрудник " + std::to_string(i + 1), "", Day(2026, 7, 6), 14, 14));
    }
    // No entitlement is given, so 30 planned days are set against 28. The leave ends on 1 July,
    // not 30 June, because 12 June is a holiday and does not count.
    table.rows.push_back(Row(14, "Склад", "Зайцев", "", Day(2026, 6, 1), 30));
    table.rows.push_back(Row(15, "Склад", "Лебедев", "", Day(2026, 9, 1), 21, 31));
    // Without a limit, the planner reports each department's busiest days instead of an excess.
    // Two separate periods with the same peak share one line, which names the people of both.
    const Schedule schedule = PlanSchedule(calendar, true, table, {});
    EXPECT_EQ(
        Lines(schedule),
        (std::vector<std::string>{
            "Зайцев (Склад): запланировано дней: 30, положено: 28 — на 2 больше.",
            "Лебедев (Склад): запланировано дней: 21, положено: 31 — на 10 меньше.",
            "ОТК: больше всего сотрудников в отпуске одновременно: 12 — 06.07.2026–17.07.2026 "
            "(Сотрудник 1, "
            "Сотрудник 2, Сотрудник 3, Сотрудник 4, Сотрудник 5, Сотрудник 6, Сотрудник 7, "
            "Сотрудник 8, "
            "Сотрудник 9, Сотрудник 10 и ещё 2).",
            // Russia Day, a Friday, does not break the run it falls in.
            "Склад: больше всего сотрудников в отпуске одновременно: 1 — 01.06.2026–01.07.2026, "
            "01.09.2026–21.09.2026 (Зайцев, Лебедев).",
        }));
}

TEST(ScheduleText, TableProblemsNameRowAndColumn) {
    struct Case {
        TableProblem problem;
        const char* text;
    };
    // Row 0 and no column: the sentence then starts without a place. When `readFailure` is set it
    // gives the cause; the next problem leaves it alone and has the system's error named instead.
    TableProblem missing{TableProblemKind::cannotRead, 0, ScheduleColumn::none, {}};
    missing.readFailure = TableReadFailure::missing;
    TableProblem failed{TableProblemKind::cannotRead, 0, ScheduleColumn::none, {}};
    failed.systemError = EIO;
    // What the two trailing numbers mean depends on the kind: 6 fields against 7 in the header,
    // limits of 1 and 2800, or only the second, as for the 1000 characters. Row 200002 is the
    // first one too many because the header is row 1 and 200000 rows follow it.
    const std::vector<Case> cases = {
        {missing, "Не удалось прочитать таблицу: файл не найден."},
        {failed, "Не удалось прочитать таблицу: система сообщила об ошибке «Input/output error»."},
        {{TableProblemKind::missingColumn, 1, ScheduleColumn::person, {}},
         "Строка 1: в заголовке нет столбца «ФИО»."},
        {{TableProblemKind::duplicateColumn, 1, ScheduleColumn::days, "days"},
         "Строка 1: столбец «Количество дней» назван в заголовке дважды (второй раз — «days»)."},
        {{TableProblemKind::fieldCount, 4, ScheduleColumn::none, {}, 6, 7},
         "Строка 4: полей в строке: 6, а в заголовке: 7."},
        {{TableProblemKind::unclosedQuote, 4, ScheduleColumn::none, {}, 3},
         "Строка 4: кавычка открыта и не закрыта до конца таблицы; строк таблицы после неё, "
         "вошедших в эту "
         "строку и потерянных: 3."},
        {{TableProblemKind::emptyField, 4, ScheduleColumn::person, {}},
         "Строка 4, столбец «ФИО»: пусто."},
        {{TableProblemKind::notANumber, 4, ScheduleColumn::entitledDays, "двадцать"},
         "Строка 4, столбец «Положено дней»: «двадцать» — не целое число."},
        {{TableProblemKind::outOfRange, 4, ScheduleColumn::days, "0", 1, 2800},
         "Строка 4, столбец «Количество дней»: «0» — число вне пределов от 1 до 2800."},
        {{TableProblemKind::fieldTooLong, 4, ScheduleColumn::position, "x", 0, 1000},
         "Строка 4, столбец «Должность»: текст длиннее 1000 знаков."},
        {{TableProblemKind::tooManyRows, 200002, ScheduleColumn::none, {}, 0, 200000},
         "Строка 200002: в таблице больше 200000 строк; эта и следующие строки не прочитаны."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(schedule_text::TableProblemText(c.problem).toStdString(), c.text);
    }
}

}  // namespace

namespace {

// The schedule's sentences are Russian, and so are their dates, whatever the system's locale;
// a day past the calendar is said in words. A file's dates spelt once each say the same, a day
// met again in another role too.
TEST(ScheduleText, DatesAreTheInterfacesAndADayPastTheCalendarIsSaidInWords) {
    // Holds the default locale of this moment, to be put back at the end. The C locale set next
    // would show in the dates if the texts followed the default.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    struct Case {
        DateValue lastDay, firstWorkDay;
        std::string note;
    };
    // The first two cases swap the same two days, so each is met both as a last day and as a first
    // working day. A null first working day reads as beyond the calendar, while 30.12.1899 is a
    // date like others.
    const Case cases[] = {
        {Day(2026, 3, 16), Day(2026, 3, 17), "по 16.03.2026, на работу 17.03.2026"},
        {Day(2026, 3, 17), Day(2026, 3, 16), "по 17.03.2026, на работу 16.03.2026"},
        {Day(9999, 12, 31), DateValue::Null(), "по 31.12.9999, на работу за пределами календаря"},
        {Day(1899, 12, 30), Day(2026, 3, 16), "по 30.12.1899, на работу 16.03.2026"},
    };
    // Lives through both passes, so the second one asks again for dates it has already spelt.
    schedule_text::DateTexts dates;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SchedulePart part;
            part.lastDay = c.lastDay;
            part.firstWorkDay = c.firstWorkDay;
            EXPECT_EQ(schedule_text::PartNoteText(part).toStdString(), c.note);
            EXPECT_EQ(dates.PartNote(part).toStdString(), c.note) << "pass " << pass;
        }
    }
    // The default locale belongs to the whole process, and other tests here would see the change.
    // The checks above are EXPECT, which do not leave the test, so a failed one still reaches this
    // line.
    QLocale::setDefault(before);
}

TEST(ScheduleText, TwoPeopleUnderOneNumberAreNamedWithTheirRows) {
    ScheduleTable table;
    // Same department and number, different names. Each plans 28 days, matching the default
    // entitlement, and the limit of 5 is not reached, so the shared number is the only finding.
    table.rows = {Row(2, "Склад", "Иванов Иван Иванович", "77", Day(2026, 6, 1), 28),
                  Row(3, "Склад", "Петров Пётр Петрович", "77", Day(2026, 8, 3), 28)};
    const Schedule schedule = PlanSchedule(Calendar(), true, table, {2026, 5});
    EXPECT_EQ(Lines(schedule),
              std::vector<std::string>{
                  "Склад: табельный номер 77 указан у разных сотрудников: Иванов Иван Иванович — "
                  "строка 2; Петров Пётр Петрович — строка 3. Каждый запланирован отдельно; "
                  "проверьте номер."});
}

}  // namespace
