// The notes box's text from typed notes: every kind's line word for word, CR LF included, the
// summary line, and the years as runs.
#include "texts/leave_notes_text.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Midnight of the given day, since the texts under test show dates without a time.
DateValue Day(int y, int m, int d) {
    return DateValue::FromParts(y, m, d, 0, 0, 0);
}

// Converts to UTF-8 so that results compare with the plain string literals below and print
// readably when a check fails.
std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

// One fixed leave for the tests to hang notes on: Monday 3 June to Friday 21 June 2024, with the
// Friday before it and the Monday after it. The 14 days are given here, not computed, so the
// summary line is the same in each test that uses this. Notes are added in the order of the
// argument.
LeaveResult Leave(std::vector<LeaveNote> notes, std::vector<YearRun> years = {}) {
    LeaveResult result;
    result.values = {Day(2024, 6, 3), Day(2024, 6, 21), 14, Day(2024, 5, 31), Day(2024, 6, 24)};
    for (const LeaveNote& note : notes) result.notes.Add(note);
    result.uncoveredYears = std::move(years);
    return result;
}

// The expected lines show which notes use their date. For a return on a working weekend day, 27
// April 2024 is a Saturday and 28 April a Sunday, each with its own words, while 26 April, a
// Friday, gets the general phrase. The other dated notes read the same whatever their day.
TEST(LeaveNotesText, EveryKindOfNoteHasItsLine) {
    struct Row {
        LeaveNote note;
        std::vector<YearRun> years;
        const char* line;
    } rows[] = {
        {{LeaveNoteKind::lastWorkDayIsDayOff, Day(2024, 6, 8)}, {},
         "Попытка установить выходной или праздничный день в качестве последнего рабочего дня. Исправлено.\r\n"},
        {{LeaveNoteKind::firstWorkDayIsDayOff, Day(2024, 6, 12)}, {},
         "Попытка установить выходной или праздничный день в качестве первого рабочего дня. Исправлено.\r\n"},
        {{LeaveNoteKind::startIsDayOff, Day(2024, 6, 1)}, {},
         "Начало отпуска установлено на выходной или праздничный день.\r\n"},
        {{LeaveNoteKind::endIsDayOff, Day(2024, 6, 8)}, {},
         "Конец отпуска установлен на выходной или праздничный день.\r\n"},
        {{LeaveNoteKind::holidayOnWeekendDay}, {},
         "В период отпуска попадает праздничный день, выпадающий на выходной день.\r\n"},
        {{LeaveNoteKind::holidayWithin}, {}, "В период отпуска попадает праздничный день.\r\n"},
        // The first working day's weekday chooses the words.
        {{LeaveNoteKind::backOnWorkingWeekendDay, Day(2024, 4, 27)}, {},
         "Первый рабочий день после отпуска — рабочая суббота.\r\n"},
        {{LeaveNoteKind::backOnWorkingWeekendDay, Day(2024, 4, 28)}, {},
         "Первый рабочий день после отпуска — рабочее воскресенье.\r\n"},
        {{LeaveNoteKind::backOnWorkingWeekendDay, Day(2024, 4, 26)}, {},
         "Первый рабочий день после отпуска — рабочий день, перенесённый с выходного.\r\n"},
        // One year, or more.
        {{LeaveNoteKind::yearsNotCovered}, {{2025, 2025}},
         "Производственный календарь на 2025 год не загружен: переносы выходных не учтены.\r\n"},
        {{LeaveNoteKind::yearsNotCovered}, {{2027, 2028}},
         "Производственный календарь на 2027–2028 годы не загружен: переносы выходных не учтены.\r\n"},
        {{LeaveNoteKind::yearsNotCovered}, {{2010, 2012}, {2027, 2027}},
         "Производственный календарь на 2010–2012, 2027 годы не загружен: переносы выходных не учтены.\r\n"},
    };
    for (const Row& row : rows) {
        // The years travel in the result, not in the note, which is why LeaveNoteText needs both.
        // A run of 2025 to 2025 takes the singular, while 2027 to 2028 takes the plural.
        const LeaveResult result = Leave({row.note}, row.years);
        EXPECT_EQ(Utf8(LeaveNoteText(row.note, result)), row.line);
        // The same line must also come out under the summary, with nothing between or after them.
        EXPECT_EQ(Utf8(LeaveNotesText(result)),
                  std::string("Отпуск с 03.06.2024 по 21.06.2024, количество дней: 14\r\n") + row.line);
    }
}

TEST(LeaveNotesText, TheSummaryLineAndTheNotesInTheirOrder) {
    // The days given with the first two notes do not show up in the text; only the kinds and their
    // order do.
    const LeaveResult result = Leave({{LeaveNoteKind::startIsDayOff, Day(2024, 6, 3)},
                                      {LeaveNoteKind::endIsDayOff, Day(2024, 6, 21)},
                                      {LeaveNoteKind::holidayWithin}});
    EXPECT_EQ(Utf8(LeaveNotesText(result)),
              "Отпуск с 03.06.2024 по 21.06.2024, количество дней: 14\r\n"
              "Начало отпуска установлено на выходной или праздничный день.\r\n"
              "Конец отпуска установлен на выходной или праздничный день.\r\n"
              "В период отпуска попадает праздничный день.\r\n");

    // Dates without calendar parts and any duration, as the window can hold them.
    LeaveValues odd{Day(2024, 6, 3), DateValue::FromStoredCount(DateValue::kMaxDay + 1), -7, {}, {}};
    // The plain summary prints a date one past the last day as "Invalid DateTime" and a negative
    // duration as it stands, without failing.
    EXPECT_EQ(Utf8(LeaveSummaryText(odd)),
              "Отпуск с 03.06.2024 по Invalid DateTime, количество дней: -7\r\n");
}

// The copy's summary line names a day beyond the calendar in words, in the case its place
// asks for; a day inside it reads as in the notes box.
TEST(LeaveNotesText, TheSummaryInWordsNamesDaysBeyondTheCalendar) {
    // 70 days past the last one the calendar holds; FromStoredCount accepts such a count, and it
    // is the text that has to cope with it.
    const DateValue pastTheEnd = DateValue::FromStoredCount(DateValue::kMaxDay + 70);
    const DateValue beforeTheStart = DateValue::FromStoredCount(DateValue::kMinDay - 20);
    // The two places need different Russian cases: "с даты" for the start and "по дату" for the
    // end, so each is tried with a day out of range.
    struct Row {
        DateValue from, to;
        const char* line;
    } rows[] = {
        {Day(9999, 12, 1), pastTheEnd,
         "Отпуск с 01.12.9999 по дату за пределами календаря, количество дней: 100\r\n"},
        {beforeTheStart, Day(100, 1, 10),
         "Отпуск с даты за пределами календаря по 10.01.0100, количество дней: 100\r\n"},
        {Day(2024, 6, 3), Day(2024, 6, 21),
         "Отпуск с 03.06.2024 по 21.06.2024, количество дней: 100\r\n"},
    };
    for (const Row& row : rows) {
        // The duration is 100 in each row, even for 3 to 21 June, which shows that it is printed
        // as given and not derived from the dates.
        const LeaveValues values{row.from, row.to, 100, {}, {}};
        EXPECT_EQ(Utf8(LeaveSummaryInWords(values)), row.line);
    }
}

TEST(LeaveNotesText, WritingOverAnEarlierTextReplacesIt) {
    // Longer than the new text on purpose: a write that only overlaid the beginning would leave a
    // visible tail.
    std::u16string text = u"an earlier text, longer than the new one will be, by some way, surely";
    WriteLeaveNotesText(Leave({}), text);
    EXPECT_EQ(Utf8(text), "Отпуск с 03.06.2024 по 21.06.2024, количество дней: 14\r\n");
}

TEST(LeaveNotesText, YearRuns) {
    // No runs give an empty string, and a run whose two ends are equal, such as 2028 to 2028, is
    // written as a single year.
    EXPECT_EQ(Utf8(YearRunsText({})), "");
    EXPECT_EQ(Utf8(YearRunsText({{2013, 2026}})), "2013–2026");
    EXPECT_EQ(Utf8(YearRunsText({{2013, 2026}, {2028, 2028}})), "2013–2026, 2028");
}

}  // namespace
