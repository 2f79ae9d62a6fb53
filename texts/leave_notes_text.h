// The notes box's text, made from a recalculation's result: the summary line, then a line for
// each note, in their order. Every line ends in CR LF; dates are in the user's short date form.
#pragma once

#include <string>

#include "leave/leave_calculation.h"
#include "leave/year_runs.h"
#include "platform/translated_text.h"

// The whole text. The second form writes it over `text`, reusing its storage.
std::u16string LeaveNotesText(const LeaveResult& result);
void WriteLeaveNotesText(const LeaveResult& result, std::u16string& text);

// "Отпуск с 03.06.2024 по 21.06.2024, количество дней: 14\r\n".
std::u16string LeaveSummaryText(const LeaveValues& values);
// The same line as the program's own texts write it (the copy of a leave), where the notes
// box keeps the platform's words: a first or last day beyond the calendar (before 1 January
// 100 or after 31 December 9999) is named so, "Отпуск с 01.12.9999 по дату за пределами
// календаря, количество дней: 100\r\n".
std::u16string LeaveSummaryInWords(const LeaveValues& values);
// A date beyond the calendar where it stands alone, as the program's own texts write it: in
// the copy of a leave, in the best dates and in a plan's columns.
inline constexpr platform::TranslatedText kDateOutsideCalendarText{
    "LeaveNotes", QT_TRANSLATE_NOOP("LeaveNotes", "за пределами календаря")};
// One note's line, CR LF included.
std::u16string LeaveNoteText(const LeaveNote& note, const LeaveResult& result);

// "2013", "2027–2029", "2010–2012, 2027".
std::u16string YearRunsText(const std::vector<YearRun>& runs);
