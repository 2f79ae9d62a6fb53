// The window of the calendar view: the view, its legend, and the ways to take the leave
// elsewhere ("Экспорт в календарь...", and copying, which Ctrl+C and the view's menu do), and
// "Лучшие даты...", the start days with the most days of rest for the leave's duration.
// It belongs to the main window and stays open beside it, following every recalculation
// the main window hands it.
//
// Keys: Enter presses the button with the focus, Shift+F10 opens the menu of the control
// with the focus (the view's), F1 opens the view's page of the application's help, Esc
// closes the window.
//
// Its frame stays inside the screen's work area whatever the leave: the window is sized for
// the months of the leave when it opens and each time they change, never beyond the screen.
#pragma once

#include <QWidget>
#include <vector>

#include "app/leave_days.h"

class LeaveCalendarLegend;
class LeaveCalendarView;
class QScrollArea;

class CLeaveCalendarWnd : public QWidget {
    Q_OBJECT

public:
    explicit CLeaveCalendarWnd(QWidget* owner);

    void ShowLeave(const ShownLeave& leave);

    // Shows the window sized for the leave, beside its owner where there is room and else
    // where it hides the fewest of the owner's controls (moving the owner if that helps),
    // and brings it to the front. An open window is only brought to the front.
    void Open();

    LeaveCalendarView* View() const { return m_view; }
    LeaveCalendarLegend* Legend() const { return m_legend; }

    // Asks where to save the calendar file (offering OfferedCalendarFileName in the
    // documents folder) and saves it there; a failure is shown in a message box over this
    // window, which keeps the keyboard.
    void ExportToCalendar();
    void CopyLeave();
    // Opens "Лучшие даты" for the leave's duration in the year of its first day, the parts
    // given last time; a row chosen there comes out as LeaveChosen.
    void OpenBestDates();
    // "Остаток отпуска": the balance of the person's leave, kept beside the settings.
    void OpenLeaveBalance();

    // The page of the application's help about the window.
    static constexpr char16_t kHelpTopic[] = u"leave_calendar.htm";

signals:
    void FirstDayChosen(QDate day);
    void LastDayChosen(QDate day);
    // A leave chosen in "Лучшие даты": its first day, to be picked, and its duration.
    void LeaveChosen(QDate firstDay, int days);

private:
    void OpenHelp();
    void OpenMenuOfFocus();
    // The legend in one column or two, whichever keeps the window narrower without making
    // it taller than the screen.
    void ArrangeLegend();
    void SetLegendColumns(int columns);
    // The window sized for the months of the leave, up to what the screen holds.
    void FitToLeave();
    // The size that shows the months of the leave in the screen's width.
    QSize PreferredSize() const;
    // The main window's controls and their labels on the screen.
    std::vector<QRect> OwnerControls() const;
    // Beside the main window, moving it if that makes room, or where the view hides the
    // fewest of its controls; with `wholeOnly`, only where the view fits whole with the main
    // window where it stands, and otherwise nowhere new.
    void PlaceBesideOwner(bool wholeOnly = false);

    LeaveCalendarView* m_view = nullptr;
    LeaveCalendarLegend* m_legend = nullptr;
    QWidget* m_legendBox = nullptr;
    QScrollArea* m_legendArea = nullptr;
    int m_shownMonths = -1;
    bool m_shownProductionCalendar = true;
    QString m_bestDatesParts;  // the parts last given in "Лучшие даты"
};
