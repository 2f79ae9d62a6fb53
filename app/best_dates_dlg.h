// "Лучшие даты": where to put a leave, or its parts, for the most days of rest, under the
// window's own settings. Opened from the calendar view for the leave's duration in the year
// of its first day; the duration, the period of start days and the parts can be changed
// there, and the list follows once the typing pauses, or at once on Enter, which then goes
// to the list and chooses nothing.
//
// With no parts given, the list holds every start day of the period, most days of rest
// first. With parts ("14, 7, 7"), it holds the best placements of the parts, each a row of
// its own followed by a row for each of its parts.
//
// Choosing a row (Enter, a double-click, or "Выбрать") closes the dialog with its leave:
// the row's first day and its duration; a placement's row shows its parts ("14 + 7 + 7")
// and gives its first part, which the status line then says. Esc or "Закрыть"
// closes it with nothing chosen; F1 opens its page of the application's help.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <optional>

#include "leave/work_calendar.h"

class QLabel;
class QTimer;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list again from the fields; the first row is made current.
    void Search();
    void ListStarts(int days, QDate first, QDate last);
    void ListPlacements(const std::vector<std::int32_t>& parts, QDate first, QDate last);
    void ShowRefusal(const QString& text);
    // The status line: what was found, or why nothing, and for a row of parts which leave
    // "Выбрать" takes; said to a screen reader as well.
    void ShowWhatChoiceTakes();
    // Whether the period's fields fit beside the duration's on the screen.
    bool FieldsSideBySideFit() const;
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
    QString m_statusBase;  // what was found, or why nothing
    QTimer* m_searchLater = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_choose = nullptr;
    std::optional<ChosenLeave> m_chosen;
};
