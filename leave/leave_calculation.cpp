#include "leave/leave_calculation.h"

#include <algorithm>
#include <cassert>

namespace {

// One recalculation over the result's values, which start as the input's.
class Recalculation {
public:
    Recalculation(const LeaveInput& input, LeaveResult& result)
        : m_calendar(input.calendar),
          m_keepDays(input.keepDays),
          m_includeDaysOff(input.includeDaysOff),
          m_leave(result.values),
          m_notes(result.notes),
          m_uncoveredYears(result.uncoveredYears) {}

    void Run(EditedValue edited) {
        m_leave.dateFrom.ToMidnight();
        m_leave.dateTo.ToMidnight();
        m_leave.lastWorkDay.ToMidnight();
        m_leave.firstWorkDay.ToMidnight();

        switch (edited) {
            case EditedValue::dateFrom:
            case EditedValue::dateTo: FromDates(edited); break;
            case EditedValue::lastWorkDay:
            case EditedValue::firstWorkDay: FromWorkDays(edited); break;
            case EditedValue::days: ByDuration(Direction::forward); break;
            case EditedValue::none: break;
        }
        AddHolidayNote();
        AddProductionCalendarNotes();
    }

private:
    enum class Direction { forward, backward };

    // The bWeekends of the calendar's queries about the leave's own days: weekend weekdays are
    // days off there unless days off count towards the duration.
    bool WeekendsOffInLeave() const { return !m_includeDaysOff; }
    bool IsCounted(const DateValue& day) const { return !m_calendar.IsDayOff(day, WeekendsOffInLeave()); }
    void Note(LeaveNoteKind kind, const DateValue& date = DateValue::Null()) { m_notes.Add({kind, date}); }

    void FromDates(EditedValue edited) {
        if (m_keepDays) {
            ByDuration(edited == EditedValue::dateFrom ? Direction::forward : Direction::backward);
            return;
        }
        KeepDatesInOrder(edited);
        // The counting path is not held to the duration limits: ten years give more than
        // 2800 days, a leave of days off only gives 0.
        m_leave.days = m_calendar.CountWorkingDays(m_leave.dateFrom, m_leave.dateTo, WeekendsOffInLeave());
        m_leave.lastWorkDay = m_calendar.PrevWorkingDay(m_leave.dateFrom, true);
        m_leave.firstWorkDay = m_calendar.NextWorkingDay(m_leave.dateTo, true);
        AddStartEndNotes();
    }

    void FromWorkDays(EditedValue edited) {
        FixWorkDays(edited);
        m_leave.dateFrom = m_calendar.NextWorkingDay(m_leave.lastWorkDay, true);
        m_leave.dateTo = m_calendar.PrevWorkingDay(m_leave.firstWorkDay, true);
        FromDates(edited == EditedValue::lastWorkDay ? EditedValue::dateFrom : EditedValue::dateTo);
    }

    void ByDuration(Direction direction) {
        m_leave.days = std::clamp(m_leave.days, kMinLeaveDays, kMaxLeaveDays);
        // The edited end is the first counted day when it is counted; one that is not counted
        // lies outside the counted days.
        if (direction == Direction::forward) {
            m_leave.dateTo = m_calendar.StepWorkingDays(
                m_leave.dateFrom, m_leave.days - (IsCounted(m_leave.dateFrom) ? 1 : 0), WeekendsOffInLeave());
        } else {
            m_leave.dateFrom = m_calendar.StepWorkingDays(
                m_leave.dateTo, -(m_leave.days - (IsCounted(m_leave.dateTo) ? 1 : 0)), WeekendsOffInLeave());
        }
        AddStartEndNotes();
        m_leave.lastWorkDay = m_calendar.PrevWorkingDay(m_leave.dateFrom, true);
        m_leave.firstWorkDay = m_calendar.NextWorkingDay(m_leave.dateTo, true);
    }

    void KeepDatesInOrder(EditedValue edited) {
        // The value that was not edited is pulled onto the edited one: a one-day leave.
        if (edited == EditedValue::dateFrom && m_leave.dateFrom > m_leave.dateTo) {
            m_leave.dateTo = m_leave.dateFrom;
        } else if (m_leave.dateTo < m_leave.dateFrom) {
            m_leave.dateFrom = m_leave.dateTo;
        }
    }

    void FixWorkDays(EditedValue edited) {
        // The day off itself stays; the recalculation that follows replaces it by a true
        // working day, which the note announces as corrected.
        if (edited == EditedValue::lastWorkDay) {
            if (m_leave.firstWorkDay < m_leave.lastWorkDay) m_leave.firstWorkDay = m_leave.lastWorkDay;
            if (m_calendar.IsDayOff(m_leave.lastWorkDay, true))
                Note(LeaveNoteKind::lastWorkDayIsDayOff, m_leave.lastWorkDay);
        } else {
            if (m_leave.firstWorkDay < m_leave.lastWorkDay) m_leave.lastWorkDay = m_leave.firstWorkDay;
            if (m_calendar.IsDayOff(m_leave.firstWorkDay, true))
                Note(LeaveNoteKind::firstWorkDayIsDayOff, m_leave.firstWorkDay);
        }
    }

    void AddStartEndNotes() {
        if (m_calendar.IsDayOff(m_leave.dateFrom, true)) Note(LeaveNoteKind::startIsDayOff, m_leave.dateFrom);
        if (m_calendar.IsDayOff(m_leave.dateTo, true)) Note(LeaveNoteKind::endIsDayOff, m_leave.dateTo);
    }

    void AddHolidayNote() {
        // A holiday on a weekend weekday anywhere in the leave outranks all others.
        switch (m_calendar.HolidaysWithin(m_leave.dateFrom, m_leave.dateTo)) {
            case WorkCalendar::HolidaysFound::onWeekendDay: Note(LeaveNoteKind::holidayOnWeekendDay); break;
            case WorkCalendar::HolidaysFound::onWorkingWeekday: Note(LeaveNoteKind::holidayWithin); break;
            case WorkCalendar::HolidaysFound::none: break;
        }
    }

    // With the production calendar on: a first working day on a weekend weekday that it
    // makes a working one, and the years it does not cover.
    void AddProductionCalendarNotes() {
        if (!m_calendar.UsesProductionCalendar()) return;

        const DateValue& backOn = m_leave.firstWorkDay;
        if (const auto kind = m_calendar.DatedKind(backOn);
            kind && *kind != DatedDayKind::dayOff && m_calendar.IsWeekendDay(backOn.DayOfWeek()))
            Note(LeaveNoteKind::backOnWorkingWeekendDay, backOn);

        // The years of the leave and of its two working days that no calendar covers. A date
        // beyond the range (every weekday off) has no year; the leave's own end stands for it.
        std::int64_t day = 0;
        const DateValue& first = m_leave.lastWorkDay.DayNumber(day) ? m_leave.lastWorkDay : m_leave.dateFrom;
        const DateValue& last = m_leave.firstWorkDay.DayNumber(day) ? m_leave.firstWorkDay : m_leave.dateTo;
        if (m_calendar.CoversAllOf(first, last)) return;
        const int firstYear = first.Year(), lastYear = last.Year();
        if (firstYear <= 0 || lastYear < firstYear) return;
        for (int year = firstYear; year <= lastYear; ++year) {
            if (!m_calendar.CoversYear(year)) AppendYear(m_uncoveredYears, year);
        }
        if (!m_uncoveredYears.empty()) Note(LeaveNoteKind::yearsNotCovered);
    }

    const WorkCalendar& m_calendar;
    const bool m_keepDays;
    const bool m_includeDaysOff;
    LeaveValues& m_leave;
    LeaveNotes& m_notes;
    std::vector<YearRun>& m_uncoveredYears;
};

}  // namespace

void LeaveNotes::Add(const LeaveNote& note) {
    assert(m_size < kCapacity && !Has(note.kind));
    m_notes[m_size++] = note;
}

bool LeaveNotes::Has(LeaveNoteKind kind) const {
    return std::any_of(begin(), end(), [kind](const LeaveNote& note) { return note.kind == kind; });
}

bool operator==(const LeaveNotes& a, const LeaveNotes& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void RecalculateLeave(const LeaveInput& input, EditedValue edited, LeaveResult& result) {
    result.values = input.values;
    result.notes.Clear();
    result.uncoveredYears.clear();
    Recalculation(input, result).Run(edited);
}

LeaveResult RecalculateLeave(const LeaveInput& input, EditedValue edited) {
    LeaveResult result;
    RecalculateLeave(input, edited, result);
    return result;
}

LeaveResult LeaveFromFirstDay(const WorkCalendar& calendar, bool includeDaysOff,
                              const DateValue& firstDay, std::int32_t days) {
    // Only the first day and the duration shape a leave by duration; the other three follow.
    const LeaveInput input{calendar, {firstDay, firstDay, days, firstDay, firstDay}, true, includeDaysOff};
    return RecalculateLeave(input, EditedValue::days);
}

EditedValue EditedValueOf(std::int32_t number) {
    return number >= 0 && number <= 4 ? static_cast<EditedValue>(number) : EditedValue::none;
}
