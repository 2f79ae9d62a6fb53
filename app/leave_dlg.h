// The main window: the five linked values of one leave, the pin that keeps the duration,
// and the notes on the result. The recalculation itself is LeaveCalculator's; this is the
// window around it, built from dialog template 102.
#pragma once

#include <QIcon>
#include <QPointer>
#include <utility>
#include <vector>

#include "app/leave_calculator.h"
#include "platform/dialog.h"

class QAbstractButton;
class QLineEdit;
class CLeaveCalendarWnd;
struct ShownLeave;

namespace platform {
class DateTimePicker;
class MultiLineEdit;
}  // namespace platform

class CLeaveDlg : public platform::Dialog, public LeaveCalculator {
    Q_OBJECT

public:
    // The four dates at the current date and time, the duration 28, the pin pressed.
    CLeaveDlg();
    ~CLeaveDlg() override;

    // Both directions visit the controls in the same order: last day, first day, duration,
    // last working day, first working day, pin, notes. A read that meets a duration text
    // without a number stops there and returns false.
    bool ExchangeData(ExchangeDirection direction) override;

    // A command of the window's system menu; 16 to 31 open the About box.
    void OnSysCommand(unsigned id);

    static constexpr unsigned kAboutCommand = 0x0010;

protected:
    bool OnOpen() override;
    void ShowWarning(std::u16string_view text) override;
    // Help on a control: F1, or a click in what's-this mode, shows its topic's pop-up.
    // Every request counts as answered.
    bool OnHelpInfo(const platform::HelpInfo& info) override;
    // A right click on a control with a help topic offers "Что это?", which shows the
    // topic's pop-up.
    void OnContextMenu(QWidget* window, QPoint point) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAbout();
    void OnSettings();
    // "Календарь..." opens the calendar view of the leave beside the window.
    void OnCalendar();
    // Ctrl+C outside an edit box: the leave as plain text.
    void OnCopy();
    // A day chosen in the calendar view goes to picker 1000 or 1001, whose change event
    // then recalculates as if the user had picked it there.
    void SetPickerDate(int id, QDate day);
    // The settings' holidays, days off or not, for the calendar view; read beside
    // LoadSettings, which takes only those that are days off.
    void ReadListedHolidays();
    // What the calendar view and the copy show of the leave.
    ShownLeave Shown() const;

    QIcon m_hIcon;  // icon 128
    platform::DateTimePicker* m_pickFrom = nullptr;
    QLineEdit* m_editDays = nullptr;
    QAbstractButton* m_btnFixDays = nullptr;
    platform::MultiLineEdit* m_editNotes = nullptr;
    QPointer<CLeaveCalendarWnd> m_calendarWnd;  // made on first use, owned by the window
    std::vector<std::pair<int, int>> m_listedHolidays;  // month, day
};
