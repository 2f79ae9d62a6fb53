// "Лучшие даты": where to put a leave, or its parts, for the most days of rest, under the
// window's own settings. Opened from the calendar view for the leave's duration in the year
// of its first day; the duration, the period of start days and the parts can be changed
// there, and the list follows each change at once.
//
// With no parts given, the list holds every start day of the period, most days of rest
// first. With parts ("14, 7, 7"), it holds the best placements of the parts, each a row of
// its own followed by a row for each of its parts.
//
// Choosing a row (Enter, a double-click, or "Выбрать") closes the dialog with its leave:
// the row's first day and its duration (for a placement, its first part). Esc or "Закрыть"
// closes it with nothing chosen; F1 opens its page of the application's help.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <optional>

#include "leave/work_calendar.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class DateTimePicker;
}

// What the dialog searches with: the settings' calendar and counting mode, the duration, the
// period of start days and the parts as text (empty for a leave in one piece).
struct BestDatesRequest {
    WorkCalendar calendar;
    bool includeDaysOff = false;
    int days = 14;
    QDate periodFirst;
    QDate periodLast;
    QString parts;
};

// The leave a chosen row stands for.
struct ChosenLeave {
    QDate firstDay;
    int days = 0;

    friend bool operator==(const ChosenLeave&, const ChosenLeave&) = default;
};

class BestDatesDialog : public QDialog {
    Q_OBJECT

public:
    BestDatesDialog(const BestDatesRequest& request, QWidget* parent);

    // The row chosen when the dialog was accepted; nothing otherwise.
    const std::optional<ChosenLeave>& Chosen() const { return m_chosen; }
    // The parts as they stand, for the next opening.
    QString PartsText() const;

    QTreeWidget* List() const { return m_list; }
    // The line under the fields: why nothing is listed, or how many are.
    QString StatusText() const;

    // The page of the application's help about the dialog.
    static constexpr char16_t kHelpTopic[] = u"best_dates.htm";

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The list again from the fields; the first row is made current.
    void Search();
    void ListStarts(int days, QDate first, QDate last);
    void ListPlacements(const std::vector<std::int32_t>& parts, QDate first, QDate last);
    void ShowRefusal(const QString& text);
    // The current row's leave, and the dialog closed with it.
    void ChooseCurrent();
    void OpenHelp();

    WorkCalendar m_calendar;
    bool m_includeDaysOff = false;
    QSpinBox* m_days = nullptr;
    QLineEdit* m_parts = nullptr;
    platform::DateTimePicker* m_from = nullptr;
    platform::DateTimePicker* m_to = nullptr;
    QLabel* m_status = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_choose = nullptr;
    std::optional<ChosenLeave> m_chosen;
};
