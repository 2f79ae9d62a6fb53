// The window of the calendar view: the view, its legend, and the ways to take the leave
// elsewhere ("Экспорт в календарь...", and copying, which Ctrl+C and the view's menu do).
// It belongs to the main window and stays open beside it, following every recalculation
// the main window hands it.
#pragma once

#include <QWidget>

#include "app/leave_days.h"

class LeaveCalendarView;

class CLeaveCalendarWnd : public QWidget {
    Q_OBJECT

public:
    explicit CLeaveCalendarWnd(QWidget* owner);

    void ShowLeave(const ShownLeave& leave);

    // Shows the window, the first time beside its owner, and brings it to the front.
    void Open();

    LeaveCalendarView* View() const { return m_view; }

    // Asks where to save the calendar file (offering OfferedCalendarFileName in the
    // documents folder) and saves it there; a failure is shown in a message box.
    void ExportToCalendar();
    void CopyLeave();

signals:
    void FirstDayChosen(QDate day);
    void LastDayChosen(QDate day);

private:
    void PlaceBesideOwner();
    void FitMonths();
    void FitOnScreen();

    LeaveCalendarView* m_view = nullptr;
    int m_shownMonths = -1;
    bool m_placed = false;
};
