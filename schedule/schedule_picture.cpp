/*
 * Turns a schedule into rows, drawing and words, with days counted from 0 at 1 January and people,
 * parts and departments named by their indices. ScheduleRows lays the year out as headings and
 * people, and FindingMarks::Of counts the findings that PaintPersonRow and CellDescription later
 * look up, so the marks must come from the same schedule. The row painters place days through a
 * YearStrip over an inclusive range of days. They gather shapes in a PaintBatch, which is painted
 * at once or, when the caller passes its own, when the caller paints it. The legend and the cell
 * descriptions put the same states into words.
 */
#include "schedule/schedule_picture.h"

#include "texts/schedule_text.h"

#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

#include "platform/day_paint.h"
#include "platform/local_services.h"

namespace {

// The texts a user reads.
const char* const kContext = "SchedulePicture";
const char* const kLeavePartText = QT_TRANSLATE_NOOP("SchedulePicture", "часть отпуска %1");
// %1 and %2 are the part's first and last day, %3 its length in days. The finished phrase also
// goes whole into %1 of the leave text above.
const char* const kPartText = QT_TRANSLATE_NOOP("SchedulePicture", "с %1 по %2, %3 дн.");
const char* const kPartWorkDaysText =
    QT_TRANSLATE_NOOP("SchedulePicture", "последний рабочий день %1, первый рабочий день %2");
const char* const kFindingsText = QT_TRANSLATE_NOOP("SchedulePicture", "замечаний: %1");
const char* const kAwayText = QT_TRANSLATE_NOOP("SchedulePicture", "в отпуске %1 из %2");
// %1 takes the finished "so many of so many" phrase and %2 the names, so this text only joins the
// two.
const char* const kAwayNamesText = QT_TRANSLATE_NOOP("SchedulePicture", "%1: %2");
const char* const kOverLimitText = QT_TRANSLATE_NOOP("SchedulePicture", "больше допустимого (%1)");
const char* const kHolidayText = QT_TRANSLATE_NOOP("SchedulePicture", "праздничный день");
const char* const kMovedDayOffText = QT_TRANSLATE_NOOP("SchedulePicture", "перенесённый выходной");
const char* const kWeekendText = QT_TRANSLATE_NOOP("SchedulePicture", "выходной");
const char* const kWorkingSaturdayText = QT_TRANSLATE_NOOP("SchedulePicture", "рабочая суббота");
const char* const kWorkingSundayText = QT_TRANSLATE_NOOP("SchedulePicture", "рабочее воскресенье");
const char* const kWorkingWeekendText =
    QT_TRANSLATE_NOOP("SchedulePicture", "рабочий выходной день");
const char* const kWorkingDayText = QT_TRANSLATE_NOOP("SchedulePicture", "рабочий день");

// The order is shared with the cases of PaintLegendSample: entry 0 here names what case 0 draws
// there. Move or add an entry in both places together. An initialiser too few would still compile
// and leave a null pointer at the end.
const std::array<const char*, kScheduleLegendSize> kLegendTexts{
    QT_TRANSLATE_NOOP("SchedulePicture", "Отпуск"),
    QT_TRANSLATE_NOOP("SchedulePicture", "Праздник в отпуске, не входит в продолжительность"),
    QT_TRANSLATE_NOOP("SchedulePicture", "Выходной день"),
    QT_TRANSLATE_NOOP("SchedulePicture", "Праздничный день"),
    QT_TRANSLATE_NOOP("SchedulePicture", "Перенесённый выходной"),
    QT_TRANSLATE_NOOP("SchedulePicture", "Рабочая суббота или воскресенье"),
    QT_TRANSLATE_NOOP("SchedulePicture", "В отпуске больше допустимого"),
    QT_TRANSLATE_NOOP("SchedulePicture", "Часть отпуска с замечанием"),
    QT_TRANSLATE_NOOP("SchedulePicture", "Сотрудник с замечанием"),
};

// The constants hold source texts that are only marked for extraction; the lookup happens here at
// each call, so it follows the translator installed at that moment. The context must stay equal to
// the one written in the marks, or the lookup finds nothing and the source text is returned.
QString Text(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

// The schedule's own marks.
const QColor kOverLimitFill{QRgb(day_palette::kOverLimitFill)};
const QColor kOverLimitLine{QRgb(day_palette::kOverLimitLine)};
const QColor kAwayBar(0x6b, 0x8e, 0xbd);
const QColor kFindingLine(0xc6, 0x28, 0x28);
const QColor kWarningFill(0xf0, 0x9a, 0x00);
const QColor kWarningLine(0x6e, 0x3c, 0x00);
const QColor kMonthLine(0x60, 0x60, 0x60);

// Day 0 is 1 January, so day 31 is 1 February; a leap year needs no care here because QDate does
// the adding.
QDate DateOfDay(const Schedule& schedule, std::size_t day) {
    return QDate(schedule.year, 1, 1).addDays(static_cast<qint64>(day));
}

QString DateText(const DateValue& date) {
    return schedule_text::DateText(date);
}

QString Capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The days of the year the part covers, clipped to the year; false when none.
bool PartDays(const SchedulePart& part, int& first, int& last) {
    // On false neither output is touched, so callers must not read them then.
    if (part.inYear.empty()) return false;
    first = static_cast<int>(part.inYear.from);
    // inYear excludes its end while the painters work with an inclusive last day: from 9 to 23
    // becomes days 9 to 22, which is 14 days.
    last = static_cast<int>(part.inYear.to) - 1;
    return true;
}

}  // namespace

// Each department gives a heading row, told apart by kNoIndex in place of a person, followed at
// once by its people in the department's order. A department with nobody in it still gets its
// heading.
std::vector<ScheduleRowRef> ScheduleRows(const Schedule& schedule) {
    std::vector<ScheduleRowRef> rows;
    rows.reserve(schedule.departments.size() + schedule.people.size());
    for (std::size_t d = 0; d < schedule.departments.size(); ++d) {
        rows.push_back({d, kNoIndex});
        for (const std::size_t person : schedule.departments[d].people) rows.push_back({d, person});
    }
    return rows;
}

FindingMarks FindingMarks::Of(const Schedule& schedule) {
    FindingMarks marks;
    marks.parts.assign(schedule.parts.size(), 0);
    marks.people.assign(schedule.people.size(), 0);
    for (const ScheduleFinding& finding : schedule.findings) {
        // A finding may concern one part, two parts or a person. An index outside the vectors is
        // passed over, and a finding about two parts counts once for each of them.
        const FindingSubject subject = schedule.SubjectOf(finding);
        if (subject.part < marks.parts.size()) ++marks.parts[subject.part];
        if (subject.otherPart < marks.parts.size()) ++marks.parts[subject.otherPart];
        // A finding tied to a part is not counted for the person as well, so the two counts stay
        // separate and the person's covers what no part can show.
        if (subject.part == kNoIndex && subject.person < marks.people.size())
            ++marks.people[subject.person];
        if (const auto* shared = std::get_if<finding::SharedPersonnelNumber>(&finding)) {
            // This finding carries a list of people, so each one listed gets a mark. The indices
            // are used unchecked and must lie within the schedule's people.
            for (const std::size_t person : shared->people) ++marks.people[person];
        }
    }
    return marks;
}

// A person out of range gives kNoIndex, the same answer as a day without leave. The day is passed
// on unchecked, so the caller keeps it within the year.
std::size_t PartOnDay(const Schedule& schedule, std::size_t person, std::size_t day) {
    if (person >= schedule.people.size()) return kNoIndex;
    return schedule.PartOnDay(person, day);
}

// Gives nothing for an index out of range or a part with no day in this year. The bounds test
// stands first because PartDays needs a real part. For a part that began before 1 January the
// answer is its first day inside the year.
std::optional<std::size_t> PartFirstDayInYear(const Schedule& schedule, std::size_t part) {
    int first = 0, last = 0;
    if (part >= schedule.parts.size() || !PartDays(schedule.parts[part], first, last))
        return std::nullopt;
    return static_cast<std::size_t>(first);
}

namespace schedule_paint {

// Shapes are grouped by brush, and the groups are painted in the order in which their brushes were
// first added. A hatch meant to lie over a plain fill must therefore be added after it.
void PaintBatch::Fill(const QRectF& area, const QBrush& brush) {
    auto kind = std::find_if(m_fills.begin(), m_fills.end(),
                             [&brush](const Fills& fills) { return fills.brush == brush; });
    if (kind == m_fills.end()) kind = m_fills.insert(m_fills.end(), Fills{brush, {}});
    // A fill that goes on from where the last of its kind ends, along the same line, makes
    // that one longer: a run of days off, of days over the limit or of a part's days is one
    // shape however many days it is drawn from. The brushes are opaque, so where the two met
    // or overlapped by a pixel the page is the same.
    if (!kind->areas.empty()) {
        QRectF& last = kind->areas.back();
        // Only the newest area of the brush is compared, so runs grow when days are added from
        // left to right. With a last area from 10 to 20, one from 20 to 30 stretches it to 30,
        // while one from 12 to 15 leaves it as it is. The small tolerance lets edges meet that
        // differ only by floating-point rounding.
        if (area.top() == last.top() && area.height() == last.height() &&
            area.left() >= last.left() && area.left() <= last.right() + 1e-6) {
            last.setRight(std::max(last.right(), area.right()));
            return;
        }
    }
    kind->areas.push_back(area);
}

// Frames are grouped by pen but not joined, so two parts that touch keep their own outlines even
// when their fills have become one shape.
void PaintBatch::Frame(const QRectF& area, const QPen& pen) {
    auto kind = std::find_if(m_frames.begin(), m_frames.end(),
                             [&pen](const Frames& frames) { return frames.pen == pen; });
    if (kind == m_frames.end()) kind = m_frames.insert(m_frames.end(), Frames{pen, {}});
    kind->areas.push_back(area);
}

void PaintBatch::Text(const QRectF& box, const QFont& font, const QColor& colour,
                      const QString& text) {
    m_texts.push_back({box, font, colour, text});
}

// All fills go first, then frames, then texts, whatever order they were added in; that keeps
// outlines and numbers on top. The batch is emptied at the end and can be filled again, and the
// painter gets its state back.
void PaintBatch::Paint(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const Fills& fills : m_fills) {
        painter.setBrush(fills.brush);
        painter.drawRects(fills.areas.data(), static_cast<int>(fills.areas.size()));
    }
    painter.setBrush(Qt::NoBrush);
    for (const Frames& frames : m_frames) {
        painter.setPen(frames.pen);
        painter.drawRects(frames.areas.data(), static_cast<int>(frames.areas.size()));
    }
    for (const Words& words : m_texts) {
        painter.setFont(words.font);
        painter.setPen(words.colour);
        painter.drawText(words.box, Qt::AlignCenter, words.text);
    }
    painter.restore();
    m_fills.clear();
    m_frames.clear();
    m_texts.clear();
}

// The range includes lastDay, and both ends must be valid indices into the schedule's days. The
// shading is painted before returning, so a caller draws its text and lines afterwards to have
// them on top.
void PaintDaysOff(QPainter& painter, const Schedule& schedule, const YearStrip& strip, double top,
                  double bottom, int firstDay, int lastDay) {
    PaintBatch batch;
    for (int day = firstDay; day <= lastDay; ++day) {
        const DayKinds& kinds = schedule.days[static_cast<std::size_t>(day)];
        if (!kinds.IsDayOff()) continue;
        // Rounding outwards to whole pixels leaves no gap between neighbours: a day from 2.5 to 5
        // is filled from 2 to 5.
        const QRectF area = strip.Day(day, top, bottom - top).toAlignedRect();
        for (const QBrush& brush : day_paint::DayOffShadeBrushes(true, kinds.weekend))
            batch.Fill(area, brush);
    }
    batch.Paint(painter);
}

void PaintDayHeader(QPainter& painter, const Schedule& schedule, const YearStrip& strip, double top,
                    double monthHeight, double dayHeight, int firstDay, int lastDay,
                    const QFont& font) {
    painter.save();
    painter.setFont(font);
    const QFontMetricsF fm(font);
    const QLocale locale = platform::InterfaceLocale();
    // The caller's pen is kept here because the month lines and day numbers below change the
    // painter's pen.
    const QPen textPen(painter.pen());
    // The days off in the numbers' row too.
    PaintDaysOff(painter, schedule, strip, top + monthHeight, top + monthHeight + dayHeight,
                 firstDay, lastDay);

    // The month names, each centred over its days in sight.
    QFont bold = font;
    bold.setBold(true);
    for (int month = 1; month <= 12; ++month) {
        const QDate first(schedule.year, month, 1);
        // The month's first and last day as indices into the year: March of a common year runs
        // from 59 (31 + 28) to 89.
        const int from = static_cast<int>(QDate(schedule.year, 1, 1).daysTo(first));
        const int to = from + first.daysInMonth() - 1;
        if (to < firstDay || from > lastDay) continue;
        // The box spans the full month even when the range cuts it, so the name and the line at
        // its left edge do not depend on which days are asked for.
        const QRectF box(strip.X(from), top, strip.dayWidth * first.daysInMonth(), monthHeight);
        QString name = Capitalised(locale.standaloneMonthName(month));
        // The full name gives way to the short one when it lacks room, and the short one is cut
        // with an ellipsis below if even that is too wide.
        if (QFontMetricsF(bold).horizontalAdvance(name) > box.width() - 2)
            name = Capitalised(locale.standaloneMonthName(month, QLocale::ShortFormat));
        painter.setFont(bold);
        painter.setPen(textPen);
        painter.drawText(box, Qt::AlignCenter,
                         QFontMetricsF(bold).elidedText(name, Qt::ElideRight, box.width()));
        // A pen of width 0 is one device pixel wide at any scale of the painter.
        painter.setPen(QPen(kMonthLine, 0));
        painter.drawLine(QPointF(box.left(), top),
                         QPointF(box.left(), top + monthHeight + dayHeight));
    }

    // The days' numbers where two digits fit, and the corner marks where they have room.
    painter.setFont(font);
    // Decided once for the whole row by the width of two digits, so narrow days do not end up with
    // numbers for 1 to 9 only.
    const bool numbers = strip.dayWidth >= fm.horizontalAdvance(QStringLiteral("88")) + 2;
    // The mark takes 38% of the row's height unless the day is narrower. With days 12 wide and a
    // row 20 high it is min(10, 7.6) = 7.6; with days 4 wide it is 2, below the 3 needed further
    // down, and no mark is drawn.
    const double side = std::min(strip.dayWidth - 2, dayHeight * 0.38);
    for (int day = firstDay; day <= lastDay; ++day) {
        const DayKinds& kinds = schedule.days[static_cast<std::size_t>(day)];
        const QRectF cell = strip.Day(day, top + monthHeight, dayHeight);
        if (numbers) {
            painter.setPen(kinds.IsDayOff() ? day_paint::kDayOffText : textPen.color());
            // Lowering the top of the box moves the centred number down by half as much, 0.3 of
            // the mark's side, to make room for the mark above it. The shift applies to days
            // without a mark too, so the numbers stay on one line.
            painter.drawText(
                cell.adjusted(0, side * 0.6, 0, 0), Qt::AlignCenter,
                QString::number(DateOfDay(schedule, static_cast<std::size_t>(day)).day()));
        }
        const auto mark =
            day_paint::CornerMarkOf(kinds.holiday, kinds.movedDayOff, kinds.workingWeekend);
        if (mark != day_paint::CornerMark::none && side >= 3) {
            const QRectF corner(cell.center().x() - side / 2, cell.top() + 1, side, side);
            day_paint::PaintCornerMark(painter, corner, mark, std::min(1.5, side / 6));
        }
    }
    painter.restore();
}

// With a batch given, nothing appears until the caller paints it, so many rows can share one set
// of fills. Without one the row is painted before returning. The colour of the numbers is the
// painter's pen at the time of the call.
void PaintAwayRow(QPainter& painter, const Schedule& schedule, std::size_t department,
                  const YearStrip& strip, double top, double height, int firstDay, int lastDay,
                  const QFont& font, PaintBatch* batch) {
    PaintBatch own;
    PaintBatch& out = batch ? *batch : own;
    const ScheduleDepartment& d = schedule.departments[department];
    const QFontMetricsF fm(font);
    const bool numbers = strip.dayWidth >= fm.horizontalAdvance(QStringLiteral("88")) + 2;
    // At least 1, so that a department with nobody in it cannot cause a division by zero in the
    // bar's height.
    const int most = std::max<int>(1, static_cast<int>(d.people.size()));
    const QColor text = painter.pen().color();
    for (int day = firstDay; day <= lastDay; ++day) {
        const std::int32_t away = d.away[static_cast<std::size_t>(day)];
        const QRectF cell = strip.Day(day, top, height);
        const bool over = schedule.IsOverLimit(department, static_cast<std::size_t>(day));
        if (over) {
            out.Fill(cell, kOverLimitFill);
            // The hatch goes over the plain fill, which must be added first. These cells are not
            // rounded to pixels, so joining them into runs relies on the batch's tolerance.
            out.Fill(cell, QBrush(kOverLimitLine, Qt::DiagCrossPattern));
        }
        if (away == 0) continue;
        if (numbers) {
            QFont shown = font;
            shown.setBold(over);
            out.Text(cell, shown, over ? kOverLimitLine : text, QString::number(away));
        } else {
            // Where numbers do not fit, a bar shows the share away: in a row 22 high with 3 of 10
            // people away it is 20 * 3 / 10 = 6 high. The multiplication comes first and is in
            // floating point; dividing the two integers first would give 0. The clamp keeps the
            // bar inside the row.
            const double bar = (height - 2) * std::min(away, most) / most;
            out.Fill(QRectF(cell.left(), cell.bottom() - 1 - bar, cell.width(), bar),
                     over ? kOverLimitLine : kAwayBar);
        }
    }
    if (!batch) own.Paint(painter);
}

// Draws the person's leave as bars, with the same use of the batch as PaintAwayRow. The person
// must be a valid index, while parts outside the year or the range are skipped.
void PaintPersonRow(QPainter& painter, const Schedule& schedule, const FindingMarks& marks,
                    std::size_t person, const YearStrip& strip, double top, double height,
                    int firstDay, int lastDay, PaintBatch* batch) {
    PaintBatch own;
    PaintBatch& out = batch ? *batch : own;
    // A sixth of the height stays free above and below, but never less than a pixel: a row 18 high
    // has a bar of 12, a row 4 high a bar of 2.
    const double margin = std::max(1.0, height / 6);
    const double barTop = top + margin;
    const double barHeight = height - 2 * margin;
    for (const std::size_t part : schedule.people[person].parts) {
        int first = 0, last = 0;
        if (!PartDays(schedule.parts[part], first, last)) continue;
        if (last < firstDay || first > lastDay) continue;
        const int from = std::max(first, firstDay);
        const int to = std::min(last, lastDay);
        // Days alike are filled as one run: a year of ten thousand people stays a small
        // printout.
        const auto look = [&schedule](int day) {
            const auto index = static_cast<std::size_t>(day);
            // These two flags are all that the fill depends on, so days equal in both can share
            // one rectangle.
            return std::pair{schedule.IsCalendarDay(index), schedule.days[index].weekend};
        };
        // Each round takes the longest run of days that look alike, then starts after it. Fourteen
        // days from a Monday, with Saturdays and Sundays off and no holidays, give runs of 5, 2, 5
        // and 2: four rectangles per brush layer at most instead of fourteen.
        for (int day = from; day <= to;) {
            const auto [counted, weekend] = look(day);
            int end = day;
            while (end + 1 <= to && look(end + 1) == std::pair{counted, weekend}) ++end;
            const QRectF run(strip.X(day), barTop, strip.dayWidth * (end - day + 1), barHeight);
            for (const QBrush& brush : day_paint::LeaveFillBrushes(counted, weekend))
                out.Fill(run.toAlignedRect(), brush);
            day = end + 1;
        }
        // The frame uses the part's own ends, not the ones cut to the range. A part that goes on
        // beyond the range therefore gets no closing edge there that would look like its end.
        const QRectF bar(strip.X(first), barTop, strip.dayWidth * (last - first + 1), barHeight);
        if (part < marks.parts.size() && marks.parts[part] > 0) {
            // The dashed frame is a pixel larger on each side than the plain one, so its thicker
            // line covers less of the bar.
            out.Frame(bar.adjusted(-1, -1, 1, 1),
                      QPen(kFindingLine, 2, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin));
        } else {
            out.Frame(bar, QPen(day_paint::kWorkDayFrame, 0));
        }
    }
    if (!batch) own.Paint(painter);
}

void PaintWarningSign(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPolygonF triangle{QPointF(box.center().x(), box.top()), box.bottomRight(),
                             box.bottomLeft()};
    painter.setPen(QPen(kWarningLine, 1));
    painter.setBrush(kWarningFill);
    painter.drawPolygon(triangle);
    // The stroke scales with the sign but stays at least a pixel: 2 wide in a box of 16. The round
    // cap also makes the point below a round dot.
    painter.setPen(QPen(kWarningLine, std::max(1.0, box.width() / 8), Qt::SolidLine, Qt::RoundCap));
    const double x = box.center().x();
    painter.drawLine(QPointF(x, box.top() + box.height() * 0.35),
                     QPointF(x, box.top() + box.height() * 0.68));
    painter.drawPoint(QPointF(x, box.top() + box.height() * 0.83));
    painter.restore();
}

// Draws dark, yellow and dark rings one inside another, so that some ring stands out on a light as
// well as on a dark ground.
void PaintCursorFrame(QPainter& painter, const QRectF& area) {
    struct Band {
        QColor colour;
        double width;
    };
    const std::array<Band, 3> bands{
        {{QColor(0, 0, 0), 1}, {QColor(0xff, 0xd0, 0x00), 2}, {QColor(0, 0, 0), 1}}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The rings are 1 + 2 + 1 = 4 wide in total and start 2 outside the area, so they straddle its
    // edge. For a left edge at 10 they cover 8 to 9, 9 to 11 and 11 to 12.
    QRectF ring = area.adjusted(-2, -2, 2, 2);
    for (const Band& band : bands) {
        painter.setPen(QPen(band.colour, band.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // A pen is centred on its path, so the path is moved in by half the width to keep the band
        // inside the ring. The ring then shrinks by the full width for the next band.
        painter.drawRect(
            ring.adjusted(band.width / 2, band.width / 2, -band.width / 2, -band.width / 2));
        ring.adjust(band.width, band.width, -band.width, -band.width);
    }
    painter.restore();
}

// Sizes follow the box's height, so a sample keeps its proportions in any legend. In a box 16 high
// the unit is 2: the bar is inset by 1 at the sides and by 3 above and below, and the corner mark
// is 8.8 wide.
void PaintLegendSample(QPainter& p, const QRectF& box, std::size_t entry) {
    const QRect whole = box.toAlignedRect();
    const double unit = box.height() / 8;
    const QRect bar =
        box.adjusted(unit * 0.5, unit * 1.5, -unit * 0.5, -unit * 1.5).toAlignedRect();
    const double side = box.height() * 0.55;
    const QRectF corner(box.center().x() - side / 2, box.top() + unit * 0.6, side, side);
    const double halo = std::min(1.5, side / 6);
    switch (entry) {
        case 0: day_paint::PaintLeaveFill(p, bar, true, false); break;
        // The same bar as above, but with the flag for a counted day off, as PaintPersonRow passes
        // it for a holiday within leave.
        case 1: day_paint::PaintLeaveFill(p, bar, false, false); break;
        case 2: day_paint::PaintDayOffShade(p, whole, true, true); break;
        case 3:
            day_paint::PaintDayOffShade(p, whole, true, false);
            day_paint::PaintCornerMark(p, corner, day_paint::CornerMark::holiday, halo);
            break;
        case 4:
            day_paint::PaintDayOffShade(p, whole, true, false);
            day_paint::PaintCornerMark(p, corner, day_paint::CornerMark::movedDayOff, halo);
            break;
        case 5:
            day_paint::PaintCornerMark(p, corner, day_paint::CornerMark::workingWeekend, halo);
            break;
        case 6:
            p.fillRect(box, kOverLimitFill);
            p.fillRect(box, QBrush(kOverLimitLine, Qt::DiagCrossPattern));
            break;
        case 7: {
            // The fill is drawn smaller than the usual bar so that the dashed frame around it
            // stays visible at this size.
            day_paint::PaintLeaveFill(p, bar.adjusted(2, 1, -2, -1), true, false);
            p.save();
            p.setPen(QPen(kFindingLine, std::max(1.0, unit * 0.8), Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(bar).adjusted(1, 0, -1, 0));
            p.restore();
            break;
        }
        case 8: {
            const double sign = box.height() * 0.8;
            PaintWarningSign(
                p, QRectF(box.center().x() - sign / 2, box.center().y() - sign / 2, sign, sign));
            break;
        }
        default: break;
    }
}

}  // namespace schedule_paint

// An index past the last entry gives an empty text, just as PaintLegendSample draws nothing for
// it.
QString ScheduleLegendText(std::size_t entry) {
    return entry < kLegendTexts.size() ? Text(kLegendTexts[entry]) : QString();
}

QString PartDescription(const Schedule& schedule, std::size_t part) {
    if (part >= schedule.parts.size()) return {};
    const SchedulePart& p = schedule.parts[part];
    // The values go in through one call each, which fills all places in a single pass; text that
    // has been put in is not searched for places again.
    return Text(kPartText).arg(DateText(p.firstDay), DateText(p.lastDay), QString::number(p.days)) +
           QStringLiteral("; ") +
           Text(kPartWorkDaysText).arg(DateText(p.lastWorkDay), DateText(p.firstWorkDay));
}

// Builds one comma-separated sentence: who, the date, the kind of day, then the leave. A day or
// department out of range gives an empty text. A row that is not a heading must name a valid
// person, and the marks must belong to this schedule, because both are indexed unchecked.
QString CellDescription(const Schedule& schedule, const FindingMarks& marks,
                        const ScheduleRowRef& row, std::size_t day) {
    if (day >= schedule.days.size() || row.department >= schedule.departments.size()) return {};
    const QDate date = DateOfDay(schedule, day);
    const ScheduleDepartment& department = schedule.departments[row.department];
    QStringList parts;
    parts << (row.IsHeading() ? QString::fromStdString(department.name)
                              : QString::fromStdString(schedule.people[row.person].name));
    parts << platform::InterfaceLocale().toString(date, QStringLiteral("d MMMM yyyy"));

    // These are separate tests because one day can be several things at once: a holiday that falls
    // on a weekend is told as both.
    const DayKinds& kinds = schedule.days[day];
    if (kinds.holiday) parts << Text(kHolidayText);
    if (kinds.movedDayOff) parts << Text(kMovedDayOffText);
    if (kinds.weekend) parts << Text(kWeekendText);
    if (kinds.workingWeekend) {
        switch (date.dayOfWeek()) {
            case Qt::Saturday: parts << Text(kWorkingSaturdayText); break;
            case Qt::Sunday: parts << Text(kWorkingSundayText); break;
            default: parts << Text(kWorkingWeekendText); break;
        }
    }
    // The plain working day is named only when nothing above has spoken for the day, so a working
    // Saturday is not called a working day a second time.
    if (!kinds.IsDayOff() && !kinds.workingWeekend) parts << Text(kWorkingDayText);

    if (row.IsHeading()) {
        QString away = Text(kAwayText).arg(department.away[day]).arg(department.people.size());
        // Who they are, so that a screen reader's user need not walk the rows to learn it.
        QStringList names;
        for (const std::size_t person : department.people) {
            // The number comes from the department's stored count, the names from asking for each
            // person's part on that day.
            if (schedule.PartOnDay(person, day) != kNoIndex)
                names << QString::fromStdString(schedule.people[person].name);
        }
        if (!names.isEmpty())
            away = Text(kAwayNamesText).arg(away, names.join(QStringLiteral(", ")));
        parts << away;
        // The limit is optional, so it is tested before it is read.
        if (schedule.IsOverLimit(row.department, day) && schedule.maxAway)
            parts << Text(kOverLimitText).arg(*schedule.maxAway);
        return parts.join(QStringLiteral(", "));
    }
    const std::size_t part = PartOnDay(schedule, row.person, day);
    if (part != kNoIndex) {
        const SchedulePart& p = schedule.parts[part];
        parts << Text(kLeavePartText)
                     .arg(Text(kPartText).arg(DateText(p.firstDay), DateText(p.lastDay),
                                              QString::number(p.days)));
        parts << Text(kPartWorkDaysText).arg(DateText(p.lastWorkDay), DateText(p.firstWorkDay));
        if (marks.parts[part] > 0) parts << Text(kFindingsText).arg(marks.parts[part]);
    }
    // The person's own findings are told on days without leave; on a leave day the part's count is
    // the one told. A cell thus carries at most one count.
    if (marks.people[row.person] > 0 && part == kNoIndex)
        parts << Text(kFindingsText).arg(marks.people[row.person]);
    return parts.join(QStringLiteral(", "));
}
