/*
 * Lays the months of a leave out in rows inside a scroll area, and turns clicks, keys and screen
 * reader queries into days. ShowLeave sets the range of months, on which day indices, cursor
 * checks and layout all rest. Sizes are worked out afresh from the font, the widget's size and the
 * scroll bar, so DayRect, which places a day for painting, and DayAt, which finds the day under a
 * point, stay in step. Choosing a day moves the cursor and emits a signal; the shown leave changes
 * when ShowLeave is called again. The legend paints its samples with the same PaintDayCell.
 */
#include "app/leave_calendar_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/day_paint.h"
#include "platform/local_services.h"
#include "platform/view_item_accessible.h"

namespace {

// The view's words: CalendarView::tr("...").
struct CalendarView {
    Q_DECLARE_TR_FUNCTIONS(CalendarView)
};

using day_paint::kDayOffText;
using day_paint::kWorkDayFrame;

// The size hints grow with the leave up to these limits; beyond twelve months they allow for a
// scroll bar instead of more rows.
constexpr int kHintColumns = 4;
constexpr int kHintMonths = 12;

// A triangle on the cell's edge that points towards the leave.
QPolygonF Pointer(const QRectF& cell, bool pointsRight) {
    const double h = cell.height() / 3;
    const double w = h * 0.8;
    const double y = cell.center().y();
    if (pointsRight) {
        const double x = cell.right() - 2;
        return QPolygonF{QPointF(x - w, y - h / 2), QPointF(x, y), QPointF(x - w, y + h / 2)};
    }
    const double x = cell.left() + 2;
    return QPolygonF{QPointF(x + w, y - h / 2), QPointF(x, y), QPointF(x + w, y + h / 2)};
}

// The side of the corner mark in a cell of the height.
double MarkSide(int cellHeight) {
    // Taken from the height inside the cell's 1 px border: a cell 26 px high gives 24 * 0.38 =
    // 9.12. The 6 px floor keeps the mark visible with small fonts.
    return std::max(6.0, (cellHeight - 2) * 0.38);
}

// The corner mark's halo, and the gap kept between it and the day's digits.
constexpr double kMarkHalo = 1.5;
constexpr int kMarkGap = 1;

// The keyboard cursor: a light ring between two dark ones, so that one of them stands out
// on every fill, dark or light, hatched or dotted, and on the working days' frames.
struct CursorBand {
    QColor colour;
    int width;
};
const std::array<CursorBand, 3> kCursorBands{{
    {QColor(0x00, 0x00, 0x00), 1},
    {QColor(0xff, 0xd0, 0x00), 2},
    {QColor(0x00, 0x00, 0x00), 1},
}};

// The room the corner mark and its halo take from the cell's right edge.
int MarkRoom(int cellHeight) {
    // At a height of 26 this is 9.12 + 3 = 12.12, rounded up to 13, plus 1 for the cell's border:
    // 14.
    return static_cast<int>(std::ceil(MarkSide(cellHeight) + 2 * kMarkHalo)) + 1;
}

// The room the pointer of the first working day takes from the cell's left edge (see
// Pointer: a third of the inner height tall, four fifths of that wide, 2 px in).
int PointerRoom(int cellHeight) {
    // The 1 is the cell's border. At a height of 26: 1 + 2 + 24 / 3 * 0.8 = 9.4, rounded up to 10.
    return static_cast<int>(std::ceil(1 + 2 + (cellHeight - 2) / 3.0 * 0.8));
}

// Where a day's digits go: between the pointer's room on the left and the corner mark's on
// the right, so that no mark reaches them; the same in every cell, so that they line up.
QRect DigitsRect(const QRect& cell) {
    const int left = PointerRoom(cell.height()) + kMarkGap;
    // The last working day's pointer stands on this side too, but it needs less room than the
    // corner mark, so it gets no allowance of its own.
    const int right = MarkRoom(cell.height()) + kMarkGap;
    return QRect(cell.left() + left, cell.top(), std::max(0, cell.width() - left - right),
                 cell.height());
}

// Room for two bold digits with the marks beside them.
QSize CellSize(const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics fm(font);
    const int height = fm.height() + 8;
    // Both weights are measured because leave days are drawn bold and the others are not, while
    // one cell size must serve both. With text 18 px high and digits 16 px wide the cell is 26
    // high and 10 + 14 + 2 + 16 + 1 = 43 wide.
    const int digits = std::max(QFontMetrics(bold).horizontalAdvance(QStringLiteral("88")),
                                fm.horizontalAdvance(QStringLiteral("88")));
    const int width = PointerRoom(height) + MarkRoom(height) + 2 * kMarkGap + digits + 1;
    return {std::max(width, 28), height};
}

QString Capitalised(QString text) {
    // Standalone month names are lower case in some languages, Russian among them, and here they
    // open a title.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The column of a weekday, counted from the locale's first day of the week.
int ColumnOf(int dayOfWeek) {
    // The + 7 keeps the left operand from going negative. Wednesday (3) falls in column 2 when
    // weeks start on Monday (1), and in column 3 when they start on Sunday (7).
    return (dayOfWeek - static_cast<int>(QLocale().firstDayOfWeek()) + 7) % 7;
}

}  // namespace

// Paints in layers from the bottom up: fill, working day frame, cursor ring, digits, corner mark,
// pointer. A later layer covers an earlier one, so the order decides what stays readable. The
// outermost pixel of the cell is left unpainted and separates neighbours. The painter gets its
// font, pen, brush and hints back at the end.
void PaintDayCell(QPainter& painter, const QRect& cell, const DayKinds& marks, const QString& text,
                  const QPalette& palette, bool cursor) {
    painter.save();
    // Off for the fills and the frame, whose edges lie on whole pixels; it is turned on below for
    // the slanted shapes.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect inner = cell.adjusted(1, 1, -1, -1);

    QColor textColour = palette.color(QPalette::Text);
    // A leave day takes its fill and text colour from the leave alone, so the day-off shade and
    // its text colour apply just outside the leave.
    if (marks.inLeave) {
        day_paint::PaintLeaveFill(painter, inner, marks.counted, marks.weekend);
        textColour = marks.counted ? QColor(Qt::white) : QColor(Qt::black);
    } else {
        painter.fillRect(inner, palette.color(QPalette::Base));
        day_paint::PaintDayOffShade(painter, inner, marks.IsDayOff(), marks.weekend);
        if (marks.IsDayOff()) textColour = kDayOffText;
    }

    if (marks.lastWorkDay || marks.firstWorkDay) {
        painter.setPen(QPen(kWorkDayFrame, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 px wide and covers 1 px on either side of its line, so the inset keeps the
        // frame within the inner rectangle.
        painter.drawRect(QRectF(inner).adjusted(1, 1, -1, -1));
    }
    if (cursor) {
        // Beneath the digits and the corner mark, which stay readable.
        QRect ring = inner;
        for (const CursorBand& band : kCursorBands) {
            // Each pass draws a ring 1 px thick and shrinks the rectangle by one, so the three
            // bands take 1 + 2 + 1 = 4 px from each side: an inner square of 24 px keeps 16 in the
            // middle.
            for (int i = 0; i < band.width; ++i) {
                painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), band.colour);
                painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), band.colour);
                painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), band.colour);
                painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), band.colour);
                ring.adjust(1, 1, -1, -1);
            }
        }
    }

    QFont font = painter.font();
    font.setBold(marks.inLeave);
    painter.setFont(font);
    painter.setPen(textColour);
    painter.drawText(DigitsRect(cell), Qt::AlignCenter, text);

    painter.setRenderHint(QPainter::Antialiasing, true);
    const double side = MarkSide(cell.height());
    // Set in by the halo's width at the top and right, so that the halo ends at the inner edge
    // instead of running into the next cell.
    const QRectF corner(inner.right() + 1 - kMarkHalo - side, inner.top() + kMarkHalo, side, side);
    day_paint::PaintCornerMark(
        painter, corner,
        day_paint::CornerMarkOf(marks.holiday, marks.movedDayOff, marks.workingWeekend), kMarkHalo);
    if (marks.lastWorkDay || marks.firstWorkDay) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kWorkDayFrame);
        // A day that is both the last and the first working day gets just the pointer to the
        // right.
        painter.drawPolygon(Pointer(inner, marks.lastWorkDay));
    }
    painter.restore();
}

// Screen readers meet each shown day as an item of the view's list. The items stand for
// dates, not places, so they stay right when the leave and its months change.
namespace {

// Keeps no copy of the day's state: name, place and selection are asked of the view at each call,
// and IsThere turns false once ShowLeave has taken the day out of the shown months.
class DayAccessible : public platform::ViewItemAccessible {
public:
    DayAccessible(LeaveCalendarView* view, QDate day)
        : ViewItemAccessible(view, QAccessible::ListItem), m_view(view), m_day(day) {}

protected:
    bool IsThere() const override { return m_view->IndexOfDay(m_day) >= 0; }
    QString Name() const override { return AccessibleDayName(m_view->Leave(), m_day); }
    QRect Place() const override { return m_view->DayRect(m_day); }
    bool IsSelected() const override { return m_view->CurrentDay() == m_day; }

private:
    LeaveCalendarView* m_view;  // while the item is valid
    QDate m_day;
};

// Children are numbered as the view numbers its days, from 0 for the first day of the first shown
// month. Each query goes through a date, so an answer fits the months shown at that moment.
class ViewAccessible : public QAccessibleWidget {
public:
    explicit ViewAccessible(LeaveCalendarView* view)
        : QAccessibleWidget(view, QAccessible::List, CalendarView::tr("Календарь отпуска")) {}

    int childCount() const override { return View()->DayCount(); }

    QAccessibleInterface* child(int index) const override {
        const QDate day = View()->DayAtIndex(index);
        if (!day.isValid()) return nullptr;
        // Keyed by date and not by index: when the first month changes, index 0 means another day,
        // while the Julian day still names the same one.
        return m_days.Get(day.toJulianDay(), [&] { return new DayAccessible(View(), day); });
    }

    int indexOfChild(const QAccessibleInterface* item) const override {
        // An item this list does not know and a day that is no longer shown both give -1.
        const std::optional<qint64> day = m_days.KeyOf(item);
        return day ? View()->IndexOfDay(QDate::fromJulianDay(*day)) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // The point comes in screen coordinates, while DayAt works in the viewport's. A point in a
        // gap or on a title gives an invalid day, then index -1, then no child.
        const QPoint at = View()->viewport()->mapFromGlobal(QPoint(x, y));
        const int index = View()->IndexOfDay(View()->DayAt(at));
        return index >= 0 ? child(index) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        if (!View()->hasFocus()) return nullptr;
        const int index = View()->IndexOfDay(View()->CurrentDay());
        return index >= 0 ? child(index) : nullptr;
    }

private:
    LeaveCalendarView* View() const { return static_cast<LeaveCalendarView*>(widget()); }

    // Mutable because Qt asks for children through const methods, while the items are made on
    // demand.
    mutable platform::ViewItems<qint64> m_days;  // by Julian day
};

QAccessibleInterface* CreateViewAccessible(const QString& className, QObject* object) {
    // The class name and widget type are checked before the cast. Null for anything else lets Qt
    // go on to its other factories.
    if (className == QLatin1String("LeaveCalendarView") && object && object->isWidgetType())
        return new ViewAccessible(static_cast<LeaveCalendarView*>(object));
    return nullptr;
}

}  // namespace

LeaveCalendarView::LeaveCalendarView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The initialiser of a static runs once, so the first view built installs the factory for the
    // later ones too.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(CreateViewAccessible);
        return true;
    }();
    (void)factoryInstalled;

    setFocusPolicy(Qt::StrongFocus);
    // Months wrap into rows to suit the width, so scrolling is vertical.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    setAccessibleName(CalendarView::tr("Календарь отпуска"));
}

// The order matters: the range of months comes first, because the cursor is checked against it,
// and the scroll range is worked out from it as well.
void LeaveCalendarView::ShowLeave(const ShownLeave& leave) {
    m_leave = leave;
    const auto first = m_leave.FirstMonth();
    const auto last = m_leave.LastMonth();
    const int oldCount = m_monthCount;
    if (first && last && *first <= *last) {
        m_firstMonth = *first;
        // Both end months count. From December to February of the next year: 1 * 12 + 2 - 12 + 1 =
        // 3.
        m_monthCount = (last->year() - first->year()) * 12 + last->month() - first->month() + 1;
    } else {
        // Without a usable range the view is empty: DayCount is 0, IndexOfDay gives -1 for
        // whatever day it is asked, and the cursor below becomes a null date.
        m_firstMonth = {};
        m_monthCount = 0;
    }

    // The cursor stays where the user left it while that day is shown; otherwise it goes
    // to the leave's first day.
    if (IndexOfDay(m_cursor) < 0) {
        const auto from = ToQDate(m_leave.Values().dateFrom);
        // When the leave's first day is missing or lies outside the shown months, the first shown
        // day takes the cursor.
        m_cursor = from && IndexOfDay(*from) >= 0 ? *from : DayAtIndex(0);
    }
    // The size hints depend on the number of months and not on which months they are, so an equal
    // count needs no new layout.
    if (oldCount != m_monthCount) updateGeometry();
    UpdateScrollRange();
    viewport()->update();
    if (QAccessible::isActive() && hasFocus()) {
        // The day under the cursor can get a new description without the cursor moving, for
        // instance by joining the leave, and no focus event would tell a screen reader of it.
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        changed.setChild(IndexOfDay(m_cursor));
        QAccessible::updateAccessibility(&changed);
    }
}

int LeaveCalendarView::DayCount() const {
    if (m_monthCount == 0) return 0;
    // The end is the first day after the shown months and is not counted: January and February of
    // a common year give 59.
    const QDate end = m_firstMonth.addMonths(m_monthCount);
    return static_cast<int>(m_firstMonth.daysTo(end));
}

QDate LeaveCalendarView::DayAtIndex(int index) const {
    // The inverse of IndexOfDay. A null date here and -1 there both mean "not shown", and callers
    // pass either on without a check of their own.
    if (index < 0 || index >= DayCount()) return {};
    return m_firstMonth.addDays(index);
}

int LeaveCalendarView::IndexOfDay(QDate day) const {
    if (!day.isValid() || m_monthCount == 0) return -1;
    // Kept in 64 bits until the range is checked, since a far date could be too many days away for
    // an int.
    const qint64 index = m_firstMonth.daysTo(day);
    return index >= 0 && index < DayCount() ? static_cast<int>(index) : -1;
}

// Moves the cursor and scrolls to it, but emits no signal: walking over days with the arrow keys
// does not change the leave. A day that is not shown is ignored.
void LeaveCalendarView::SetCurrentDay(QDate day) {
    if (IndexOfDay(day) < 0) return;
    m_cursor = day;
    const QRect cell = DayRect(day);
    const Metrics m = GetMetrics();
    // The whole month in sight when it fits, else at least the day.
    const int month = (day.year() - m_firstMonth.year()) * 12 + day.month() - m_firstMonth.month();
    const QRect monthRect = MonthRect(month);
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    if (monthRect.height() <= height) {
        // MonthRect has the scroll position taken off already, so a negative top is the distance
        // to scroll back. At value 300 with top -120 and margin 8 the new value is 172, which puts
        // the month 8 px below the viewport's top. The scroll bar itself limits the value to its
        // range.
        if (monthRect.top() < 0) bar->setValue(bar->value() + monthRect.top() - m.margin);
        else if (monthRect.bottom() > height) bar->setValue(bar->value() + monthRect.bottom() - height + m.margin);
    } else if (cell.top() < 0 || cell.bottom() > height) {
        bar->setValue(bar->value() + cell.top() - m.margin);
    }
    viewport()->update();
    AnnounceCursor();
}

LeaveCalendarView::Metrics LeaveCalendarView::GetMetrics() const {
    const QFontMetrics fm = fontMetrics();
    Metrics m{};
    const QSize cell = CellSize(font());
    m.cellWidth = cell.width();
    m.cellHeight = cell.height();
    m.titleHeight = fm.height() + 8;
    m.headerHeight = fm.height() + 4;
    m.monthWidth = 7 * m.cellWidth;
    // Six weeks are allowed for in each month so that rows line up. Six are needed when a month of
    // 31 days starts in the last column: 6 + 31 = 37 places, more than the 35 of five weeks.
    m.monthHeight = m.titleHeight + m.headerHeight + 6 * m.cellHeight;
    m.gapX = m.cellWidth * 2 / 3;
    m.gapY = fm.height();
    m.margin = 8;
    return m;
}

int LeaveCalendarView::Columns() const {
    if (m_monthCount == 0) return 1;
    const Metrics m = GetMetrics();
    // Worked out from the whole width inside the frame, whether the scroll bar shows or
    // not: the bar then follows from the columns, never the columns from the bar.
    const int inside = width() - 2 * frameWidth();
    const auto fit = [&](int width) {
        // There is one gap fewer than there are months, so one gap is added to the width before
        // dividing. With months 301 px wide, gaps of 28 and a width of 1000: (1000 - 16 + 28) /
        // 329 = 3. A narrow window still gets one column, and the early return above ensures that
        // the upper limit is at least 1.
        return std::clamp((width - 2 * m.margin + m.gapX) / (m.monthWidth + m.gapX), 1, m_monthCount);
    };
    const int columns = fit(inside);
    // First tried as if no scroll bar were needed. If the rows are then too tall, the bar will
    // show, and its width is no longer there for months.
    if (ContentHeight(columns) <= height() - 2 * frameWidth()) return columns;
    return fit(inside - verticalScrollBar()->sizeHint().width());
}

int LeaveCalendarView::ContentHeight(int columns) const {
    if (m_monthCount == 0) return 0;
    const Metrics m = GetMetrics();
    // Rounded up, so that a part-filled last row counts: 5 months in 3 columns take 2 rows.
    const int rows = (m_monthCount + columns - 1) / columns;
    return 2 * m.margin + rows * m.monthHeight + (rows - 1) * m.gapY;
}

QRect LeaveCalendarView::MonthRect(int index) const {
    // The empty rectangle contains no point, and DayAt relies on that for places after the last
    // month.
    if (index < 0 || index >= m_monthCount) return {};
    const Metrics m = GetMetrics();
    const int columns = Columns();
    const int used = columns * m.monthWidth + (columns - 1) * m.gapX;
    // The columns are centred in the viewport, but never start closer to the edge than the margin.
    const int left = std::max(m.margin, (viewport()->width() - used) / 2);
    const int row = index / columns;
    const int column = index % columns;
    return QRect(left + column * (m.monthWidth + m.gapX),
                 m.margin + row * (m.monthHeight + m.gapY) - verticalScrollBar()->value(),
                 m.monthWidth, m.monthHeight);
}

QRect LeaveCalendarView::DayRect(QDate day) const {
    if (IndexOfDay(day) < 0) return {};
    const Metrics m = GetMetrics();
    const int month = (day.year() - m_firstMonth.year()) * 12 + day.month() - m_firstMonth.month();
    const QRect monthRect = MonthRect(month);
    // Places are counted from the top left of the day grid, with the blanks before the 1st
    // included. With weeks from Monday and a month that opens on a Thursday, lead is 3, so the 9th
    // has slot 11: second row, fifth column.
    const int lead = ColumnOf(QDate(day.year(), day.month(), 1).dayOfWeek());
    const int slot = lead + day.day() - 1;
    return QRect(monthRect.left() + (slot % 7) * m.cellWidth,
                 monthRect.top() + m.titleHeight + m.headerHeight + (slot / 7) * m.cellHeight,
                 m.cellWidth, m.cellHeight);
}

// Reverses DayRect: first the month under the point, then the place in its grid, then the day. The
// gaps, titles, weekday names and blank places give a null date.
QDate LeaveCalendarView::DayAt(QPoint point) const {
    if (m_monthCount == 0) return {};
    const Metrics m = GetMetrics();
    const int columns = Columns();
    const QRect first = MonthRect(0);
    const int column = (point.x() - first.left()) / (m.monthWidth + m.gapX);
    const int row = (point.y() - first.top()) / (m.monthHeight + m.gapY);
    // Division rounds towards zero, so a point slightly left of or above the first month would
    // pass for column or row 0; these comparisons catch it.
    if (point.x() < first.left() || point.y() < first.top() || column >= columns) return {};
    const int index = row * columns + column;
    const QRect monthRect = MonthRect(index);
    // Turns away points in the gaps between months as well as places past the last month in a
    // part-filled row.
    if (!monthRect.contains(point)) return {};
    const int y = point.y() - monthRect.top() - m.titleHeight - m.headerHeight;
    if (y < 0) return {};
    const QDate month = MonthAt(index);
    const int slot = y / m.cellHeight * 7 + (point.x() - monthRect.left()) / m.cellWidth;
    // Takes the leading blanks off again: slot 11 with three blanks is the 9th. Places before the
    // 1st or after the month's end fail the next check.
    const int day = slot - ColumnOf(month.dayOfWeek()) + 1;
    if (day < 1 || day > month.daysInMonth()) return {};
    return QDate(month.year(), month.month(), day);
}

// Answers for a proposed width, so unlike Columns it does not look at the present size. It takes
// the columns sizeHint would choose, or fewer if they do not fit: five months are meant for 3
// columns, but where 2 fit they need 3 rows.
int LeaveCalendarView::HeightForWidth(int width) const {
    const Metrics m = GetMetrics();
    const int months = std::clamp(m_monthCount, 1, kHintMonths);
    const int inside = width - 2 * frameWidth() -
                       (m_monthCount > kHintMonths ? verticalScrollBar()->sizeHint().width() : 0);
    const int fit = std::max(1, (inside - 2 * m.margin + m.gapX) / (m.monthWidth + m.gapX));
    const int columns = std::min(fit, months <= kHintColumns ? months
                                      : months <= 6          ? 3
                                                             : kHintColumns);
    const int rows = (months + columns - 1) / columns;
    return 2 * m.margin + rows * m.monthHeight + (rows - 1) * m.gapY + 2 * frameWidth();
}

QSize LeaveCalendarView::sizeHint() const {
    const Metrics m = GetMetrics();
    const int months = std::clamp(m_monthCount, 1, kHintMonths);
    // Up to four months stand in one row, five or six in two rows of three, and more in rows of
    // four. An empty view counts as one month, so it still asks for some room.
    const int columns = months <= kHintColumns ? months : months <= 6 ? 3 : kHintColumns;
    const int rows = (months + columns - 1) / columns;
    int width = 2 * m.margin + columns * m.monthWidth + (columns - 1) * m.gapX + 2 * frameWidth();
    const int height = 2 * m.margin + rows * m.monthHeight + (rows - 1) * m.gapY + 2 * frameWidth();
    if (m_monthCount > kHintMonths) width += verticalScrollBar()->sizeHint().width();
    return {width, height};
}

QSize LeaveCalendarView::minimumSizeHint() const {
    // A month across and a few of its weeks down: the view scrolls, and a small screen
    // leaves room for the legend and the buttons too.
    const Metrics m = GetMetrics();
    return {
        2 * m.margin + m.monthWidth + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
        2 * m.margin + m.titleHeight + m.headerHeight + 2 * m.cellHeight + 2 * frameWidth()};
}

void LeaveCalendarView::UpdateScrollRange() {
    const Metrics m = GetMetrics();
    // Taken from the widget's height inside the frame, as in Columns, so that both judge by the
    // same height whether the content fits.
    const int height = this->height() - 2 * frameWidth();
    QScrollBar* bar = verticalScrollBar();
    // Has to be worked out again whenever the months, the size or the font change; ShowLeave,
    // resizeEvent and changeEvent see to that. A range of zero hides the bar.
    bar->setRange(0, std::max(0, ContentHeight(Columns()) - height));
    bar->setSingleStep(m.cellHeight);
    bar->setPageStep(height);
}

void LeaveCalendarView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    if (m_monthCount == 0) return;
    const Metrics m = GetMetrics();
    const QLocale locale = platform::InterfaceLocale();
    const QRect visible = viewport()->rect();
    QFont titleFont = font();
    titleFont.setBold(true);

    // Straight to the first row in sight: a leave that runs into the far future has
    // thousands of months above it.
    const int columns = Columns();
    // Rows repeat at the month height plus the gap. With 204 + 18 = 222 px per row and a scroll
    // value of 1000, (1000 - 8) / 222 = 4, so painting starts at the fifth row.
    const int firstRow = std::max(0, (verticalScrollBar()->value() - m.margin) / (m.monthHeight + m.gapY));
    for (int index = firstRow * columns; index < m_monthCount; ++index) {
        const QRect monthRect = MonthRect(index);
        // Rows run downwards, so the first month below the viewport ends the work.
        if (monthRect.top() > visible.bottom()) break;
        // The starting row may show nothing but the gap beneath it.
        if (!monthRect.intersects(visible)) continue;
        const QDate month = MonthAt(index);

        painter.setFont(titleFont);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(monthRect.left(), monthRect.top(), monthRect.width(), m.titleHeight),
                         Qt::AlignCenter,
                         Capitalised(locale.standaloneMonthName(month.month())) + QLatin1Char(' ') +
                             QString::number(month.year()));
        painter.setFont(font());
        for (int column = 0; column < 7; ++column) {
            // Turns a column back into a weekday from 1 to 7: with weeks from Sunday (7), column 0
            // gives 7 and column 1 gives 1.
            const int dayOfWeek = (static_cast<int>(locale.firstDayOfWeek()) - 1 + column) % 7 + 1;
            painter.setPen(palette().color(QPalette::PlaceholderText));
            // Over the digits of the days below it.
            const QRect digits = DigitsRect(QRect(monthRect.left() + column * m.cellWidth,
                                                  monthRect.top(), m.cellWidth, m.cellHeight));
            painter.drawText(QRect(digits.left(), monthRect.top() + m.titleHeight, digits.width(),
                                   m.headerHeight),
                             Qt::AlignCenter | Qt::TextDontClip,
                             locale.standaloneDayName(dayOfWeek, QLocale::ShortFormat));
        }
        // Without the focus the keys go elsewhere, so the ring is not drawn; the focus events
        // repaint to show or remove it.
        const bool cursorShown = hasFocus();
        for (int day = 1; day <= month.daysInMonth(); ++day) {
            const QDate date(month.year(), month.month(), day);
            PaintDayCell(painter, DayRect(date), KindsOf(m_leave, date), QString::number(day),
                         palette(), cursorShown && date == m_cursor);
        }
    }
}

void LeaveCalendarView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new width can change the number of columns and with it the height of the content.
    UpdateScrollRange();
}

void LeaveCalendarView::scrollContentsBy(int, int) {
    // Repaints instead of shifting pixels: MonthRect reads the scroll bar's value, so the next
    // paint puts the months in their new places.
    viewport()->update();
}

void LeaveCalendarView::Choose(QDate day, bool last) {
    if (IndexOfDay(day) < 0) return;
    // Set before the signal goes out. If a receiver answers by calling ShowLeave, the cursor stays
    // on the chosen day as long as that day is still shown.
    m_cursor = day;
    viewport()->update();
    if (last) {
        emit LastDayChosen(day);
    } else {
        emit FirstDayChosen(day);
    }
}

void LeaveCalendarView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QDate day = DayAt(event->position().toPoint());
    if (!day.isValid()) return;
    setFocus(Qt::MouseFocusReason);
    // Shift makes the day the leave's last one, here as with the keyboard.
    Choose(day, event->modifiers().testFlag(Qt::ShiftModifier));
}

void LeaveCalendarView::mouseReleaseEvent(QMouseEvent* event) {
    // The press has chosen the day already.
    if (event->button() == Qt::LeftButton) event->accept();
    else QAbstractScrollArea::mouseReleaseEvent(event);
}

void LeaveCalendarView::keyPressEvent(QKeyEvent* event) {
    QDate next;
    // A case that finds no date leaves next null, as Home does for a leave without a first day,
    // and the check at the end then ignores the key.
    switch (event->key()) {
        case Qt::Key_Left: next = m_cursor.addDays(-1); break;
        case Qt::Key_Right: next = m_cursor.addDays(1); break;
        case Qt::Key_Up: next = m_cursor.addDays(-7); break;
        case Qt::Key_Down: next = m_cursor.addDays(7); break;
        // QDate::addMonths falls back to the month's last day where the date does not exist, so
        // from the 31st the cursor may come to the 30th or 28th.
        case Qt::Key_PageUp: next = m_cursor.addMonths(-1); break;
        case Qt::Key_PageDown: next = m_cursor.addMonths(1); break;
        case Qt::Key_Home:
            if (const auto from = ToQDate(m_leave.Values().dateFrom)) next = *from;
            break;
        case Qt::Key_End:
            if (const auto to = ToQDate(m_leave.Values().dateTo)) next = *to;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Chooses the day under the cursor and returns, since there is no move to make.
            Choose(m_cursor, event->modifiers().testFlag(Qt::ShiftModifier));
            return;
        default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // At the edge of the shown months the cursor stops.
    if (IndexOfDay(next) >= 0) SetCurrentDay(next);
}

void LeaveCalendarView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(CalendarView::tr("Копировать"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* exportFile = menu.addAction(CalendarView::tr("Экспорт в календарь..."));
    // A menu opened from the keyboard has no meaningful mouse position, so it appears at the
    // cursor's day.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : viewport()->mapToGlobal(DayRect(m_cursor).center());
    // Waits until the menu closes. Dismissing it returns null, which matches neither action.
    QAction* chosen = menu.exec(at);
    if (chosen == copy) emit CopyRequested();
    else if (chosen == exportFile) emit ExportRequested();
}

void LeaveCalendarView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // After the view itself, which the toolkit announces once the focus has moved: the day
    // is what a screen reader says last.
    QMetaObject::invokeMethod(this, &LeaveCalendarView::AnnounceCursor, Qt::QueuedConnection);
}

void LeaveCalendarView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LeaveCalendarView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // The sizes are not stored, so a new font needs just fresh size hints and a fresh scroll
    // range.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        UpdateScrollRange();
    }
}

void LeaveCalendarView::AnnounceCursor() {
    // The focus is checked again because focusInEvent queues this call, and the focus may have
    // moved on before it runs.
    if (!QAccessible::isActive() || !hasFocus()) return;
    const int index = IndexOfDay(m_cursor);
    if (index < 0) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // The index is the child number in ViewAccessible, so the event refers to that day's item and
    // not to the view as a whole.
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

namespace {

struct LegendEntry {
    DayKinds marks;
    const char16_t* sample;
    const char* text;         // translated in the context CalendarView
    bool productionCalendar;  // a mark only the production calendar sets
};

// Shown in this order. Marks not named in an entry keep their defaults. QT_TRANSLATE_NOOP just
// marks the text for the translation tools; the constructor translates it through tr when it makes
// the label.
const std::array<LegendEntry, 8> kLegendEntries{{
    {{.inLeave = true, .counted = true},
     u"9",
     QT_TRANSLATE_NOOP("CalendarView", "День отпуска, входит в продолжительность"),
     false},
    {{.inLeave = true, .weekend = true},
     u"14",
     QT_TRANSLATE_NOOP("CalendarView", "День отпуска, не входит в продолжительность"),
     false},
    {{.weekend = true}, u"7", QT_TRANSLATE_NOOP("CalendarView", "Выходной день"), false},
    {{.holiday = true}, u"12", QT_TRANSLATE_NOOP("CalendarView", "Праздничный день"), false},
    {{.movedDayOff = true},
     u"13",
     QT_TRANSLATE_NOOP("CalendarView", "Перенесённый выходной"),
     true},
    {{.workingWeekend = true},
     u"1",
     QT_TRANSLATE_NOOP("CalendarView", "Рабочая суббота или воскресенье"),
     true},
    {{.lastWorkDay = true},
     u"6",
     QT_TRANSLATE_NOOP("CalendarView", "Последний рабочий день перед отпуском"),
     false},
    {{.firstWorkDay = true},
     u"23",
     QT_TRANSLATE_NOOP("CalendarView", "Первый рабочий день после отпуска"),
     false},
}};

}  // namespace

LeaveCalendarLegend::LeaveCalendarLegend(QWidget* parent) : QWidget(parent) {
    setAccessibleName(CalendarView::tr("Обозначения"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(2);
    const QSize cell = CellSize(font());
    const qreal ratio = devicePixelRatioF();
    for (const LegendEntry& entry : kLegendEntries) {
        // Sized in device pixels but drawn in logical ones: at a ratio of 2 a cell of 43 x 26 gets
        // a pixmap of 86 x 52, and the painter still works in 43 x 26. This keeps the samples
        // sharp on dense screens.
        QPixmap sample(cell * ratio);
        sample.setDevicePixelRatio(ratio);
        sample.fill(palette().color(QPalette::Window));
        {
            // In its own block so that the painter has finished with the pixmap before the label
            // takes it.
            QPainter painter(&sample);
            painter.setFont(font());
            PaintDayCell(painter, QRect(QPoint(0, 0), cell), entry.marks,
                         QString::fromUtf16(entry.sample), palette());
        }
        // The labels belong to this widget as its children; m_rows just refers to them, and
        // Arrange can take them out of the grid without deleting them.
        auto* picture = new QLabel(this);
        picture->setPixmap(sample);
        auto* text = new QLabel(CalendarView::tr(entry.text), this);
        m_rows.push_back({picture, text, entry.productionCalendar});
    }
    Arrange();
}

void LeaveCalendarLegend::SetProductionCalendarShown(bool shown) {
    if (shown == m_productionCalendar) return;
    m_productionCalendar = shown;
    Arrange();
}

void LeaveCalendarLegend::SetColumns(int columns) {
    // Arrange has grid columns for two legend columns at most, and it divides by this number, so
    // zero must not get through.
    columns = std::clamp(columns, 1, 2);
    if (columns == m_columns) return;
    m_columns = columns;
    Arrange();
}

// Takes all the labels out of the grid and puts back those that are to be seen, so hidden rows
// leave no holes and the remaining ones close up.
void LeaveCalendarLegend::Arrange() {
    for (const Row& row : m_rows) {
        m_grid->removeWidget(row.picture);
        m_grid->removeWidget(row.text);
    }
    // Clears the stretch a two-column layout gave to grid column 3, which would otherwise go on
    // taking width after a change to one column.
    for (int column = 0; column < 4; ++column) m_grid->setColumnStretch(column, 0);
    // The pointers stay good because m_rows does not change while they are in use.
    std::vector<const Row*> shown;
    for (const Row& row : m_rows) {
        const bool visible = !row.productionCalendar || m_productionCalendar;
        row.picture->setVisible(visible);
        row.text->setVisible(visible);
        if (visible) shown.push_back(&row);
    }
    // Down the first column, then down the second.
    const int count = static_cast<int>(shown.size());
    // Rounded up, so the first column is the longer one when the count is odd. Eight entries in
    // two columns make 4 rows, and six make 3.
    const int rows = std::max(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i) {
        // A legend column takes two grid columns, picture and text. With 4 rows, entry 5 goes to 5
        // / 4 * 2 = 2, in row 1.
        const int column = i / rows * 2;
        m_grid->addWidget(shown[static_cast<std::size_t>(i)]->picture, i % rows, column);
        m_grid->addWidget(shown[static_cast<std::size_t>(i)]->text, i % rows, column + 1);
    }
    // The spare width goes to the texts, which keeps each picture next to its own text.
    m_grid->setColumnStretch(1, 1);
    if (m_columns > 1) m_grid->setColumnStretch(3, 1);
    m_grid->invalidate();
    updateGeometry();
}
