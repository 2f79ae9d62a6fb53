// The picture of a schedule's year, drawn the same on screen and on paper: a column for each
// day of the year, days off shaded and marked as the calendar view of one leave marks them,
// a row for each department's heading with how many of its people are away each day (days
// over its limit marked), and a row for each person with their leave parts as bars (parts
// and people a finding speaks of marked).
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "leave/leave_schedule.h"

class QPainter;

// One row of the picture: a department's heading (person is kNoIndex) or one of its people.
struct ScheduleRowRef {
    std::size_t department = kNoIndex;
    std::size_t person = kNoIndex;

    bool IsHeading() const { return person == kNoIndex; }
    friend bool operator==(const ScheduleRowRef&, const ScheduleRowRef&) = default;
};

// The rows of a schedule in the order they are shown: each department's heading followed by
// its people.
std::vector<ScheduleRowRef> ScheduleRows(const Schedule& schedule);

// How many findings name each part and each person.
struct FindingMarks {
    std::vector<int> parts;   // by part: findings of the part (and of the part it meets)
    std::vector<int> people;  // by person: findings of the person as a whole

    static FindingMarks Of(const Schedule& schedule);
};

// The part of the person that covers the day of the year, or kNoIndex.
std::size_t PartOnDay(const Schedule& schedule, std::size_t person, std::size_t day);
// The day of the year of a part's first day, clipped to the year; nothing for a part
// wholly outside it.
std::optional<std::size_t> PartFirstDayInYear(const Schedule& schedule, std::size_t part);

// Where the days go across: the left edge of day 0 and the width of a day.
struct YearStrip {
    double left = 0;
    double dayWidth = 1;

    double X(int day) const { return left + day * dayWidth; }
    QRectF Day(int day, double top, double height) const {
        return QRectF(X(day), top, dayWidth, height);
    }
};

// The colours of the schedule's own marks, beside those of days (platform/day_paint.h).
namespace schedule_paint {

// Fills, frames and texts gathered to be painted at once, like with like: a printed page's
// thousands of shaded days then make a few shapes, where a PDF would otherwise write each
// patterned fill as an object of its own. The fills go first, kind after kind in the order
// first met, then the frames, then the texts.
class PaintBatch {
public:
    void Fill(const QRectF& area, const QBrush& brush);
    void Frame(const QRectF& area, const QPen& pen);
    void Text(const QRectF& box, const QFont& font, const QColor& colour, const QString& text);
    // Paints everything gathered, without antialiasing, and starts anew.
    void Paint(QPainter& painter);

private:
    struct Fills {
        QBrush brush;
        std::vector<QRectF> areas;
    };
    struct Frames {
        QPen pen;
        std::vector<QRectF> areas;
    };
    struct Words {
        QRectF box;
        QFont font;
        QColor colour;
        QString text;
    };
    std::vector<Fills> m_fills;
    std::vector<Frames> m_frames;
    std::vector<Words> m_texts;
};

// The days off of the year over the rows from `top` to `bottom`: a shaded column each.
void PaintDaysOff(QPainter& painter, const Schedule& schedule, const YearStrip& strip, double top,
                  double bottom, int firstDay, int lastDay);

// The row painters below paint at once, or with `batch` leave their fills, frames and texts
// to it.

// Month names over `monthHeight`, then the days' numbers (where they fit) and their corner
// marks over `dayHeight`; the lines between months.
void PaintDayHeader(QPainter& painter, const Schedule& schedule, const YearStrip& strip, double top,
                    double monthHeight, double dayHeight, int firstDay, int lastDay,
                    const QFont& font);

// A department's heading row: how many are away each day, as a number where it fits and
// otherwise as a bar of that height; days over the limit filled red and cross-hatched.
void PaintAwayRow(QPainter& painter, const Schedule& schedule, std::size_t department,
                  const YearStrip& strip, double top, double height, int firstDay, int lastDay,
                  const QFont& font, PaintBatch* batch = nullptr);

// A person's row: each part as a bar over its days, its days off that do not count hatched;
// a part a finding speaks of framed with a dashed red line.
void PaintPersonRow(QPainter& painter, const Schedule& schedule, const FindingMarks& marks,
                    std::size_t person, const YearStrip& strip, double top, double height,
                    int firstDay, int lastDay, PaintBatch* batch = nullptr);

// The warning sign beside a name a finding speaks of: an orange triangle with "!".
void PaintWarningSign(QPainter& painter, const QRectF& box);

// The frame of a chosen part or of the keyboard cursor: a light ring between two dark
// ones, seen on every fill.
void PaintCursorFrame(QPainter& painter, const QRectF& area);

// The legend's sample of entry `entry` (0 ... kScheduleLegendSize - 1) inside `box`.
void PaintLegendSample(QPainter& painter, const QRectF& box, std::size_t entry);

}  // namespace schedule_paint

// The legend of the picture's marks: so many entries, each a sample and its text.
inline constexpr std::size_t kScheduleLegendSize = 9;
QString ScheduleLegendText(std::size_t entry);

// A day of a row as a screen reader says it, and as the window's line under the picture
// shows it: "Иванова Анна Петровна, 14 июля 2026, выходной, часть отпуска с 13.07.2026 по
// 26.07.2026, 14 дн., замечаний: 1".
QString CellDescription(const Schedule& schedule, const FindingMarks& marks,
                        const ScheduleRowRef& row, std::size_t day);

// A part as the window names it: "с 13.07.2026 по 26.07.2026, 14 дн.; последний рабочий
// день 10.07.2026, первый рабочий день 27.07.2026".
QString PartDescription(const Schedule& schedule, std::size_t part);
