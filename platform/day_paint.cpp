/*
 * Chooses and draws what marks a day: fills for the whole cell and a small shape for its corner.
 * The fill painters take their brushes from the list functions and lay them in list order, so a
 * caller that batches fills from the same lists gets the same layers. A corner mark is first
 * picked from the day's flags, then built as a polygon and stroked twice.
 */
#include "platform/day_paint.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <numbers>

namespace day_paint {

// The order of the tests is the precedence: a day that is both a holiday and a working weekend
// gets the holiday mark.
CornerMark CornerMarkOf(bool holiday, bool movedDayOff, bool workingWeekend) {
    if (holiday) return CornerMark::holiday;
    if (movedDayOff) return CornerMark::movedDayOff;
    if (workingWeekend) return CornerMark::workingWeekend;
    return CornerMark::none;
}

QPolygonF Star(const QRectF& box) {
    QPolygonF star;
    const QPointF centre = box.center();
    const double outer = box.width() / 2;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, since y grows downwards, and steps 36 degrees between outer and
        // inner points. A box 10 wide gives radii 5 and 2.25; height plays no part in the size.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return star;
}

QPolygonF Diamond(const QRectF& box) {
    const QPointF c = box.center();
    return QPolygonF{QPointF(c.x(), box.top()), QPointF(box.right(), c.y()),
                     QPointF(c.x(), box.bottom()), QPointF(box.left(), c.y())};
}

void PaintCornerMark(QPainter& painter, const QRectF& box, CornerMark mark, double halo) {
    QPolygonF shape;
    QColor fill, line;
    switch (mark) {
        case CornerMark::none: return;
        case CornerMark::holiday:
            shape = Star(box), fill = kHolidayFill, line = kHolidayLine;
            break;
        case CornerMark::movedDayOff:
            shape = Diamond(box.adjusted(0.5, 0, -0.5, 0)), fill = kMovedFill, line = kMovedLine;
            break;
        case CornerMark::workingWeekend:
            shape = QPolygonF(box.adjusted(1.5, 1.5, -1.5, -1.5)), fill = kWorkingFill,
            line = kWorkingLine;
            break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The pen is centred on the outline, so doubling the width leaves `halo` outside: 1.5 gives a
    // 3-wide stroke. The fill drawn next covers its inner half.
    painter.setPen(
        QPen(QColor(255, 255, 255, 220), 2 * halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(shape);
    painter.setPen(QPen(line, 1));
    painter.setBrush(fill);
    painter.drawPolygon(shape);
    painter.restore();
}

void PaintDayOffShade(QPainter& painter, const QRect& area, bool dayOff, bool weekend) {
    for (const QBrush& brush : DayOffShadeBrushes(dayOff, weekend)) painter.fillRect(area, brush);
}

void PaintLeaveFill(QPainter& painter, const QRect& area, bool counted, bool weekend) {
    for (const QBrush& brush : LeaveFillBrushes(counted, weekend)) painter.fillRect(area, brush);
}

QList<QBrush> DayOffShadeBrushes(bool dayOff, bool weekend) {
    QList<QBrush> brushes;
    if (dayOff) brushes << QBrush(kDayOffFill);
    if (weekend) brushes << QBrush(kWeekendDots, Qt::Dense6Pattern);
    return brushes;
}

QList<QBrush> LeaveFillBrushes(bool counted, bool weekend) {
    // An uncounted day ignores `weekend`. The solid brush must come first, or it would hide the
    // pattern.
    if (!counted) return {QBrush(kUncountedFill), QBrush(kUncountedHatch, Qt::BDiagPattern)};
    if (weekend) return {QBrush(kCountedFill), QBrush(kWeekendDotsOnLeave, Qt::Dense6Pattern)};
    return {QBrush(kCountedFill)};
}

}  // namespace day_paint
