#include "texts/leave_notes_text.h"

#include <charconv>
#include <iterator>
#include <string_view>

namespace {

// "Отпуск с %s по %s, количество дней: %d\r\n".
constexpr std::u16string_view kSummaryFrom = u"Отпуск с ";
constexpr std::u16string_view kSummaryTo = u" по ";
constexpr std::u16string_view kSummaryDays = u", количество дней: ";
constexpr std::u16string_view kLineEnd = u"\r\n";
// A first or last day beyond the calendar, as the program's own texts name it.
constexpr std::u16string_view kFromOutsideCalendar = u"даты за пределами календаря";
constexpr std::u16string_view kToOutsideCalendar = u"дату за пределами календаря";

constexpr std::u16string_view kLastWorkDayIsDayOff =
    u"Попытка установить выходной или праздничный день в качестве последнего рабочего дня. "
    u"Исправлено.\r\n";
constexpr std::u16string_view kFirstWorkDayIsDayOff =
    u"Попытка установить выходной или праздничный день в качестве первого рабочего дня. "
    u"Исправлено.\r\n";
constexpr std::u16string_view kStartIsDayOff =
    u"Начало отпуска установлено на выходной или праздничный день.\r\n";
constexpr std::u16string_view kEndIsDayOff =
    u"Конец отпуска установлен на выходной или праздничный день.\r\n";
constexpr std::u16string_view kHolidayOnWeekendDay =
    u"В период отпуска попадает праздничный день, выпадающий на выходной день.\r\n";
constexpr std::u16string_view kHolidayWithin = u"В период отпуска попадает праздничный день.\r\n";
constexpr std::u16string_view kBackOnWorkingSaturday =
    u"Первый рабочий день после отпуска — рабочая суббота.\r\n";
constexpr std::u16string_view kBackOnWorkingSunday =
    u"Первый рабочий день после отпуска — рабочее воскресенье.\r\n";
constexpr std::u16string_view kBackOnMovedWorkingDay =
    u"Первый рабочий день после отпуска — рабочий день, перенесённый с выходного.\r\n";
// "Производственный календарь на %s год(ы) не загружен: переносы выходных не учтены.\r\n".
constexpr std::u16string_view kYearsNotCoveredStart = u"Производственный календарь на ";
constexpr std::u16string_view kOneYear = u" год";
constexpr std::u16string_view kSeveralYears = u" годы";
constexpr std::u16string_view kYearsNotCoveredEnd = u" не загружен: переносы выходных не учтены.\r\n";
constexpr std::u16string_view kYearRunDash = u"–";
constexpr std::u16string_view kYearRunSeparator = u", ";

void AppendDecimal(std::u16string& text, std::int32_t n) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    text.append(digits, end);
}

void AppendYearRuns(std::u16string& text, const std::vector<YearRun>& runs) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) text += kYearRunSeparator;
        AppendDecimal(text, runs[i].first);
        if (runs[i].last > runs[i].first) {
            text += kYearRunDash;
            AppendDecimal(text, runs[i].last);
        }
    }
}

bool IsBeyondCalendar(const DateValue& date) {
    return date.Status() != DateStatus::null && !date.Calendar();
}

void AppendSummary(std::u16string& text, const LeaveValues& values, bool inWords = false) {
    text += kSummaryFrom;
    if (inWords && IsBeyondCalendar(values.dateFrom)) {
        text += kFromOutsideCalendar;
    } else {
        text += values.dateFrom.ToText();
    }
    text += kSummaryTo;
    if (inWords && IsBeyondCalendar(values.dateTo)) {
        text += kToOutsideCalendar;
    } else {
        text += values.dateTo.ToText();
    }
    text += kSummaryDays;
    AppendDecimal(text, values.days);
    text += kLineEnd;
}

std::u16string_view BackOnText(const DateValue& firstWorkDay) {
    switch (firstWorkDay.DayOfWeek()) {
        case 7: return kBackOnWorkingSaturday;
        case 1: return kBackOnWorkingSunday;
        default: return kBackOnMovedWorkingDay;
    }
}

void AppendNote(std::u16string& text, const LeaveNote& note, const LeaveResult& result) {
    switch (note.kind) {
        case LeaveNoteKind::lastWorkDayIsDayOff: text += kLastWorkDayIsDayOff; return;
        case LeaveNoteKind::firstWorkDayIsDayOff: text += kFirstWorkDayIsDayOff; return;
        case LeaveNoteKind::startIsDayOff: text += kStartIsDayOff; return;
        case LeaveNoteKind::endIsDayOff: text += kEndIsDayOff; return;
        case LeaveNoteKind::holidayOnWeekendDay: text += kHolidayOnWeekendDay; return;
        case LeaveNoteKind::holidayWithin: text += kHolidayWithin; return;
        case LeaveNoteKind::backOnWorkingWeekendDay: text += BackOnText(note.date); return;
        case LeaveNoteKind::yearsNotCovered: {
            const auto& runs = result.uncoveredYears;
            const bool oneYear = runs.size() == 1 && runs.front().first == runs.front().last;
            text += kYearsNotCoveredStart;
            AppendYearRuns(text, runs);
            text += oneYear ? kOneYear : kSeveralYears;
            text += kYearsNotCoveredEnd;
            return;
        }
    }
}

}  // namespace

void WriteLeaveNotesText(const LeaveResult& result, std::u16string& text) {
    text.clear();
    AppendSummary(text, result.values);
    for (const LeaveNote& note : result.notes) AppendNote(text, note, result);
}

std::u16string LeaveNotesText(const LeaveResult& result) {
    std::u16string text;
    WriteLeaveNotesText(result, text);
    return text;
}

std::u16string LeaveSummaryText(const LeaveValues& values) {
    std::u16string text;
    AppendSummary(text, values);
    return text;
}

std::u16string LeaveSummaryInWords(const LeaveValues& values) {
    std::u16string text;
    AppendSummary(text, values, true);
    return text;
}

std::u16string LeaveNoteText(const LeaveNote& note, const LeaveResult& result) {
    std::u16string text;
    AppendNote(text, note, result);
    return text;
}

std::u16string YearRunsText(const std::vector<YearRun>& runs) {
    std::u16string text;
    AppendYearRuns(text, runs);
    return text;
}
