// The date picker: a month calendar opened on today; a click on a day ends the dialog with
// OK and hands that day back at midnight. "Отмена" and Esc cancel. Built from dialog
// template 130, which has no caption: screen readers call it "Выбор даты".
#pragma once

#include "leave/date_value.h"
#include "platform/dialog.h"

class CCalendarDlg : public platform::Dialog {
    Q_OBJECT

public:
    // Runs over the active window; m_date starts at the current local date and time.
    CCalendarDlg();
    ~CCalendarDlg() override;

    // Show: selects m_date in the calendar, when the calendar can show it. Read: the
    // selected day at midnight; without a selection m_date stays. Never fails.
    bool ExchangeData(ExchangeDirection direction) override;

    // The day shown selected on opening; after OK, the day picked.
    DateValue m_date;

private:
    void OnSelect();
};
