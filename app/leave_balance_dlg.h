// "Остаток отпуска": how many days of annual leave one person has. Opened from the calendar
// view; the person enters the hire date, the annual days, the periods that do not count
// towards the leave service and the leaves taken (the calendar view's leave can be added in
// one step), and sees the working years in a table, the balance on a chosen date and what
// leaving on a chosen last working day pays out, with the rule that gives it.
//
// What the person enters is kept in leave-balance.txt beside calc.cfg, saved all or nothing
// when the dialog closes; a save that fails is said and the entries stay in the dialog.
// Esc or "Закрыть" closes it; F1 opens its page of the application's help.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <filesystem>

#include "leave/leave_balance.h"
#include "leave/work_calendar.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace platform {
class DateTimePicker;
}

// The settings a leave is counted with, the calendar view's leave, and the folder the
// entries are kept in.
struct LeaveBalanceRequest {
    WorkCalendar calendar;
    bool includeDaysOff = false;
    QDate leaveFirstDay;  // the calendar view's leave, for "Добавить текущий отпуск"
    int leaveDays = 0;
    std::filesystem::path folder;  // where calc.cfg is
};

class LeaveBalanceDialog : public QDialog {
    Q_OBJECT

public:
    LeaveBalanceDialog(const LeaveBalanceRequest& request, QWidget* parent);

    // The history as entered.
    LeaveHistory History() const;
    QTreeWidget* Years() const { return m_years; }
    QTreeWidget* Periods() const { return m_periods; }
    QTreeWidget* Leaves() const { return m_leaves; }
    QString BalanceText() const;
    QString PayoutText() const;

    static constexpr char16_t kHelpTopic[] = u"leave_balance.htm";

    void done(int result) override;

private:
    void AddPeriod();
    void AddLeave();
    void AddCurrentLeave();
    void RemoveCurrent(QTreeWidget* list);
    // The working years, the balance and the payout again from the entries.
    void Recalculate();
    void ShowHistory(const LeaveHistory& history);
    bool Save();
    void OpenHelp();

    WorkCalendar m_calendar;
    bool m_includeDaysOff = false;
    QDate m_leaveFirstDay;
    int m_leaveDays = 0;
    std::filesystem::path m_folder;

    platform::DateTimePicker* m_hired = nullptr;
    QSpinBox* m_annual = nullptr;
    QTreeWidget* m_periods = nullptr;
    QComboBox* m_periodKind = nullptr;
    platform::DateTimePicker* m_periodFrom = nullptr;
    platform::DateTimePicker* m_periodTo = nullptr;
    QTreeWidget* m_leaves = nullptr;
    platform::DateTimePicker* m_leaveFrom = nullptr;
    QSpinBox* m_leaveLength = nullptr;
    QTreeWidget* m_years = nullptr;
    platform::DateTimePicker* m_on = nullptr;
    QLabel* m_balance = nullptr;
    platform::DateTimePicker* m_leaving = nullptr;
    QLabel* m_payout = nullptr;
    // The entries, in the order they were added.
    std::vector<UncountedPeriod> m_uncounted;
    std::vector<TakenLeave> m_taken;
    // The entries as the dialog opened with them: closing without a change writes nothing.
    QByteArray m_opened;
};
