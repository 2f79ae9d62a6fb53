// A month calendar for picking one day between 1 January 100 and 31 December 9999. The
// selection comes and goes as a SYSTEMTIME record. Today is framed in the grid, and a line
// under it names today; a click on that line picks today. No day is ever drawn in bold.
//
// A click on a day, or Enter on the day the grid marks, is an explicit selection, reported
// by Selected; moving the selection with the keys or paging through months is not. Paging
// moves the mark to the same day of the month shown. Enter in the year field shows that
// year and goes back to the grid.
//
// When a click on a day has closed the calendar's window, the rest of a double-click is
// dropped: the second click would otherwise land on whatever lay beneath.
#pragma once

#include <QCalendarWidget>
#include <QPointF>
#include <optional>

#include "platform/system_time.h"

class QAbstractButton;

namespace platform {

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // False, and the selection stays, when the record is not a date the calendar can show.
    bool SetCurSel(const SYSTEMTIME& time);
    // The selected day at midnight; nothing when no day is selected.
    std::optional<SYSTEMTIME> GetCurSel() const;

    // Today by the local clock, as the calendar marks it; invalid when the clock fails.
    QDate Today() const { return m_today; }
    // The line under the grid that names today.
    QAbstractButton* TodayLine() const { return m_todayLine; }

    // How today is marked in the grid.
    static QColor TodayMarkColour();

signals:
    void Selected(const SYSTEMTIME& day);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        ulong timestamp = 0;
        QPointF globalPosition;
        Qt::MouseButton button = Qt::NoButton;
    };

    // The day the grid's cursor marks; invalid when it marks none.
    QDate CursorDate() const;

    QDate m_today;
    QAbstractButton* m_todayLine = nullptr;
    Press m_lastPress;  // the last press on the grid
};

}  // namespace platform
