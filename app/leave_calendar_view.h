// The calendar view of a leave: the months from the last working day before the leave to
// the first working day after it, each day marked for what it is (see DayKinds), with a
// scroll bar when the months do not fit.
//
// It only shows what the calculation has found. A click on a day, or Enter on the day
// under the keyboard cursor, asks for that day as the leave's first day; with Shift, as
// its last day; the window passes these on to its date pickers. The arrow keys move the
// cursor by a day or a week, Page Up and Page Down by a month, Home and End to the leave's
// first and last day. Each day is an item for screen readers, named as AccessibleDayName
// names it.
#pragma once

#include <QAbstractScrollArea>
#include <QDate>
#include <QPixmap>
#include <vector>

#include "app/leave_days.h"

class QGridLayout;
class QLabel;

class LeaveCalendarView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit LeaveCalendarView(QWidget* parent = nullptr);

    void ShowLeave(const ShownLeave& leave);
    const ShownLeave& Leave() const { return m_leave; }

    // The months shown; 0 when the leave has no date inside the calendar.
    int MonthCount() const { return m_monthCount; }
    QDate FirstMonth() const { return m_firstMonth; }

    // The days shown, from the first day of the first month to the last of the last.
    int DayCount() const;
    QDate DayAtIndex(int index) const;
    int IndexOfDay(QDate day) const;  // -1 when not shown

    // The day under the keyboard cursor; setting it scrolls it into sight.
    QDate CurrentDay() const { return m_cursor; }
    void SetCurrentDay(QDate day);

    // Where a day is drawn, in the viewport's coordinates (empty when it is not shown), and
    // the day at a point of the viewport (null where there is none).
    QRect DayRect(QDate day) const;
    QDate DayAt(QPoint point) const;

    // Up to twelve months without scrolling, four to a row; at least a month across and two
    // of its weeks down.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height that shows the months of the hint in a view of the width: fewer months
    // to a row take more rows.
    int HeightForWidth(int width) const;

signals:
    void FirstDayChosen(QDate day);
    void LastDayChosen(QDate day);
    // The items of the view's context menu.
    void CopyRequested();
    void ExportRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Metrics {
        int cellWidth, cellHeight, titleHeight, headerHeight;
        int monthWidth, monthHeight, gapX, gapY, margin;
    };
    Metrics GetMetrics() const;
    int Columns() const;
    int ContentHeight(int columns) const;
    QRect MonthRect(int index) const;  // viewport coordinates
    QDate MonthAt(int index) const { return m_firstMonth.addMonths(index); }
    void UpdateScrollRange();
    void Choose(QDate day, bool last);
    void AnnounceCursor();

    ShownLeave m_leave;
    QDate m_firstMonth;
    int m_monthCount = 0;
    QDate m_cursor;
};

// One day's cell painted with its marks, as the view paints it: the legend shows the same.
// With `cursor`, the keyboard cursor's frame too.
void PaintDayCell(QPainter& painter, const QRect& cell, const DayKinds& marks, const QString& text,
                  const QPalette& palette, bool cursor = false);

// The legend of the marks, in Russian: each mark beside its sample cell, in two columns or
// in one. The marks only the production calendar sets are listed while it is in use.
class LeaveCalendarLegend : public QWidget {
    Q_OBJECT

public:
    explicit LeaveCalendarLegend(QWidget* parent = nullptr);

    void SetProductionCalendarShown(bool shown);

    void SetColumns(int columns);  // 1 or 2
    int Columns() const { return m_columns; }

private:
    struct Row {
        QLabel* picture;
        QLabel* text;
        bool productionCalendar;
    };
    void Arrange();

    QGridLayout* m_grid = nullptr;
    std::vector<Row> m_rows;
    bool m_productionCalendar = true;
    int m_columns = 2;
};
