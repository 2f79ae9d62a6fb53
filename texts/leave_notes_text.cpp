/*
 * Puts the result of a leave calculation into words: a summary line, then a line for each note.
 * TheWords() translates the texts on first use and keeps them; sentences with arguments are stored
 * as templates, the others as finished lines. The functions at the end wrap AppendSummary,
 * AppendNote and AppendYearRuns, which add to a string they are given. A translator installed
 * after the first text has no effect on these words.
 */
#include "texts/leave_notes_text.h"

#include <QCoreApplication>
#include <QString>
#include <charconv>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// Every note's words are translated once, at the first text made: a translator is installed
// before the first window opens, and a recalculation then costs no lookups.
struct LeaveNotes {
    Q_DECLARE_TR_FUNCTIONS(LeaveNotes)
};

// A text with places %1, %2, ... taken apart: the pieces between the places and the argument
// each place stands for, so that a translation may put the arguments in another order.
struct Template {
    std::vector<std::u16string> pieces;  // one more than places
    std::vector<int> places;             // 0 for %1
};

// "с %1 по %2" becomes the pieces "с ", " по " and "" with the places 0 and 1. A percent sign
// without a digit from 1 to 9 after it stays as text, and one digit is read: "%12" is place 0
// followed by "2".
Template Split(const QString& text) {
    Template split;
    std::u16string piece;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'%' && at + 1 < text.size() && text[at + 1] >= u'1' && text[at + 1] <= u'9') {
            // Stored even when empty, as for a text that begins with %1; otherwise pieces and
            // places would no longer line up.
            split.pieces.push_back(std::move(piece));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            piece.clear();
            split.places.push_back(text[at + 1].unicode() - u'1');
            ++at;
        } else {
            piece += c.unicode();
        }
    }
    // The text after the last place, possibly empty. AppendTemplate relies on this piece being
    // there.
    split.pieces.push_back(std::move(piece));
    return split;
}

// CR LF ends every line; the words are translated without it.
constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr std::u16string_view kYearRunDash = u"–";
constexpr std::u16string_view kYearRunSeparator = u", ";

// The plain notes already end with kLineEnd. The templates and the two phrases for days beyond the
// calendar do not: the phrases stand inside the summary, and the functions that fill a template
// add the line end.
struct Words {
    Template summary;
    std::u16string lastWorkDayIsDayOff;
    std::u16string firstWorkDayIsDayOff;
    std::u16string startIsDayOff;
    std::u16string endIsDayOff;
    std::u16string holidayOnWeekendDay;
    std::u16string holidayWithin;
    std::u16string backOnWorkingSaturday;
    std::u16string backOnWorkingSunday;
    std::u16string backOnMovedWorkingDay;
    Template oneYearNotCovered;
    Template yearsNotCovered;
    // A first or last day beyond the calendar, in the summary's words.
    std::u16string fromOutsideCalendar;
    std::u16string toOutsideCalendar;
};

// The argument is a variable here, so Qt's extraction tool cannot find the words at this call.
// Callers mark their literals with QT_TRANSLATE_NOOP, and its context must remain "LeaveNotes",
// the one this tr() looks in.
std::u16string Line(const char* text) {
    return LeaveNotes::tr(text).toStdU16String().append(kLineEnd);
}

Words TranslatedWords() {
    Words words;
    words.summary = Split(LeaveNotes::tr("Отпуск с %1 по %2, количество дней: %3"));
    words.lastWorkDayIsDayOff = Line(QT_TRANSLATE_NOOP(
        "LeaveNotes",
        "Попытка установить выходной или праздничный день в качестве последнего рабочего дня. "
        "Исправлено."));
    words.firstWorkDayIsDayOff = Line(QT_TRANSLATE_NOOP(
        "LeaveNotes",
        "Попытка установить выходной или праздничный день в качестве первого рабочего дня. "
        "Исправлено."));
    words.startIsDayOff = Line(QT_TRANSLATE_NOOP(
        "LeaveNotes", "Начало отпуска установлено на выходной или праздничный день."));
    words.endIsDayOff = Line(QT_TRANSLATE_NOOP(
        "LeaveNotes", "Конец отпуска установлен на выходной или праздничный день."));
    words.holidayOnWeekendDay = Line(QT_TRANSLATE_NOOP(
        "LeaveNotes", "В период отпуска попадает праздничный день, выпадающий на выходной день."));
    words.holidayWithin =
        Line(QT_TRANSLATE_NOOP("LeaveNotes", "В период отпуска попадает праздничный день."));
    words.backOnWorkingSaturday = Line(
        QT_TRANSLATE_NOOP("LeaveNotes", "Первый рабочий день после отпуска — рабочая суббота."));
    words.backOnWorkingSunday = Line(QT_TRANSLATE_NOOP(
        "LeaveNotes", "Первый рабочий день после отпуска — рабочее воскресенье."));
    words.backOnMovedWorkingDay = Line(QT_TRANSLATE_NOOP(
        "LeaveNotes",
        "Первый рабочий день после отпуска — рабочий день, перенесённый с выходного."));
    words.oneYearNotCovered = Split(LeaveNotes::tr(
        "Производственный календарь на %1 год не загружен: переносы выходных не учтены."));
    words.yearsNotCovered = Split(LeaveNotes::tr(
        "Производственный календарь на %1 годы не загружен: переносы выходных не учтены."));
    words.fromOutsideCalendar = LeaveNotes::tr("даты за пределами календаря").toStdU16String();
    words.toOutsideCalendar = LeaveNotes::tr("дату за пределами календаря").toStdU16String();
    return words;
}

// Built on the first call, which C++ makes thread-safe, and kept until the program exits, so
// references and views into it stay valid between calls.
const Words& TheWords() {
    static const Words words = TranslatedWords();
    return words;
}

void AppendDecimal(std::u16string& text, std::int32_t n) {
    // Room enough for any value: the longest, -2147483648, takes 11 characters. That is why the
    // error code of to_chars is not looked at.
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    text.append(digits, end);
}

// Runs from 2019 to 2021 and from 2024 to 2024 give "2019–2021, 2024". They are written in the
// order given, with no sorting or merging.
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

// The template's pieces with the arguments in their places; `append(text, n)` writes the
// argument of place n.
template <typename AppendArgument>
void AppendTemplate(std::u16string& text, const Template& words, AppendArgument append) {
    // Follows the order of the translated text, not of the arguments. A place used twice is
    // written twice, and one the translation omits is left out.
    for (std::size_t i = 0; i < words.places.size(); ++i) {
        text += words.pieces[i];
        append(text, words.places[i]);
    }
    text += words.pieces.back();
}

// A null date does not count as beyond the calendar, so the summary leaves it to ToText() even
// when asked for words.
bool IsBeyondCalendar(const DateValue& date) {
    return date.Status() != DateStatus::null && !date.Calendar();
}

// `inWords`: a first or last day beyond the calendar is named so, not written as a date.
void AppendSummary(std::u16string& text, const LeaveValues& values, bool inWords = false) {
    const Words& words = TheWords();
    AppendTemplate(text, words.summary, [&](std::u16string& line, int place) {
        switch (place) {
            case 0:
                line += inWords && IsBeyondCalendar(values.dateFrom) ? words.fromOutsideCalendar
                                                                     : values.dateFrom.ToText();
                return;
            case 1:
                line += inWords && IsBeyondCalendar(values.dateTo) ? words.toOutsideCalendar
                                                                   : values.dateTo.ToText();
                return;
            case 2: AppendDecimal(line, values.days); return;
            // A place above %3 in a translation adds nothing.
            default: return;
        }
    });
    text += kLineEnd;
}

// The view points into the words kept by TheWords(), so it outlives this call. Weekdays run from 1
// for Sunday to 7 for Saturday; any other day here is a working day moved from a day off.
std::u16string_view BackOnText(const DateValue& firstWorkDay) {
    const Words& words = TheWords();
    switch (firstWorkDay.DayOfWeek()) {
        case 7: return words.backOnWorkingSaturday;
        case 1: return words.backOnWorkingSunday;
        default: return words.backOnMovedWorkingDay;
    }
}

void AppendNote(std::u16string& text, const LeaveNote& note, const LeaveResult& result) {
    const Words& words = TheWords();
    // Has no default, so a compiler that checks enum switches can point out a new kind without a
    // case; such a note would add no text.
    switch (note.kind) {
        case LeaveNoteKind::lastWorkDayIsDayOff: text += words.lastWorkDayIsDayOff; return;
        case LeaveNoteKind::firstWorkDayIsDayOff: text += words.firstWorkDayIsDayOff; return;
        case LeaveNoteKind::startIsDayOff: text += words.startIsDayOff; return;
        case LeaveNoteKind::endIsDayOff: text += words.endIsDayOff; return;
        case LeaveNoteKind::holidayOnWeekendDay: text += words.holidayOnWeekendDay; return;
        case LeaveNoteKind::holidayWithin: text += words.holidayWithin; return;
        case LeaveNoteKind::backOnWorkingWeekendDay: text += BackOnText(note.date); return;
        case LeaveNoteKind::yearsNotCovered: {
            const auto& runs = result.uncoveredYears;
            // One run is not yet one year: 2027 to 2027 takes the singular sentence, while 2027 to
            // 2028 is also a single run but needs the plural.
            const bool oneYear = runs.size() == 1 && runs.front().first == runs.front().last;
            AppendTemplate(text, oneYear ? words.oneYearNotCovered : words.yearsNotCovered,
                           [&runs](std::u16string& line, int place) {
                               if (place == 0) AppendYearRuns(line, runs);
                           });
            text += kLineEnd;
            return;
        }
    }
}

}  // namespace

// Replaces what the string held, so a caller may pass the same one for each recalculation. The
// notes follow the summary in the order of result.notes.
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

// Differs from LeaveSummaryText for a first or last day beyond the calendar: a phrase stands in
// place of the date's own text.
std::u16string LeaveSummaryInWords(const LeaveValues& values) {
    std::u16string text;
    AppendSummary(text, values, true);
    return text;
}

// The whole result is needed besides the note, because the note on uncovered years takes its years
// from result.uncoveredYears.
std::u16string LeaveNoteText(const LeaveNote& note, const LeaveResult& result) {
    std::u16string text;
    AppendNote(text, note, result);
    return text;
}

// Adds no line end, so the text can stand inside a sentence; no runs give an empty string.
std::u16string YearRunsText(const std::vector<YearRun>& runs) {
    std::u16string text;
    AppendYearRuns(text, runs);
    return text;
}
