// The recalculation as the main window's fields did it before it became a function of values,
// kept as it was (the settings loading and the register hand-back left out) so that the
// value function can be held against it: the same change events, the same fields, the notes
// text gathered as it goes. Not for use in the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "leave/date_value.h"
#include "leave/work_calendar.h"
#include "platform/exchange_direction.h"
#include "platform/system_time.h"

class ReferenceLeaveCalculator {
public:
    // The numbers of the five values: the argument of Recalculate and m_nLastEdited.
    enum Value : std::int32_t {
        kDateFrom = 0,
        kDateTo = 1,
        kLastWorkDay = 2,
        kFirstWorkDay = 3,
        kDays = 4,
    };

    static constexpr std::int32_t kMinDays = 1;
    static constexpr std::int32_t kMaxDays = 2800;

    ReferenceLeaveCalculator();
    virtual ~ReferenceLeaveCalculator() = default;
    ReferenceLeaveCalculator(const ReferenceLeaveCalculator&) = delete;
    ReferenceLeaveCalculator& operator=(const ReferenceLeaveCalculator&) = delete;

    // Change events of the four date pickers and the duration box. Each is ignored while the
    // recalculation writes its results back, and when it changes nothing.
    void OnDateFromChange(const SYSTEMTIME& st);
    void OnDateToChange(const SYSTEMTIME& st);
    void OnLastWorkDayChange(const SYSTEMTIME& st);
    void OnFirstWorkDayChange(const SYSTEMTIME& st);
    void OnDaysChange(std::u16string_view text);

    // Recalculates everything from the value `which` (see Value); any other number only
    // refreshes the notes.
    void Recalculate(std::int32_t which);

    // Fields shown in and read from the window's controls.
    bool m_bUpdating = false;
    DateValue m_dateTo;
    DateValue m_dateFrom;
    std::int32_t m_nDays = 28;
    DateValue m_lastWorkDay;
    DateValue m_firstWorkDay;
    WorkCalendar m_calendar;  // m_weekendDays and m_holidays
    std::int32_t m_nLastEdited = kDays;
    std::uint32_t m_bIncludeDaysOff = 0;
    std::int32_t m_bFixDays = 1;
    std::u16string m_strNotes;

protected:
    // Show: fields into controls; read: controls into fields. False only when a read meets
    // a value it cannot convert.
    virtual bool ExchangeData(ExchangeDirection direction);

    // Shows a warning to the user (a message box in the window); silent without one.
    virtual void ShowWarning(std::u16string_view /*text*/) {}

private:
    void OnDateChange(Value which, const DateValue& field, const SYSTEMTIME& st);

    void RecalcFromDates(std::int32_t which);
    void RecalcFromWorkDays(std::int32_t which);
    enum class Direction { forward, backward };
    void RecalcByDuration(Direction direction);
    void KeepDatesInOrder(std::int32_t which);
    void FixWorkDays(std::int32_t which);
    void AddStartEndNotes();
    void AddHolidayNotes();
    // With the production calendar on: a first working day on a weekend weekday that it
    // makes a working one, and the years it does not cover.
    void AddProductionCalendarNotes();

    bool IsCounted(const DateValue& day) const;
    bool WeekendsOffInLeave() const { return m_bIncludeDaysOff == 0; }

    // What the last change event carried, for the read without a window.
    struct Notified {
        Value which;
        DateValue date;
        std::int32_t days = 0;
    };
    std::optional<Notified> m_notified;

    // Warnings gathered during one recalculation, in the order they arise.
    std::u16string m_warnings;
};
