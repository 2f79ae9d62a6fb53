// The year of a department schedule: a row for each department's heading, with how many of
// its people are away each day, and below it a row for each of its people, with their leave
// parts as bars; a column for each day of the year. Days off are shaded and marked as the
// calendar view of one leave marks them; days over the department's limit and every part or
// person a finding speaks of are marked too.
//
// The keyboard cursor is one day of one row. The arrow keys move it by a day or a row,
// Ctrl+Left and Ctrl+Right to the previous or next part of the row, Page Up and Page Down by
// a page of rows, Home and End to the first and last day of the year, Ctrl+Home and
// Ctrl+End to the first and last row. Ctrl+Plus, Ctrl+Minus and Ctrl+0 widen the days,
// narrow them, and fit the year into the view again. Each day of each row is an item for
// screen readers, named as CellDescription names it.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "schedule/schedule_picture.h"

class ScheduleView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ScheduleView(QWidget* parent = nullptr);

    // The schedule shown; null for none. The cursor goes to the first row's first day.
    void ShowSchedule(std::shared_ptr<const Schedule> schedule);
    const Schedule* CurrentSchedule() const { return m_schedule.get(); }
    const std::vector<ScheduleRowRef>& Rows() const { return m_rows; }
    const FindingMarks& Marks() const { return m_marks; }

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int DayCount() const;

    // The cursor: a row and a day of the year. Setting it scrolls it into sight.
    int CurrentRow() const { return m_row; }
    int CurrentDay() const { return m_day; }
    void SetCurrent(int row, int day);

    // The part shown as chosen (from the findings), kNoIndex for none; the cursor goes to
    // its first day in the year.
    std::size_t SelectedPart() const { return m_selectedPart; }
    void SelectPart(std::size_t part);
    // A finding shown: its part, else its person or department at the days it speaks of.
    void ShowFinding(const ScheduleFinding& finding);

    // The row of a person or of a department's heading; -1 when not shown.
    int RowOfPerson(std::size_t person) const;
    int RowOfDepartment(std::size_t department) const;

    // Where a day of a row is drawn, in the viewport's coordinates, and the cell at a point
    // (false where there is none).
    QRect CellRect(int row, int day) const;
    bool CellAt(QPoint point, int& row, int& day) const;

    // The width of one day; 0 fits the year into the view.
    double DayWidth() const;
    void SetZoom(double dayWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void CurrentChanged(int row, int day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Metrics {
        int rowHeight, monthHeight, dayHeaderHeight, nameWidth;
        int HeaderHeight() const { return monthHeight + dayHeaderHeight; }
    };
    Metrics GetMetrics() const;
    void MeasureNames();
    double FitDayWidth() const;
    double DayLeft(int day) const;  // viewport x of the day's left edge
    void UpdateScrollRange();
    void Announce();
    void Zoom(double factor);
    int NextPartDay(int row, int day, int direction) const;

    void PaintHeader(QPainter& painter, const Metrics& m, int firstDay, int lastDay) const;
    void PaintRows(QPainter& painter, const Metrics& m, int firstRow, int lastRow, int firstDay,
                   int lastDay) const;
    void PaintNames(QPainter& painter, const Metrics& m, int firstRow, int lastRow) const;

    std::shared_ptr<const Schedule> m_schedule;
    std::vector<ScheduleRowRef> m_rows;
    FindingMarks m_marks;
    int m_row = 0;
    int m_day = 0;
    std::size_t m_selectedPart = kNoIndex;
    double m_zoom = 0;      // 0: the year fits the view
    int m_longestName = 0;  // the widest name of a row, in pixels of the view's font
};
