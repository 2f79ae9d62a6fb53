// The colours and marks every picture of days in the program shares: the calendar view of a
// leave, the department schedule's year on screen and on paper. Each mark also has a shape
// or a pattern of its own, so that no two differ by colour alone, on screen or on a grey
// printout.
#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRect>
#include <QRectF>

class QPainter;

namespace day_paint {

inline const QColor kCountedFill(0x2a, 0x62, 0xa8);    // a day of leave that counts
inline const QColor kUncountedFill(0xd6, 0xe4, 0xf5);  // a day of leave that does not
inline const QColor kUncountedHatch(0x4a, 0x7f, 0xc0);
inline const QColor kDayOffFill(0xee, 0xee, 0xee);
inline const QColor kDayOffText(0xb3, 0x26, 0x1e);
inline const QColor kWeekendDots(0x80, 0x80, 0x80);
inline const QColor kWeekendDotsOnLeave(0xa8, 0xc4, 0xe8);
inline const QColor kHolidayFill(0xd3, 0x2f, 0x2f);
inline const QColor kHolidayLine(0x7a, 0x10, 0x10);
inline const QColor kMovedFill(0xe0, 0x7b, 0x00);
inline const QColor kMovedLine(0x7a, 0x43, 0x00);
inline const QColor kWorkingFill(0x2e, 0x7d, 0x32);
inline const QColor kWorkingLine(0x17, 0x4a, 0x1a);
inline const QColor kWorkDayFrame(0x20, 0x20, 0x20);

// The mark in a day's corner: a star for a holiday, a diamond for a moved day off, a
// square for a weekend day made a working day.
enum class CornerMark { none, holiday, movedDayOff, workingWeekend };

CornerMark CornerMarkOf(bool holiday, bool movedDayOff, bool workingWeekend);

// A five-pointed star inside the square; a diamond touching the box's sides.
QPolygonF Star(const QRectF& box);
QPolygonF Diamond(const QRectF& box);

// The mark inside `box`, with a light halo of `halo` around it that keeps it apart from any
// fill under it.
void PaintCornerMark(QPainter& painter, const QRectF& box, CornerMark mark, double halo = 1.5);

// The fill of a day that is not part of a leave: grey for a day off, and dots over a
// weekend day that stays off; nothing for a working day.
void PaintDayOffShade(QPainter& painter, const QRect& area, bool dayOff, bool weekend);

// The fill of a day of a leave: solid when it counts in the leave's duration, hatched when
// it does not; dots over a weekend day that counts.
void PaintLeaveFill(QPainter& painter, const QRect& area, bool counted, bool weekend);

// The brushes of the two fills above, the lowest first, for whoever lays many days' fills at
// once.
QList<QBrush> DayOffShadeBrushes(bool dayOff, bool weekend);
QList<QBrush> LeaveFillBrushes(bool counted, bool weekend);

}  // namespace day_paint
