// The main window's fields and change events over the recalculation: the window-free part of
// the main window. Change one value (a change event) and the other four, the duration and the
// notes text follow from it and from the working-day calendar: the fields go into
// RecalculateLeave, its result comes back into them, and the notes text is written from it.
//
// The window derives from this class and overrides ExchangeData to move the fields to and
// from its controls. Without a window the read takes the value that the last change event
// carried, so the calculation can be driven exactly as the window drives it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "leave/date_value.h"
#include "leave/leave_calculation.h"
#include "leave/work_calendar.h"
#include "platform/exchange_direction.h"
#include "platform/system_time.h"

class LeaveCalculator {
public:
    // The numbers of the five values: the argument of Recalculate and m_nLastEdited.
    enum Value : std::int32_t {
        kDateFrom = 0,
        kDateTo = 1,
        kLastWorkDay = 2,
        kFirstWorkDay = 3,
        kDays = 4,
    };

    static constexpr std::int32_t kMinDays = kMinLeaveDays;
    static constexpr std::int32_t kMaxDays = kMaxLeaveDays;

    LeaveCalculator();
    virtual ~LeaveCalculator() = default;
    LeaveCalculator(const LeaveCalculator&) = delete;
    LeaveCalculator& operator=(const LeaveCalculator&) = delete;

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

    // Replaces m_bIncludeDaysOff and the calendar from the settings file in the current
    // folder; the overload reads the one in `folder` (the command-line tools).
    void LoadSettings();
    void LoadSettings(const std::filesystem::path& folder);

    // Fields shown in and read from the window's controls.
    bool m_bUpdating = false;
    DateValue m_dateTo;
    DateValue m_dateFrom;
    std::int32_t m_nDays = kInitialLeaveDays;
    DateValue m_lastWorkDay;
    DateValue m_firstWorkDay;
    WorkCalendar m_calendar;  // m_weekendDays and m_holidays
    std::int32_t m_nLastEdited = kDays;
    std::uint32_t m_bIncludeDaysOff = 0;
    std::int32_t m_bFixDays = 1;
    std::u16string m_strNotes;

    // The last recalculation's result as values and typed notes, for the views of the leave.
    const LeaveResult& LastResult() const { return m_result; }

protected:
    // Show: fields into controls; read: controls into fields. False only when a read meets
    // a value it cannot convert.
    virtual bool ExchangeData(ExchangeDirection direction);

    // Shows a warning to the user (a message box in the window); silent without one.
    virtual void ShowWarning(std::u16string_view /*text*/) {}

private:
    void OnDateChange(Value which, const DateValue& field, const SYSTEMTIME& st);

    // What the last change event carried, for the read without a window.
    struct Notified {
        Value which;
        DateValue date;
        std::int32_t days = 0;
    };
    std::optional<Notified> m_notified;

    LeaveResult m_result;
};
