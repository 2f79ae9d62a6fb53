// A month calendar for picking one day between 1 January 100 and 31 December 9999. The
// selection comes and goes as a SYSTEMTIME record. Today is framed in the grid, and a line
// under it names today; a click on that line picks today. No day is ever drawn in bold.
//
// A click on a day, or Enter on the day the grid marks, is an explicit selection, reported
// by Selected; moving the selection with the keys or paging through months is not. Paging
// moves the mark to the same day of the month shown. Enter in the year field shows that
// year and goes back to the grid. A date typed into the grid (its parts in the order of the
// short date form, with or without separators) is browsed to as it is typed: the day in
// the month shown, then the month, then the year; Enter picks it.
//
// Screen readers meet the grid as a table of the page's 42 days under seven column
// headers, the weekdays by their full names; each day is named in full ("16 декабря
// 2026"), so that the neighbouring months' days do not sound like this month's. Only the
// grid that has the keyboard focus announces the day it marks: a calendar nobody sees, or
// one that merely follows a date set elsewhere, stays silent.
#pragma once

#include <QCalendarWidget>
#include <optional>

#include "platform/system_time.h"

class QAbstractButton;
class QTableView;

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

    // The grid of days, where the keys act.
    QTableView* Grid() const;
    // The places of the page's grid: 6 weeks of 7 days, in reading order.
    static constexpr int kWeeks = 6;
    static constexpr int kPlaces = kWeeks * 7;
    // The day shown at a place; invalid outside the page or the calendar's range.
    QDate DateAt(int place) const;
    // The place of a day on the page shown; -1 when the page does not show it.
    int PlaceOf(QDate day) const;
    // The day the grid's cursor marks; invalid when it marks none.
    QDate CursorDate() const;
    // The weekday of a column of the grid.
    Qt::DayOfWeek DayOfColumn(int column) const;

    // Selects the day and reports it as a click on it does.
    void Pick(QDate day);

    // The toolkit's calendar sizes itself for its grid alone: the line naming today comes
    // on top, so that all six weeks stay in sight above it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Selected(const SYSTEMTIME& day);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first day of the page, where place 0 is.
    QDate FirstShownDate() const;
    // Tells a screen reader which day the grid marks, when the grid has the focus.
    void AnnounceCursor();
    // A key typed into the grid as part of a date; false when it is none.
    bool TypeDate(const QKeyEvent& key);
    // Marks the day the characters typed so far name, when they name one.
    void BrowseToTyped();

    QDate m_today;
    QAbstractButton* m_todayLine = nullptr;
    QDate m_announced;             // the day last announced
    bool m_announceAgain = false;  // the grid has just taken the focus: said again all the same
    QString m_typed;  // the digits and separators typed into the grid, a separator as "."
};

}  // namespace platform
