/*
 * A change event is boiled down to one edited value, which is parked in m_notified. ExchangeData
 * moves it into its field, and Recalculate then derives the other values from the fields and shows
 * them. The parked value lasts for one recalculation, and m_bUpdating is up just while the results
 * are shown, so that a notification raised by that write does not start another round.
 */
#include "app/leave_calculator.h"

#include "leave/duration_text.h"
#include "texts/leave_notes_text.h"

LeaveCalculator::LeaveCalculator()
    : m_dateTo(DateValue::Now()),
      m_dateFrom(DateValue::Now()),
      m_lastWorkDay(DateValue::Now()),
      m_firstWorkDay(DateValue::Now()) {}

void LeaveCalculator::OnDateFromChange(const SYSTEMTIME& st) {
    OnDateChange(kDateFrom, m_dateFrom, st);
}
void LeaveCalculator::OnDateToChange(const SYSTEMTIME& st) {
    OnDateChange(kDateTo, m_dateTo, st);
}
void LeaveCalculator::OnLastWorkDayChange(const SYSTEMTIME& st) {
    OnDateChange(kLastWorkDay, m_lastWorkDay, st);
}
void LeaveCalculator::OnFirstWorkDayChange(const SYSTEMTIME& st) {
    OnDateChange(kFirstWorkDay, m_firstWorkDay, st);
}

void LeaveCalculator::OnDateChange(Value which, const DateValue& field, const SYSTEMTIME& st) {
    if (m_bUpdating) return;
    const DateValue date = DateValue::FromSystemTime(st);
    if (date == field) return;
    m_notified = Notified{which, date};
    Recalculate(which);
}

void LeaveCalculator::OnDaysChange(std::u16string_view text) {
    // An emptied box waits for the user's next keystroke; every other text recalculates,
    // even when it names the same number.
    if (m_bUpdating || text.empty()) return;
    // Text that does not parse parks nothing, so the recalculation runs from the m_nDays already
    // held.
    if (const auto days = ParseDurationText(text)) m_notified = Notified{kDays, {}, *days};
    Recalculate(kDays);
}

bool LeaveCalculator::ExchangeData(ExchangeDirection direction) {
    // With nothing parked, as when Recalculate is called directly, the read leaves the fields as
    // they are.
    if (direction == ExchangeDirection::read && m_notified) {
        switch (m_notified->which) {
            case kDateFrom: m_dateFrom = m_notified->date; break;
            case kDateTo: m_dateTo = m_notified->date; break;
            case kLastWorkDay: m_lastWorkDay = m_notified->date; break;
            case kFirstWorkDay: m_firstWorkDay = m_notified->date; break;
            case kDays: m_nDays = m_notified->days; break;
        }
    }
    return true;
}

void LeaveCalculator::Recalculate(std::int32_t which) {
    // A value the read cannot convert has been reported to the user by then; the
    // recalculation goes on with what the fields hold.
    ExchangeData(ExchangeDirection::read);
    // Dropped after the read: otherwise a later direct call would apply this event's value again,
    // over a field that has since been recalculated.
    m_notified.reset();
    m_nLastEdited = which;

    const LeaveInput input{m_calendar,
                           {m_dateFrom, m_dateTo, m_nDays, m_lastWorkDay, m_firstWorkDay},
                           m_bFixDays != 0,
                           m_bIncludeDaysOff != 0};
    // The edited value is named so that RecalculateLeave knows which of the five to start from;
    // its own field is written back below like the others.
    RecalculateLeave(input, EditedValueOf(which), m_result);
    m_dateFrom = m_result.values.dateFrom;
    m_dateTo = m_result.values.dateTo;
    m_nDays = m_result.values.days;
    m_lastWorkDay = m_result.values.lastWorkDay;
    m_firstWorkDay = m_result.values.firstWorkDay;
    WriteLeaveNotesText(m_result, m_strNotes);

    m_bUpdating = true;
    ExchangeData(ExchangeDirection::show);
    m_bUpdating = false;
}
