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

#include "platform/day_palette.h"

class QPainter;

namespace day_paint {

// The palette's colours (platform/day_palette.h) as the painter takes them.
inline const QColor kCountedFill{QRgb(day_palette::kCountedFill)};
inline const QColor kUncountedFill{QRgb(day_palette::kUncountedFill)};
inline const QColor kUncountedHatch{QRgb(day_palette::kUncountedHatch)};
inline const QColor kDayOffFill{QRgb(day_palette::kDayOffFill)};
inline const QColor kDayOffText{QRgb(day_palette::kDayOffText)};
inline const QColor kWeekendDots{QRgb(day_palette::kWeekendDots)};
inline const QColor kWeekendDotsOnLeave{QRgb(day_palette::kWeekendDotsOnLeave)};
inline const QColor kHolidayFill{QRgb(day_palette::kHolidayFill)};
inline const QColor kHolidayLine{QRgb(day_palette::kHolidayLine)};
inline const QColor kMovedFill{QRgb(day_palette::kMovedFill)};
inline const QColor kMovedLine{QRgb(day_palette::kMovedLine)};
inline const QColor kWorkingFill{QRgb(day_palette::kWorkingFill)};
inline const QColor kWorkingLine{QRgb(day_palette::kWorkingLine)};
inline const QColor kWorkDayFrame{QRgb(day_palette::kWorkDayFrame)};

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
