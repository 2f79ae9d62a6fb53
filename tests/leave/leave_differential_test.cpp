// The recalculation as a function of values, held against the window-field recalculation it
// replaced (reference_leave_calculator.h) on random inputs: random calendars (weekend sets,
// holidays, the production calendar on or off), random values near the ends of the range and
// between, at midnight or at a time of day, every edit, the pin pressed and released, both
// counting modes. The five values must agree, the notes kind by kind and as text, and the
// window's adapter must follow the same change events to the same fields.
#include <bit>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "leave/leave_calculation.h"
#include "app/leave_calculator.h"
#include "leave_test_support.h"
#include "reference_calendar.h"
#include "reference_leave_calculator.h"
#include "texts/leave_notes_text.h"

namespace {

// Feeds the same random input to two recalculations and demands identical output. RandomInputs
// supplies calendars, dates, durations and texts from one seeded generator, so adding, dropping or
// reordering a draw changes everything drawn after it. The first test has RecalculateLeave work
// from the reference's fields and then lets the reference recalculate them in place;
// SameAsReference compares the two, with Read turning the reference's text back into note kinds.
// The second test keeps a LeaveCalculator and a reference side by side through a chain of events
// and compares their fields after each one.
class RandomInputs {
public:
    explicit RandomInputs(std::uint32_t seed) : m_rng(seed) {}

    // Both ends are included, and lo must not exceed hi. The distribution is rebuilt on each call,
    // so the generator is the only state. The standard fixes the output of mt19937 but not that of
    // the distribution, so one seed can give other inputs with another standard library.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    ReferenceCalendar Calendar() {
        ReferenceCalendar calendar;
        // Now and then every weekday off: the searches then run out of the range.
        const int mask = Pick(0, 19) == 0 ? 0x7F : Pick(0, 0x7F) & ~(1 << Pick(0, 6));
        // Bit w - 1 stands for weekday w: a mask of 0x41 has bits 0 and 6 set and makes weekdays 1
        // and 7 days off. Apart from the full mask, drawn once in twenty, one random bit is
        // cleared, so at least one weekday stays a working day.
        for (std::uint32_t w = 1; w <= 7; ++w) {
            if (mask >> (w - 1) & 1) calendar.weekendDays.push_back(w);
        }
        // The day goes up to 31 whatever the month, so dates that no year has, such as 31
        // February, come up, and so do repeated holidays.
        for (int n = Pick(0, 25); n > 0; --n) calendar.holidays.emplace_back(Pick(1, 12), Pick(1, 31));
        if (Pick(0, 5) == 0) calendar.holidays.emplace_back(2, 29);
        calendar.production = Pick(0, 2) != 0;
        // A calendar with production off gets no years at all. The same year may be drawn twice,
        // and half of the draws, bands 2 and 3, fall in 2013-2030, where half of the ordinary
        // dates of Date() lie too.
        for (int n = calendar.production ? Pick(0, 12) : 0; n > 0; --n) {
            const int band = Pick(0, 3);
            const int number = band == 0   ? Pick(100, 104)
                               : band == 1 ? Pick(9995, 9999)
                                           : Pick(2013, 2030);
            ProductionYear year{number, {}};
            // Nothing keeps two entries of a year from naming the same date with different kinds,
            // so both sides must also settle such conflicts alike.
            for (int e = Pick(0, 40); e > 0; --e)
                year.days.push_back({Pick(1, 12), Pick(1, 31), static_cast<DatedDayKind>(Pick(1, 3))});
            calendar.years.push_back(year);
        }
        return calendar;
    }

    // A day near either end of the range or in the years the production calendar covers, at
    // midnight or at a time of day; now and then one just outside the range or not valid.
    DateValue Date() {
        // Three draws in twenty give a date that is out of range or not valid; the other seventeen
        // go on to the bands below.
        switch (Pick(0, 19)) {
            case 0: return DateValue::FromStoredCount(DateValue::kMaxDay + Pick(1, 3));
            case 1: return DateValue::FromStoredCount(DateValue::kMinDay - Pick(1, 3));
            case 2: return DateValue::FromParts(2023, 2, 29, 0, 0, 0);  // not valid
            default: break;
        }
        const int band = Pick(0, 3);
        const double day = band == 0   ? DateValue::kMinDay + Pick(0, 800)
                           : band == 1 ? DateValue::kMaxDay - Pick(0, 800)
                                       : 41275.0 + Pick(0, 6500);  // 2013-2030
        // Four of the seven entries are midnight. The last is 23:59:59.6, which rounding to whole
        // seconds would carry into the next day.
        static constexpr double kTimes[] = {0.0, 0.0, 0.0, 0.0, 0.5, 0.25, 86399.6 / 86400};
        const double linear = day + kTimes[Pick(0, 6)];
        return DateValue::FromStoredCount(DateValue::FromLinear(linear));
    }

    // Seven draws in ten are ordinary durations of 1 to 60. The rest are zero or negative, very
    // long, or at the limits of 32 bits, where adding or subtracting even one day can overflow.
    std::int32_t Days() {
        switch (Pick(0, 9)) {
            case 0: return Pick(-10, 0);
            case 1: return Pick(2790, 6000);
            case 2: return Pick(0, 1) ? INT32_MAX : INT32_MIN;
            default: return Pick(1, 60);
        }
    }

    std::u16string DaysText() {
        static const std::u16string kOdd[] = {u"", u"abc", u" 7", u"-3", u"14a", u"99999999999", u"+0"};
        // One text in five is an odd one: empty, not a number, with a leading space, negative,
        // followed by a letter, too large for 32 bits, or a signed zero. The upper bound of Pick
        // must stay the last index of kOdd.
        if (Pick(0, 4) == 0) return kOdd[Pick(0, 6)];
        const std::string digits = std::to_string(Days());
        // Copying char by char is enough, since to_string gives only ASCII digits and a minus
        // sign.
        return std::u16string(digits.begin(), digits.end());
    }

private:
    std::mt19937 m_rng;
};

// The reference's notes text taken apart: the summary line, then the notes as kinds.
struct ReadNotes {
    std::u16string summary;
    std::vector<LeaveNoteKind> kinds;
    // Lines that match no known wording are kept here so that the comparison fails on them instead
    // of passing over them.
    std::vector<std::u16string> unknown;
};

// Kinds are collected in the order of the lines, repeats included. Three wordings map to
// backOnWorkingWeekendDay, so the kinds alone cannot tell which of them was used; SameAsReference
// compares the full text for that.
ReadNotes Read(const std::u16string& text) {
    static const std::pair<std::u16string_view, LeaveNoteKind> kLines[] = {
        {u"Попытка установить выходной или праздничный день в качестве последнего рабочего дня. Исправлено.",
         LeaveNoteKind::lastWorkDayIsDayOff},
        {u"Попытка установить выходной или праздничный день в качестве первого рабочего дня. Исправлено.",
         LeaveNoteKind::firstWorkDayIsDayOff},
        {u"Начало отпуска установлено на выходной или праздничный день.", LeaveNoteKind::startIsDayOff},
        {u"Конец отпуска установлен на выходной или праздничный день.", LeaveNoteKind::endIsDayOff},
        {u"В период отпуска попадает праздничный день, выпадающий на выходной день.",
         LeaveNoteKind::holidayOnWeekendDay},
        {u"В период отпуска попадает праздничный день.", LeaveNoteKind::holidayWithin},
        {u"Первый рабочий день после отпуска — рабочая суббота.", LeaveNoteKind::backOnWorkingWeekendDay},
        {u"Первый рабочий день после отпуска — рабочее воскресенье.", LeaveNoteKind::backOnWorkingWeekendDay},
        {u"Первый рабочий день после отпуска — рабочий день, перенесённый с выходного.",
         LeaveNoteKind::backOnWorkingWeekendDay},
    };
    ReadNotes read;
    std::size_t at = 0;
    // Only the first line is taken as the summary. With "A\r\nB\r\n" the first break is at 1 and
    // the next line starts at 3; the second break is at 4 and moves the position to 6, the size of
    // the text, so the closing break does not produce an empty line. A last line without a break
    // is read to the end.
    for (bool first = true; at < text.size(); first = false) {
        const std::size_t end = text.find(u"\r\n", at);
        const std::u16string line = text.substr(at, end == std::u16string::npos ? end : end - at);
        at = end == std::u16string::npos ? text.size() : end + 2;
        if (first) {
            // The break is put back because the result is compared with LeaveSummaryText as a
            // whole.
            read.summary = line + u"\r\n";
            continue;
        }
        bool known = false;
        for (const auto& [words, kind] : kLines) {
            // The whole line must match: the two notes about a holiday within the leave begin with
            // the same words, and a prefix test would confuse them.
            if (line == words) {
                read.kinds.push_back(kind);
                known = true;
            }
        }
        // Only the beginning is tested here, as the rest of the line varies.
        if (!known && line.rfind(u"Производственный календарь на ", 0) == 0) {
            read.kinds.push_back(LeaveNoteKind::yearsNotCovered);
            known = true;
        }
        if (!known) read.unknown.push_back(line);
    }
    return read;
}

// The same date, bit for bit: DateValue's own == holds no date that is not valid equal to
// anything, and such dates come up here.
bool Same(const DateValue& a, const DateValue& b) {
    return a.Status() == b.Status() &&
           std::bit_cast<std::uint64_t>(a.StoredCount()) == std::bit_cast<std::uint64_t>(b.StoredCount());
}

// The day each kind of note speaks of, in the result's values.
const DateValue* DayOfNote(const LeaveValues& v, LeaveNoteKind kind) {
    // A null pointer means that SameAsReference does not check the note's date. The others point
    // into v and are good only as long as v is.
    switch (kind) {
        case LeaveNoteKind::startIsDayOff: return &v.dateFrom;
        case LeaveNoteKind::endIsDayOff: return &v.dateTo;
        case LeaveNoteKind::backOnWorkingWeekendDay: return &v.firstWorkDay;
        default: return nullptr;
    }
}

::testing::AssertionResult SameAsReference(const ReferenceLeaveCalculator& reference,
                                           const LeaveResult& result) {
    const LeaveValues& v = result.values;
    if (!(Same(v.dateFrom, reference.m_dateFrom) && Same(v.dateTo, reference.m_dateTo) &&
          v.days == reference.m_nDays && Same(v.lastWorkDay, reference.m_lastWorkDay) &&
          Same(v.firstWorkDay, reference.m_firstWorkDay))) {
        return ::testing::AssertionFailure()
               << "values differ: " << Utf8(LeaveSummaryText(v)) << " against " << Utf8(reference.m_strNotes);
    }
    // The checks go from the coarse to the fine, so a failure names the first thing that differs:
    // values, unknown wording, summary, kinds, then the text.
    const ReadNotes read = Read(reference.m_strNotes);
    if (!read.unknown.empty()) return ::testing::AssertionFailure() << "unknown note " << Utf8(read.unknown[0]);
    if (read.summary != LeaveSummaryText(v)) return ::testing::AssertionFailure() << "summary differs";
    std::vector<LeaveNoteKind> kinds;
    for (const LeaveNote& note : result.notes) {
        kinds.push_back(note.kind);
        const DateValue* day = DayOfNote(v, note.kind);
        if (day && !Same(note.date, *day))
            return ::testing::AssertionFailure() << "note " << int(note.kind) << " names another day";
    }
    // Vectors compare element by element, so the order of the notes and any repeats must agree as
    // well.
    if (kinds != read.kinds) {
        return ::testing::AssertionFailure() << "kinds differ: " << kinds.size() << " notes against "
                                             << read.kinds.size() << ": " << Utf8(reference.m_strNotes);
    }
    // This catches what the kinds leave out, such as which weekend wording was chosen or what
    // follows the opening words of the uncovered years note.
    if (LeaveNotesText(result) != reference.m_strNotes) {
        return ::testing::AssertionFailure() << "text differs:\n"
                                             << Utf8(LeaveNotesText(result)) << "against\n"
                                             << Utf8(reference.m_strNotes);
    }
    return ::testing::AssertionSuccess();
}

template <class Fields>
void SetFields(Fields& fields, RandomInputs& random) {
    fields.m_bFixDays = random.Pick(0, 1);
    fields.m_bIncludeDaysOff = static_cast<std::uint32_t>(random.Pick(0, 1));
    fields.m_dateFrom = random.Date();
    // Half of the leaves end within 40 days of their start, on either side, so the end may come
    // before the beginning. The other half have an unrelated end date. The two working days below
    // are drawn the same way.
    fields.m_dateTo = random.Pick(0, 1) ? fields.m_dateFrom : random.Date();
    fields.m_dateTo.AddDays(random.Pick(-40, 40));
    fields.m_lastWorkDay = random.Date();
    fields.m_firstWorkDay = random.Pick(0, 1) ? fields.m_lastWorkDay : random.Date();
    fields.m_firstWorkDay.AddDays(random.Pick(-40, 40));
    fields.m_nDays = random.Days();
}

TEST(RecalculationAsAValue, AgreesWithTheWindowFieldRecalculation) {
    RandomInputs random(20250611);
    int compared = 0;
    // Both vectors are indexed by number: one slot for each LeaveNoteKind value, and five edits
    // plus a sixth slot for numbers outside 0 to 4. A new kind of note needs a larger kindsSeen.
    std::vector<int> kindsSeen(8), editsSeen(6);
    for (int round = 0; round < 800; ++round) {
        const ReferenceCalendar calendar = random.Calendar();
        ReferenceLeaveCalculator reference;
        calendar.ApplyTo(reference.m_calendar);
        for (int leave = 0; leave < 10; ++leave) {
            SetFields(reference, random);
            // One time in ten the number comes from -2 to 9, so numbers that stand for no edit are
            // tried too and both sides must treat them alike.
            const int which = random.Pick(0, 9) == 0 ? random.Pick(-2, 9) : random.Pick(0, 4);
            // The input has to be built before reference.Recalculate runs, because that call
            // overwrites the very fields read here.
            const LeaveInput input{reference.m_calendar,
                                   {reference.m_dateFrom, reference.m_dateTo, reference.m_nDays,
                                    reference.m_lastWorkDay, reference.m_firstWorkDay},
                                   reference.m_bFixDays != 0,
                                   reference.m_bIncludeDaysOff != 0};
            const LeaveResult result = RecalculateLeave(input, EditedValueOf(which));
            reference.Recalculate(which);
            ASSERT_TRUE(SameAsReference(reference, result))
                << "round " << round << ", leave " << leave << ", edited " << which << ", pin "
                << input.keepDays << ", include " << input.includeDaysOff << ", production "
                << calendar.production;
            ++compared;
            ++editsSeen[static_cast<std::size_t>(which >= 0 && which <= 4 ? which : 5)];
            for (const LeaveNote& note : result.notes) ++kindsSeen[static_cast<std::size_t>(note.kind)];
        }
    }
    EXPECT_EQ(compared, 8000);
    // Every edit and every kind of note came up, so none went untried.
    for (std::size_t i = 0; i < editsSeen.size(); ++i) EXPECT_GT(editsSeen[i], 50) << "edit " << i;
    // The bounds are loose because the exact counts depend on the standard library's distribution.
    for (std::size_t i = 0; i < kindsSeen.size(); ++i) EXPECT_GT(kindsSeen[i], 5) << "note kind " << i;
}

// The window's adapter and the reference, fed the same change events from the same start.
TEST(RecalculationAsAValue, TheWindowsAdapterFollowsTheSameEvents) {
    RandomInputs random(20250612);
    for (int round = 0; round < 500; ++round) {
        const ReferenceCalendar calendar = random.Calendar();
        ReferenceLeaveCalculator reference;
        LeaveCalculator window;
        calendar.ApplyTo(reference.m_calendar);
        calendar.ApplyTo(window.m_calendar);
        // Only the reference is filled at random and the window gets copies: a second SetFields
        // would draw different values. Nothing is recalculated yet, so the first event meets
        // values that need not fit together.
        SetFields(reference, random);
        window.m_bFixDays = reference.m_bFixDays;
        window.m_bIncludeDaysOff = reference.m_bIncludeDaysOff;
        window.m_dateFrom = reference.m_dateFrom;
        window.m_dateTo = reference.m_dateTo;
        window.m_lastWorkDay = reference.m_lastWorkDay;
        window.m_firstWorkDay = reference.m_firstWorkDay;
        window.m_nDays = reference.m_nDays;
        for (int step = 0; step < 12; ++step) {
            const int which = random.Pick(0, 5);
            SYSTEMTIME st{};
            // Half of the events move to within three days of the current start of the leave,
            // where small shifts meet weekends and holidays; the others may jump anywhere.
            DateValue near = random.Pick(0, 1) ? reference.m_dateFrom : random.Date();
            near.AddDays(random.Pick(-3, 3));
            near.ToSystemTime(st);
            if (random.Pick(0, 3) == 0) st.wHour = static_cast<std::uint16_t>(random.Pick(0, 23));
            const std::u16string text = random.DaysText();
            switch (which) {
                case 0: reference.OnDateFromChange(st), window.OnDateFromChange(st); break;
                case 1: reference.OnDateToChange(st), window.OnDateToChange(st); break;
                case 2: reference.OnLastWorkDayChange(st), window.OnLastWorkDayChange(st); break;
                case 3: reference.OnFirstWorkDayChange(st), window.OnFirstWorkDayChange(st); break;
                case 4: reference.OnDaysChange(text), window.OnDaysChange(text); break;
                default: {
                    // This recalculates without a change event, also with numbers that name no
                    // edit.
                    const int number = random.Pick(-1, 7);
                    reference.Recalculate(number), window.Recalculate(number);
                }
            }
            if (random.Pick(0, 5) == 0) {
                // The pin flips after the event and nothing is recalculated, so the next event is
                // the first to see it. The new value is worked out once and given to both, which
                // keeps them equal.
                reference.m_bFixDays = window.m_bFixDays = 1 - reference.m_bFixDays;
            }
            const auto where = testing::Message() << "round " << round << ", step " << step << ", event " << which;
            ASSERT_TRUE(Same(window.m_dateFrom, reference.m_dateFrom)) << where;
            ASSERT_TRUE(Same(window.m_dateTo, reference.m_dateTo)) << where;
            ASSERT_EQ(window.m_nDays, reference.m_nDays) << where;
            ASSERT_TRUE(Same(window.m_lastWorkDay, reference.m_lastWorkDay)) << where;
            ASSERT_TRUE(Same(window.m_firstWorkDay, reference.m_firstWorkDay)) << where;
            // The last edited value is compared as well, since it is state kept from one event to
            // the next.
            ASSERT_EQ(window.m_nLastEdited, reference.m_nLastEdited) << where;
            ASSERT_EQ(Utf8(window.m_strNotes), Utf8(reference.m_strNotes)) << where;
        }
    }
}

}  // namespace
