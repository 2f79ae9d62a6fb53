/*
 * Shows a schedule's year as a scrolling grid of rows and days, and lets keyboard, mouse, wheel
 * and screen readers move through it. ShowSchedule derives the rows, the finding marks and the
 * width of the names from the schedule and puts the cursor on the first cell; painting, hit
 * testing and the accessible items then read that state. Later moves of the cursor go through
 * SetCurrent, which clamps it, scrolls it into sight, repaints, emits CurrentChanged and tells
 * screen readers. Geometry is worked out anew from font, viewport, zoom and scroll bars at each
 * use, so the scroll range must be refreshed whenever one of the first three changes.
 */
#include "schedule/schedule_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/view_item_accessible.h"

namespace {

// Only marked for translation here; each use translates it, and must name the same context,
// "ScheduleView", to find the translation.
const char* const kViewName = QT_TRANSLATE_NOOP("ScheduleView", "График отпусков по дням");

// Widths of a day in pixels. From the narrowest to the widest is a factor of 24, which takes eight
// zoom steps of 1.5.
constexpr double kMinDayWidth = 2.0;
constexpr double kMaxDayWidth = 48.0;
constexpr double kZoomStep = 1.5;

// Screen readers meet each day of each row as an item of the view's list. The items stand
// for a row and a day, not a place, so they stay right while the view scrolls.
class CellAccessible : public platform::ViewItemAccessible {
public:
    CellAccessible(ScheduleView* view, int row, int day)
        : ViewItemAccessible(view, QAccessible::ListItem), m_view(view), m_row(row), m_day(day) {}

protected:
    // Name reads the schedule and indexes the rows without checks of its own, so it relies on this
    // having been true. An item can outlive the schedule it was made for.
    bool IsThere() const override {
        return m_view->CurrentSchedule() && m_row < m_view->RowCount() &&
               m_day < m_view->DayCount();
    }
    QString Name() const override {
        return CellDescription(*m_view->CurrentSchedule(), m_view->Marks(),
                               m_view->Rows()[static_cast<std::size_t>(m_row)],
                               static_cast<std::size_t>(m_day));
    }
    // In viewport coordinates; a cell scrolled out of sight still has a place, outside the
    // viewport.
    QRect Place() const override { return m_view->CellRect(m_row, m_day); }
    bool IsSelected() const override {
        return m_view->CurrentRow() == m_row && m_view->CurrentDay() == m_day;
    }

private:
    ScheduleView* m_view;  // while the item is valid
    int m_row;
    int m_day;
};

// Presents the grid to screen readers as one flat list. A cell's index is row * days + day, and
// child, childAt, focusChild and ScheduleView::Announce must all count the same way.
class ViewAccessible : public QAccessibleWidget {
public:
    explicit ViewAccessible(ScheduleView* view)
        : QAccessibleWidget(view, QAccessible::List,
                            QCoreApplication::translate("ScheduleView", kViewName)) {}

    // Heading rows count too: 100 rows of a 365-day year make 36500 children.
    int childCount() const override { return View()->RowCount() * View()->DayCount(); }

    // Turns the flat index back into a cell: with 365 days, index 800 is row 2, day 70. Without a
    // schedule there are no days, and the index is refused before the division.
    QAccessibleInterface* child(int index) const override {
        const int days = View()->DayCount();
        if (index < 0 || days == 0 || index >= childCount()) return nullptr;
        return m_cells.Get(index,
                           [&] { return new CellAccessible(View(), index / days, index % days); });
    }

    int indexOfChild(const QAccessibleInterface* item) const override {
        return m_cells.KeyOf(item).value_or(-1);
    }

    // The point comes in screen coordinates, so it is mapped to the viewport first. Over the
    // names, the heading or empty space there is no child.
    QAccessibleInterface* childAt(int x, int y) const override {
        int row = 0, day = 0;
        if (!View()->CellAt(View()->viewport()->mapFromGlobal(QPoint(x, y)), row, day))
            return nullptr;
        return child(row * View()->DayCount() + day);
    }

    QAccessibleInterface* focusChild() const override {
        if (!View()->hasFocus() || View()->RowCount() == 0) return nullptr;
        return child(View()->CurrentRow() * View()->DayCount() + View()->CurrentDay());
    }

    // A new schedule makes new cells.
    void Forget() { m_cells.Clear(); }

private:
    ScheduleView* View() const { return static_cast<ScheduleView*>(widget()); }

    // Mutable because child() is const, yet may have to add the cell it is asked for.
    mutable platform::ViewItems<int> m_cells;  // by index: row after row, day after day
};

// Qt asks the installed factories for a class name and goes on looking after a null, so other
// classes must get null here. The name must match the view's class name, as the cast relies on it.
QAccessibleInterface* CreateViewAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("ScheduleView") && object && object->isWidgetType())
        return new ViewAccessible(static_cast<ScheduleView*>(object));
    return nullptr;
}

}  // namespace

ScheduleView::ScheduleView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The factory serves the whole process, so the first view installs it and later ones skip
    // this.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(CreateViewAccessible);
        return true;
    }();
    (void)factoryInstalled;

    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    setAccessibleName(QCoreApplication::translate("ScheduleView", kViewName));
}

// Replaces everything derived from the old schedule; a null schedule leaves an empty view. The
// rows, the marks and the selected part are indices into the schedule, so they must change
// together with it. The names are measured before the scroll range is set, because their width is
// part of it.
void ScheduleView::ShowSchedule(std::shared_ptr<const Schedule> schedule) {
    if (QAccessible::isActive()) {
        if (auto* accessible =
                dynamic_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(this)))
            accessible->Forget();
    }
    m_schedule = std::move(schedule);
    m_rows = m_schedule ? ScheduleRows(*m_schedule) : std::vector<ScheduleRowRef>{};
    m_marks = m_schedule ? FindingMarks::Of(*m_schedule) : FindingMarks{};
    MeasureNames();
    // Set directly, since SetCurrent returns early when there are no rows and would leave the old
    // cell in place.
    m_row = 0;
    m_day = 0;
    m_selectedPart = kNoIndex;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleEvent reset(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reset);
    }
    // Emitted with 0, 0 for an empty schedule as well, so a listener can't take it as proof that
    // such a cell exists.
    emit CurrentChanged(m_row, m_day);
}

int ScheduleView::DayCount() const {
    return m_schedule ? m_schedule->dayCount : 0;
}

// Computed from the current font and viewport at each call. Only the longest name is kept between
// calls, since measuring it means going through every person.
ScheduleView::Metrics ScheduleView::GetMetrics() const {
    const QFontMetrics fm = fontMetrics();
    Metrics m{};
    m.rowHeight = fm.height() + 6;
    m.monthHeight = fm.height() + 6;
    m.dayHeaderHeight = fm.height() + 8;
    // Room for the longest name with its warning sign, but never more than a quarter of the
    // view: the days come first, and a longer name is cut short with "…".
    const int wanted = m_longestName + 14 + (m.rowHeight - 8) + 12;
    // The limit never falls below 120, which keeps the bounds of the clamp in order; in views
    // narrower than 480 pixels the column may therefore take more than a quarter. With a name of
    // 180 pixels and rows of 22, 220 are wanted: a view of 1000 allows 250 and gives 220, a view
    // of 800 gives 200.
    const int most = std::max(120, std::min(360, viewport()->width() / 4));
    m.nameWidth = std::clamp(wanted, 120, most);
    return m;
}

// Must run again whenever the schedule or the font changes, or the column keeps its old width.
void ScheduleView::MeasureNames() {
    m_longestName = 0;
    if (!m_schedule) return;
    const QFontMetrics fm = fontMetrics();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    for (const SchedulePerson& person : m_schedule->people)
        m_longestName =
            std::max(m_longestName, fm.horizontalAdvance(QString::fromStdString(person.name)));
    // Headings are bold, so they need their own metrics. They start 4 pixels from the edge where
    // people start at 14 (see PaintNames), hence the 10 taken off.
    for (const ScheduleDepartment& department : m_schedule->departments)
        m_longestName =
            std::max(m_longestName,
                     boldMetrics.horizontalAdvance(QString::fromStdString(department.name)) - 10);
}

// The width at which the whole year fits beside the names. A viewport of 1299 with names of 200
// leaves 1095 pixels, or 3 for each of 365 days; one of 800 would leave 1.6, so the minimum of 2
// applies and the year scrolls.
double ScheduleView::FitDayWidth() const {
    if (DayCount() == 0) return kMinDayWidth;
    const double room = viewport()->width() - GetMetrics().nameWidth - 4;
    return std::max(kMinDayWidth, room / DayCount());
}

// A zoom of 0 means "fit the year". A set zoom still gives way when the window grows so wide that
// the fitted days are wider.
double ScheduleView::DayWidth() const {
    return m_zoom > 0 ? std::max(m_zoom, FitDayWidth()) : FitDayWidth();
}

// A zoom no wider than the fitted width is stored as 0, so the days follow the window again when
// it is resized. With a fitted width of 3, one step in gives 4.5 and one step out returns to 0.
void ScheduleView::SetZoom(double dayWidth) {
    m_zoom = dayWidth <= 0 ? 0 : std::clamp(dayWidth, kMinDayWidth, kMaxDayWidth);
    if (m_zoom > 0 && m_zoom <= FitDayWidth()) m_zoom = 0;
    // The range comes before SetCurrent, because a scroll bar cuts its value to the range it has
    // at that moment.
    UpdateScrollRange();
    SetCurrent(m_row, m_day);
    // Still needed after SetCurrent, which does not repaint when there are no rows.
    viewport()->update();
}

// Starts from the width on screen, not from m_zoom, which is 0 while the year is fitted.
void ScheduleView::Zoom(double factor) {
    SetZoom(DayWidth() * factor);
}

// In viewport coordinates, unrounded. With names of 200, days of 3 and a scroll of 50, day 10
// begins at 180, under the names.
double ScheduleView::DayLeft(int day) const {
    return GetMetrics().nameWidth + day * DayWidth() - horizontalScrollBar()->value();
}

// Needed after every change of schedule, font, zoom or viewport size. The 4 spare pixels across
// are those FitDayWidth leaves: names of 200 and 365 days of 3 need 1299, so a viewport that wide
// gets a range of 0.
void ScheduleView::UpdateScrollRange() {
    const Metrics m = GetMetrics();
    const int width = static_cast<int>(std::ceil(m.nameWidth + DayCount() * DayWidth())) + 4;
    const int height = m.HeaderHeight() + RowCount() * m.rowHeight + 4;
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, width - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width() - m.nameWidth));
    // A step across is a week of days.
    h->setSingleStep(std::max(1, static_cast<int>(DayWidth() * 7)));
    QScrollBar* v = verticalScrollBar();
    // Whole rows scroll: a value is a pixel, a step a row.
    v->setRange(0, std::max(0, height - viewport()->height()));
    v->setPageStep(std::max(m.rowHeight, viewport()->height() - m.HeaderHeight()));
    v->setSingleStep(m.rowHeight);
}

// The cell in viewport coordinates, possibly outside the visible part; empty for a row or day that
// does not exist. Fractional edges are rounded outwards, so neighbouring cells may share a pixel
// column.
QRect ScheduleView::CellRect(int row, int day) const {
    if (row < 0 || row >= RowCount() || day < 0 || day >= DayCount()) return {};
    const Metrics m = GetMetrics();
    const double left = DayLeft(day);
    const int top = m.HeaderHeight() + row * m.rowHeight - verticalScrollBar()->value();
    return QRectF(left, top, DayWidth(), m.rowHeight).toAlignedRect();
}

// The reverse of CellRect. With names of 200, a heading of 52, rows of 22, days of 3 and no
// scrolling, the point (320, 130) is row 78 / 22 = 3 and day 120 / 3 = 40. Row and day may be
// written even when the answer is false, so use them only after true.
bool ScheduleView::CellAt(QPoint point, int& row, int& day) const {
    const Metrics m = GetMetrics();
    if (point.x() < m.nameWidth || point.y() < m.HeaderHeight() || RowCount() == 0) return false;
    const int y = point.y() - m.HeaderHeight() + verticalScrollBar()->value();
    const double x = point.x() - m.nameWidth + horizontalScrollBar()->value();
    row = y / m.rowHeight;
    day = static_cast<int>(std::floor(x / DayWidth()));
    return row >= 0 && row < RowCount() && day >= 0 && day < DayCount();
}

// Expects a real person: headings carry kNoIndex as their person, so that value would find the
// first heading.
int ScheduleView::RowOfPerson(std::size_t person) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].person == person) return static_cast<int>(i);
    }
    return -1;
}

// A person's row has a department field as well, so headings alone are compared.
int ScheduleView::RowOfDepartment(std::size_t department) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].IsHeading() && m_rows[i].department == department) return static_cast<int>(i);
    }
    return -1;
}

// Takes any row and day and clamps them, so callers may pass a step past the edge; a row of -1
// from a failed search becomes the first row. Does nothing without rows. CurrentChanged is emitted
// even if the cell stays the same.
void ScheduleView::SetCurrent(int row, int day) {
    if (RowCount() == 0) return;
    m_row = std::clamp(row, 0, RowCount() - 1);
    m_day = std::clamp(day, 0, DayCount() - 1);

    // The cell in sight, clear of the names on the left and the heading on top.
    const Metrics m = GetMetrics();
    const QRect cell = CellRect(m_row, m_day);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // Scrolls one cell further than needed, so the neighbouring day shows too. With names of 200
    // and a cell 3 wide at 180, the scroll drops by 20 + 3 and the cell lands at 203. The scroll
    // bar cuts the value at the ends of its range.
    if (cell.left() < m.nameWidth)
        h->setValue(h->value() - (m.nameWidth - cell.left()) - cell.width());
    else if (cell.right() > viewport()->width())
        h->setValue(h->value() + cell.right() - viewport()->width() + cell.width());
    if (cell.top() < m.HeaderHeight())
        v->setValue(v->value() - (m.HeaderHeight() - cell.top()));
    else if (cell.bottom() > viewport()->height())
        v->setValue(v->value() + cell.bottom() - viewport()->height() + 1);

    viewport()->update();
    emit CurrentChanged(m_row, m_day);
    Announce();
}

// An index out of range clears the selection and leaves the cursor where it is. Otherwise the
// cursor goes to the part's first day in the row of its person.
void ScheduleView::SelectPart(std::size_t part) {
    if (!m_schedule || part >= m_schedule->parts.size()) {
        m_selectedPart = kNoIndex;
        viewport()->update();
        return;
    }
    m_selectedPart = part;
    const int row = RowOfPerson(m_schedule->parts[part].person);
    const auto day = PartFirstDayInYear(*m_schedule, part);
    // A part outside the year: the row, at the nearer end of the year.
    int shownDay = 0;
    // A part with no day in the year that starts after the year's first day must lie past its end:
    // for 2026, one starting on 5 January 2027 shows the last day, and one from December 2025
    // shows day 0.
    if (day) {
        shownDay = static_cast<int>(*day);
    } else if (m_schedule->parts[part].firstDay > m_schedule->firstDay) {
        shownDay = DayCount() - 1;
    }
    SetCurrent(row, shownDay);
}

// Goes to the most exact thing the finding names: its part, else its person, else its department.
// The day is settled separately, so a person or a heading can be shown on the day in question.
void ScheduleView::ShowFinding(const ScheduleFinding& finding) {
    if (!m_schedule) return;
    const FindingSubject subject = m_schedule->SubjectOf(finding);
    if (subject.part != kNoIndex) {
        SelectPart(subject.part);
        return;
    }
    m_selectedPart = kNoIndex;
    std::optional<DayRun> days = m_schedule->DaysOf(finding);
    // For the busiest days the first of their runs replaces whatever DaysOf gave.
    if (const auto* busiest = std::get_if<finding::BusiestDays>(&finding)) {
        if (!busiest->runs.empty()) days = busiest->runs.front();
    }
    // The day of the year the finding names, or kNoIndex.
    const std::size_t day = days ? m_schedule->DayIndex(days->first).value_or(kNoIndex) : kNoIndex;
    std::size_t person = subject.person;
    // Several people share the number but there is one cursor, so it goes to the first of them;
    // the list must not be empty.
    if (const auto* shared = std::get_if<finding::SharedPersonnelNumber>(&finding))
        person = shared->people.front();
    if (person != kNoIndex) {
        const auto& parts = m_schedule->people[person].parts;
        // The finding's day, else the person's first part's.
        std::size_t shown = 0;
        if (day != kNoIndex) {
            shown = day;
        } else if (!parts.empty()) {
            shown = PartFirstDayInYear(*m_schedule, parts.front()).value_or(0);
        }
        SetCurrent(RowOfPerson(person), static_cast<int>(shown));
    } else if (subject.department != kNoIndex) {
        SetCurrent(RowOfDepartment(subject.department),
                   static_cast<int>(day != kNoIndex ? day : 0));
    } else {
        // SetCurrent is not called here, so this repaint is what removes the frame of the part
        // selected before.
        viewport()->update();
    }
}

// Asks for two pixels a day, the narrowest width, and for 8 to 20 rows, so neither a tiny nor a
// huge schedule sets the size of the window.
QSize ScheduleView::sizeHint() const {
    const Metrics m = GetMetrics();
    const int rows = std::clamp(RowCount(), 8, 20);
    return {m.nameWidth + 365 * 2 + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
            m.HeaderHeight() + rows * m.rowHeight + 2 * frameWidth() +
                horizontalScrollBar()->sizeHint().height()};
}

QSize ScheduleView::minimumSizeHint() const {
    const Metrics m = GetMetrics();
    return {m.nameWidth + 200, m.HeaderHeight() + 4 * m.rowHeight};
}

// Paints in layers: the rows, then the heading over them, then the names over the whole left side.
// Only rows and days in sight are handed on, which keeps scrolling a long schedule cheap.
void ScheduleView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    if (!m_schedule || DayCount() == 0) return;
    const Metrics m = GetMetrics();
    const double dayWidth = DayWidth();
    const int scrollX = horizontalScrollBar()->value();
    const int scrollY = verticalScrollBar()->value();
    // Includes days seen in part. With days of 3, a scroll of 50, a viewport of 800 and names of
    // 200, the days run from 50 / 3 = 16 to 650 / 3 + 1 = 217.
    const int firstDay = std::clamp(static_cast<int>(scrollX / dayWidth), 0, DayCount() - 1);
    const int lastDay =
        std::clamp(static_cast<int>((scrollX + viewport()->width() - m.nameWidth) / dayWidth) + 1,
                   0, DayCount() - 1);
    const int firstRow = std::max(0, scrollY / m.rowHeight);
    // Ignores the height of the heading, so it may reach a few rows too far; the clip below cuts
    // them off.
    const int lastRow = std::min(RowCount() - 1, (scrollY + viewport()->height()) / m.rowHeight);

    painter.save();
    // Cells scrolled partly under the names or the heading are cut here, so the painters need not
    // trim them.
    painter.setClipRect(QRect(m.nameWidth, m.HeaderHeight(), viewport()->width() - m.nameWidth,
                              viewport()->height() - m.HeaderHeight()));
    PaintRows(painter, m, firstRow, lastRow, firstDay, lastDay);
    painter.restore();

    painter.save();
    painter.setClipRect(QRect(m.nameWidth, 0, viewport()->width() - m.nameWidth, m.HeaderHeight()));
    painter.fillRect(QRect(0, 0, viewport()->width(), m.HeaderHeight()),
                     palette().color(QPalette::Base));
    PaintHeader(painter, m, firstDay, lastDay);
    painter.restore();

    PaintNames(painter, m, firstRow, lastRow);
}

// Starts at 0 whatever the vertical scroll, while DayLeft brings in the horizontal one: the
// heading moves with the days but not with the rows.
void ScheduleView::PaintHeader(QPainter& painter, const Metrics& m, int firstDay,
                               int lastDay) const {
    const YearStrip strip{DayLeft(0), DayWidth()};
    painter.setPen(palette().color(QPalette::Text));
    schedule_paint::PaintDayHeader(painter, *m_schedule, strip, 0, m.monthHeight, m.dayHeaderHeight,
                                   firstDay, lastDay, font());
    painter.setPen(QPen(palette().color(QPalette::Mid), 0));
    painter.drawLine(QPointF(m.nameWidth, m.HeaderHeight() - 0.5),
                     QPointF(viewport()->width(), m.HeaderHeight() - 0.5));
}

// The order is the stacking: days off lowest, then rows, month lines, the selected part's frame
// and the keyboard cursor on top. Expects the clip set by paintEvent, since some fills and lines
// run past the edge.
void ScheduleView::PaintRows(QPainter& painter, const Metrics& m, int firstRow, int lastRow,
                             int firstDay, int lastDay) const {
    const YearStrip strip{DayLeft(0), DayWidth()};
    const int scrollY = verticalScrollBar()->value();
    const auto rowTop = [&](int row) { return m.HeaderHeight() + row * m.rowHeight - scrollY; };
    schedule_paint::PaintDaysOff(painter, *m_schedule, strip, m.HeaderHeight(),
                                 viewport()->height(), firstDay, lastDay);
    const QColor heading = palette().color(QPalette::AlternateBase);
    for (int row = firstRow; row <= lastRow; ++row) {
        const ScheduleRowRef& ref = m_rows[static_cast<std::size_t>(row)];
        const int top = rowTop(row);
        if (ref.IsHeading()) {
            QColor fill = heading;
            // Partly transparent, so the shading of days off painted before still shows through
            // the headings.
            fill.setAlpha(200);
            painter.fillRect(QRect(m.nameWidth, top, viewport()->width(), m.rowHeight), fill);
            painter.setPen(palette().color(QPalette::Text));
            schedule_paint::PaintAwayRow(painter, *m_schedule, ref.department, strip, top,
                                         m.rowHeight, firstDay, lastDay, font());
            painter.setPen(QPen(palette().color(QPalette::Dark), 0));
            painter.drawLine(QPointF(m.nameWidth, top + 0.5),
                             QPointF(viewport()->width(), top + 0.5));
        } else {
            schedule_paint::PaintPersonRow(painter, *m_schedule, m_marks, ref.person, strip, top,
                                           m.rowHeight, firstDay, lastDay);
            painter.setPen(QPen(palette().color(QPalette::Midlight), 0));
            painter.drawLine(QPointF(m.nameWidth, top + m.rowHeight - 0.5),
                             QPointF(viewport()->width(), top + m.rowHeight - 0.5));
        }
    }
    // The month lines through the rows.
    painter.setPen(QPen(palette().color(QPalette::Mid), 0));
    // January's line is at day 0, February's at 31, March's at 59 or, in a leap year, 60. A month
    // starting just after lastDay still gets its line, which is that day's right edge.
    for (int month = 1; month <= 12; ++month) {
        const int day = static_cast<int>(
            QDate(m_schedule->year, 1, 1).daysTo(QDate(m_schedule->year, month, 1)));
        if (day < firstDay || day > lastDay + 1) continue;
        painter.drawLine(QPointF(strip.X(day), m.HeaderHeight()),
                         QPointF(strip.X(day), viewport()->height()));
    }

    // A selected part outside the year has no first day here and gets no frame.
    if (m_selectedPart != kNoIndex) {
        const SchedulePart& part = m_schedule->parts[m_selectedPart];
        const int row = RowOfPerson(part.person);
        int first = 0;
        if (const auto day = PartFirstDayInYear(*m_schedule, m_selectedPart); day && row >= 0) {
            first = static_cast<int>(*day);
            int last = first;
            // Follows the part day by day until another part, a free day or the end of the year. A
            // part from 13 to 26 July 2026 runs from day 193 to 206, so the frame is 14 days wide.
            while (last + 1 < DayCount() &&
                   PartOnDay(*m_schedule, part.person, static_cast<std::size_t>(last + 1)) ==
                       m_selectedPart)
                ++last;
            schedule_paint::PaintCursorFrame(
                painter, QRectF(strip.X(first), rowTop(row) + 1,
                                strip.dayWidth * (last - first + 1), m.rowHeight - 2));
        }
    }
    // Drawn only with focus, which is why the focus events repaint the view.
    if (hasFocus() && RowCount() > 0) {
        const QRect cell = CellRect(m_row, m_day);
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(QRectF(cell).adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

// Fills the left column from top to bottom, so it must be painted after the heading and the rows.
// The year stands in the corner above the names.
void ScheduleView::PaintNames(QPainter& painter, const Metrics& m, int firstRow,
                              int lastRow) const {
    const int scrollY = verticalScrollBar()->value();
    painter.fillRect(QRect(0, 0, m.nameWidth, viewport()->height()),
                     palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Text));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(4, 0, m.nameWidth - 8, m.monthHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(m_schedule->year));
    painter.save();
    // Starts below the heading, so names scrolled upwards don't run over the year.
    painter.setClipRect(
        QRect(0, m.HeaderHeight(), m.nameWidth, viewport()->height() - m.HeaderHeight()));
    // Leaves 4 pixels above and below: a row of 22 gives a sign of 14. In a column of 200 it
    // starts at 182, and the name is then held to 178.
    const int sign = m.rowHeight - 8;
    for (int row = firstRow; row <= lastRow; ++row) {
        const ScheduleRowRef& ref = m_rows[static_cast<std::size_t>(row)];
        const int top = m.HeaderHeight() + row * m.rowHeight - scrollY;
        QRect text(6, top, m.nameWidth - 12, m.rowHeight);
        QString name;
        if (ref.IsHeading()) {
            const ScheduleDepartment& d = m_schedule->departments[ref.department];
            painter.setFont(bold);
            name = QString::fromStdString(d.name);
            text.setLeft(4);
            painter.setPen(QPen(palette().color(QPalette::Dark), 0));
            painter.drawLine(QPointF(0, top + 0.5), QPointF(m.nameWidth, top + 0.5));
        } else {
            painter.setFont(font());
            name = QString::fromStdString(m_schedule->people[ref.person].name);
            text.setLeft(14);
            if (m_marks.people[ref.person] > 0) {
                schedule_paint::PaintWarningSign(
                    painter, QRectF(m.nameWidth - sign - 4, top + 4, sign, sign));
                text.setRight(m.nameWidth - sign - 8);
            }
        }
        painter.setPen(palette().color(QPalette::Text));
        // The text is shortened with the metrics of the painter's font, so the bold or plain font
        // must be set by this point.
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
        if (hasFocus() && row == m_row) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 0));
            painter.drawLine(QPointF(1, top + 2), QPointF(1, top + m.rowHeight - 2));
        }
    }
    painter.restore();
    painter.setPen(QPen(palette().color(QPalette::Mid), 0));
    painter.drawLine(QPointF(m.nameWidth - 0.5, 0),
                     QPointF(m.nameWidth - 0.5, viewport()->height()));
}

// The fitted day width and the limit on the names both depend on the viewport, so the range
// changes with it.
void ScheduleView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

// Repaints everything instead of shifting the pixels, because the names and the heading stay in
// place while the cells move.
void ScheduleView::scrollContentsBy(int, int) {
    viewport()->update();
}

void ScheduleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    int row = 0, day = 0;
    if (!CellAt(event->position().toPoint(), row, day)) return;
    // Focus is taken before SetCurrent, because Announce stays silent without it.
    setFocus(Qt::MouseFocusReason);
    const ScheduleRowRef& ref = m_rows[static_cast<std::size_t>(row)];
    // A click selects the part under it, and one on a free day or a heading clears the selection.
    // It is set before SetCurrent, so whoever hears CurrentChanged already finds the new
    // selection.
    m_selectedPart = ref.IsHeading()
                         ? kNoIndex
                         : PartOnDay(*m_schedule, ref.person, static_cast<std::size_t>(day));
    SetCurrent(row, day);
}

// The first day of the nearest other part before or after the day; the day itself if there is none
// or the row is a heading. All parts are compared, so their order does not matter.
int ScheduleView::NextPartDay(int row, int day, int direction) const {
    const ScheduleRowRef& ref = m_rows[static_cast<std::size_t>(row)];
    if (ref.IsHeading()) return day;
    const std::size_t here = PartOnDay(*m_schedule, ref.person, static_cast<std::size_t>(day));
    std::optional<int> best;
    for (const std::size_t part : m_schedule->people[ref.person].parts) {
        // The part under the cursor is skipped, so going back from its middle leads to the part
        // before, not to its own start. With parts on days 100-113 and 193-206, going left from
        // 200 gives 100.
        if (part == here) continue;
        const auto first = PartFirstDayInYear(*m_schedule, part);
        if (!first) continue;
        const int d = static_cast<int>(*first);
        if (direction > 0 && d > day && (!best || d < *best)) best = d;
        if (direction < 0 && d < day && (!best || d > *best)) best = d;
    }
    return best.value_or(day);
}

void ScheduleView::keyPressEvent(QKeyEvent* event) {
    if (RowCount() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    // One row less than fits, so a row of the old page stays in sight: a viewport of 492 with a
    // heading of 52 and rows of 22 moves by 440 / 22 - 1 = 19.
    const int pageRows = std::max(
        1, (viewport()->height() - GetMetrics().HeaderHeight()) / GetMetrics().rowHeight - 1);
    int row = m_row, day = m_day;
    switch (event->key()) {
        // The steps may leave the grid; the clamp after the switch brings them back, so left from
        // day 0 stays there and does not wrap to the row above.
        case Qt::Key_Left: day = control ? NextPartDay(row, day, -1) : day - 1; break;
        case Qt::Key_Right: day = control ? NextPartDay(row, day, 1) : day + 1; break;
        case Qt::Key_Up: --row; break;
        case Qt::Key_Down: ++row; break;
        case Qt::Key_PageUp: row -= pageRows; break;
        case Qt::Key_PageDown: row += pageRows; break;
        case Qt::Key_Home:
            if (control)
                row = 0;
            else
                day = 0;
            break;
        case Qt::Key_End:
            if (control)
                row = RowCount() - 1;
            else
                day = DayCount() - 1;
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            // Without Ctrl this leaves the switch, not the method: the cell stays the same and
            // SetCurrent announces it again.
            if (!control) break;
            Zoom(kZoomStep);
            return;
        case Qt::Key_Minus:
            if (!control) break;
            Zoom(1 / kZoomStep);
            return;
        case Qt::Key_0:
            if (!control) break;
            SetZoom(0);
            return;
        // Keys not used here go to the base class, and the cursor is left alone.
        default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    row = std::clamp(row, 0, RowCount() - 1);
    day = std::clamp(day, 0, DayCount() - 1);
    const ScheduleRowRef& ref = m_rows[static_cast<std::size_t>(row)];
    const std::size_t part =
        ref.IsHeading() ? kNoIndex
                        : PartOnDay(*m_schedule, ref.person, static_cast<std::size_t>(day));
    // The frame stays while the cursor moves within the selected part and goes once it leaves.
    // Unlike a click, reaching another part by key does not select it.
    if (part != m_selectedPart) m_selectedPart = kNoIndex;
    SetCurrent(row, day);
}

// With Ctrl each event zooms by one step, however far the wheel turned. It is accepted even
// without vertical movement, so it never scrolls the view as well.
void ScheduleView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (event->angleDelta().y() > 0)
            Zoom(kZoomStep);
        else if (event->angleDelta().y() < 0)
            Zoom(1 / kZoomStep);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ScheduleView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // After the picture itself, which the toolkit announces once the focus has moved: the
    // day is what a screen reader says last.
    QMetaObject::invokeMethod(this, &ScheduleView::Announce, Qt::QueuedConnection);
}

void ScheduleView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// The names are measured first, because both the size hints and the scroll range use their width.
// Row heights need nothing here, as GetMetrics reads the font itself.
void ScheduleView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MeasureNames();
        updateGeometry();
        UpdateScrollRange();
    }
}

// Reports the current cell as the focused child, by the same index as ViewAccessible: row 2, day
// 70 of a 365-day year is child 800. Focus is checked here because the queued call from
// focusInEvent may run after it has moved on.
void ScheduleView::Announce() {
    if (!QAccessible::isActive() || !hasFocus() || RowCount() == 0) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_row * DayCount() + m_day);
    QAccessible::updateAccessibility(&focus);
}
