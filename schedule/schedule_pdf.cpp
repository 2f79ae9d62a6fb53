#include "schedule/schedule_pdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <vector>

#include "app/day_paint.h"
#include "schedule/schedule_picture.h"
#include "texts/schedule_text.h"

namespace {

// The texts a user reads beyond the form's own words (texts/schedule_text.h).
const char* const kContext = "SchedulePdf";
const char* const kRunningTitleText = QT_TRANSLATE_NOOP("SchedulePdf", "График отпусков на %1 год");
const char* const kPageText = QT_TRANSLATE_NOOP("SchedulePdf", "Лист %1");
const char* const kPictureTitleText =
    QT_TRANSLATE_NOOP("SchedulePdf", "График отпусков на %1 год по дням");
const char* const kNameColumnText = QT_TRANSLATE_NOOP("SchedulePdf", "Подразделение, сотрудник");

QString Text(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

// Millimetres in the writer's units.
constexpr int kResolution = 300;
constexpr double Mm(double mm) {
    return mm * kResolution / 25.4;
}

// The columns of the form's table, in millimetres; 273 mm between 12 mm margins.
constexpr std::array<double, 10> kColumnWidths{34, 38, 44, 16, 16, 20, 20, 24, 22, 39};

constexpr double kMargin = 12;      // mm
constexpr double kCellPadding = 1;  // mm

class PdfPages {
public:
    explicit PdfPages(QPdfWriter& writer) : m_writer(writer), m_painter(&writer) {
        m_body = QFont(QStringLiteral("Liberation Sans"));
        m_body.setPointSizeF(8);
        m_small = m_body;
        m_small.setPointSizeF(6.5);
        m_bold = m_body;
        m_bold.setBold(true);
        m_title = m_body;
        m_title.setPointSizeF(12);
        m_title.setBold(true);
        const QRect page = m_painter.viewport();
        m_width = page.width();
        m_height = page.height();
        m_left = Mm(kMargin);
        m_right = m_width - Mm(kMargin);
        m_bottom = m_height - Mm(kMargin);
    }

    QPainter& Painter() { return m_painter; }
    bool IsActive() const { return m_painter.isActive(); }
    double Left() const { return m_left; }
    double Right() const { return m_right; }
    double Bottom() const { return m_bottom; }
    const QFont& Body() const { return m_body; }
    const QFont& Small() const { return m_small; }
    const QFont& Bold() const { return m_bold; }
    const QFont& Title() const { return m_title; }

    // A new page (the first one is there already); the running title on top and the
    // page's number at the foot. Returns where the page's content begins.
    double NewPage(const QString& runningTitle) {
        if (m_pages > 0) m_writer.newPage();
        ++m_pages;
        m_painter.setFont(m_small);
        m_painter.setPen(Qt::black);
        const double line = QFontMetricsF(m_small, &m_writer).height();
        const QRectF top(m_left, Mm(kMargin) - line * 1.5, m_right - m_left, line);
        m_painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, runningTitle);
        m_painter.drawText(QRectF(m_left, m_bottom + line * 0.3, m_right - m_left, line),
                           Qt::AlignRight | Qt::AlignVCenter, Text(kPageText).arg(m_pages));
        return Mm(kMargin);
    }

private:
    QPdfWriter& m_writer;
    QPainter m_painter;
    QFont m_body, m_small, m_bold, m_title;
    double m_width = 0, m_height = 0, m_left = 0, m_right = 0, m_bottom = 0;
    int m_pages = 0;
};

// The captions under a line to sign on.
QString SignatureLine(const schedule_text::FormTexts& form) {
    const QString gap = QStringLiteral("          ");
    return form.position + gap + form.signature + gap + form.signatureName;
}

QString DateText(const DateValue& date) {
    return schedule_text::DateText(date);
}

// Text in a cell, wrapped; its height.
double CellHeight(const QFontMetricsF& fm, double width, const QString& text) {
    if (text.isEmpty()) return fm.height();
    return fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text)
        .height();
}

// The form's header: organisation, codes, the approval, the title and the year.
double PaintFormHeader(PdfPages& pages, const schedule_text::FormTexts& form, double top) {
    QPainter& p = pages.Painter();
    const QFontMetricsF fm(pages.Body(), p.device());
    const double line = fm.height() * 1.25;
    const double width = pages.Right() - pages.Left();

    // Which form this is, over the codes.
    p.setFont(pages.Small());
    const QFontMetricsF small(pages.Small(), p.device());
    p.drawText(QRectF(pages.Left(), top, width, small.height()), Qt::AlignRight | Qt::AlignVCenter,
               form.formName);
    p.drawText(QRectF(pages.Left(), top + small.height(), width, small.height()),
               Qt::AlignRight | Qt::AlignVCenter, form.formApproval);
    top += small.height() * 2.3;

    // The codes' box on the right.
    const double codeWidth = Mm(30);
    const double codeLeft = pages.Right() - codeWidth;
    p.setFont(pages.Body());
    p.setPen(QPen(Qt::black, Mm(0.2)));
    p.drawRect(QRectF(codeLeft, top, codeWidth, line));
    p.drawText(QRectF(codeLeft, top, codeWidth, line), Qt::AlignCenter, form.code);
    p.drawRect(QRectF(codeLeft, top + line, codeWidth, line));
    p.drawText(QRectF(codeLeft, top + line, codeWidth, line), Qt::AlignCenter, form.okudCode);
    p.drawRect(QRectF(codeLeft, top + 2 * line, codeWidth, line));
    p.drawText(QRectF(pages.Left(), top + line, codeLeft - pages.Left() - Mm(2), line),
               Qt::AlignRight | Qt::AlignVCenter, form.okudForm);
    p.drawText(QRectF(pages.Left(), top + 2 * line, codeLeft - pages.Left() - Mm(2), line),
               Qt::AlignRight | Qt::AlignVCenter, form.okpo);

    // The organisation's name on a line to fill in.
    const double orgLine = top + 3 * line;
    p.drawLine(QPointF(pages.Left(), orgLine), QPointF(codeLeft - Mm(30), orgLine));
    p.setFont(pages.Small());
    p.drawText(QRectF(pages.Left(), orgLine, codeLeft - Mm(30) - pages.Left(), line),
               Qt::AlignHCenter | Qt::AlignTop, form.organisationCaption);

    // The trade union's opinion on the left, the approval on the right.
    double y = orgLine + line * 1.5;
    p.setFont(pages.Body());
    p.drawText(QRectF(pages.Left(), y, width * 0.5, line * 2), Qt::TextWordWrap | Qt::AlignLeft,
               form.unionOpinion);
    const double approveLeft = pages.Left() + width * 0.62;
    const double approveWidth = pages.Right() - approveLeft;
    p.setFont(pages.Bold());
    p.drawText(QRectF(approveLeft, y, approveWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
               form.approve);
    p.setFont(pages.Body());
    p.drawText(QRectF(approveLeft, y + line, approveWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
               form.head);
    p.drawLine(QPointF(approveLeft, y + 3 * line), QPointF(pages.Right(), y + 3 * line));
    p.setFont(pages.Small());
    p.drawText(QRectF(approveLeft, y + 3 * line, approveWidth, line), Qt::AlignLeft | Qt::AlignTop,
               SignatureLine(form));
    p.setFont(pages.Body());
    p.drawText(QRectF(approveLeft, y + 4 * line, approveWidth, line),
               Qt::AlignLeft | Qt::AlignVCenter, form.approvalDate);

    // The title, the document's number and date, the year.
    y += 5.5 * line;
    const double boxWidth = Mm(40);
    const double boxesLeft = pages.Left() + width / 2 + Mm(10);
    p.setPen(QPen(Qt::black, Mm(0.2)));
    p.drawRect(QRectF(boxesLeft, y, boxWidth, line));
    p.drawRect(QRectF(boxesLeft + boxWidth, y, boxWidth, line));
    p.drawText(QRectF(boxesLeft, y, boxWidth, line), Qt::AlignCenter, form.documentNumber);
    p.drawText(QRectF(boxesLeft + boxWidth, y, boxWidth, line), Qt::AlignCenter, form.documentDate);
    p.drawRect(QRectF(boxesLeft, y + line, boxWidth, line));
    p.drawRect(QRectF(boxesLeft + boxWidth, y + line, boxWidth, line));
    p.setFont(pages.Title());
    const QFontMetricsF titleMetrics(pages.Title(), p.device());
    p.drawText(QRectF(pages.Left(), y + line, boxesLeft - pages.Left() - Mm(4), line),
               Qt::AlignRight | Qt::AlignVCenter, form.title);
    y += 2.3 * line;
    p.setFont(pages.Bold());
    p.drawText(QRectF(pages.Left(), y, width, titleMetrics.height()), Qt::AlignCenter, form.year);
    return y + titleMetrics.height() + line * 0.5;
}

struct TableColumns {
    std::array<double, 10> left{};
    std::array<double, 10> width{};
};

TableColumns Columns(const PdfPages& pages) {
    TableColumns columns;
    double x = pages.Left();
    for (std::size_t i = 0; i < kColumnWidths.size(); ++i) {
        columns.left[i] = x;
        columns.width[i] = Mm(kColumnWidths[i]);
        x += columns.width[i];
    }
    return columns;
}

// The table's headings: the group headings over columns 5-7 and 8-9, the headings, the
// columns' numbers. Returns where the rows begin.
double PaintTableHeadings(PdfPages& pages, const schedule_text::FormTexts& form,
                          const TableColumns& c, double top) {
    QPainter& p = pages.Painter();
    p.setFont(pages.Small());
    const QFontMetricsF fm(pages.Small(), p.device());
    const double pad = Mm(kCellPadding);
    const double group = fm.height() + 2 * pad;
    double headings = 0;
    for (std::size_t i = 0; i < 10; ++i)
        headings = std::max(headings, CellHeight(fm, c.width[i] - 2 * pad,
                                                 form.columns[static_cast<qsizetype>(i)]));
    headings += 2 * pad;
    const double numbers = fm.height() + 2 * pad;
    p.setPen(QPen(Qt::black, Mm(0.2)));
    p.setBrush(Qt::NoBrush);
    const auto cell = [&](double left, double y, double width, double height, const QString& text) {
        const QRectF box(left, y, width, height);
        p.drawRect(box);
        p.drawText(box.adjusted(pad, pad, -pad, -pad), Qt::TextWordWrap | Qt::AlignCenter, text);
    };
    // Columns 1-4 and 10 span both heading rows; 5-7 and 8-9 stand under their group.
    for (std::size_t i : {0, 1, 2, 3, 9})
        cell(c.left[i], top, c.width[i], group + headings, form.columns[static_cast<qsizetype>(i)]);
    cell(c.left[4], top, c.width[4] + c.width[5] + c.width[6], group, form.leaveGroup);
    cell(c.left[7], top, c.width[7] + c.width[8], group, form.transferGroup);
    for (std::size_t i : {4, 5, 6, 7, 8})
        cell(c.left[i], top + group, c.width[i], headings, form.columns[static_cast<qsizetype>(i)]);
    for (std::size_t i = 0; i < 10; ++i)
        cell(c.left[i], top + group + headings, c.width[i], numbers, QString::number(i + 1));
    return top + group + headings + numbers;
}

void PaintTable(PdfPages& pages, const Schedule& schedule) {
    QPainter& p = pages.Painter();
    const TableColumns c = Columns(pages);
    const QFontMetricsF fm(pages.Body(), p.device());
    const double pad = Mm(kCellPadding);
    const QString running = Text(kRunningTitleText).arg(schedule.year);
    const schedule_text::FormTexts form =
        schedule_text::ScheduleFormTexts(schedule.year, schedule.maxAway);

    double y = pages.NewPage(running);
    y = PaintFormHeader(pages, form, y);
    y = PaintTableHeadings(pages, form, c, y);

    std::array<QString, 10> texts;
    for (const ScheduleDepartment& department : schedule.departments) {
        const QString departmentName = QString::fromStdString(department.name);
        for (const std::size_t personIndex : department.people) {
            const SchedulePerson& person = schedule.people[personIndex];
            const QString position = QString::fromStdString(person.position);
            const QString name = QString::fromStdString(person.name);
            const QString number = QString::fromStdString(person.personnelNumber);
            for (const std::size_t partIndex : person.parts) {
                const SchedulePart& part = schedule.parts[partIndex];
                texts = {departmentName,
                         position,
                         name,
                         number,
                         QString::number(part.calendarDays),
                         DateText(part.firstDay),
                         QString(),
                         QString(),
                         QString(),
                         schedule_text::PartNoteText(part)};
                double height = fm.height();
                for (std::size_t i : {0, 1, 2, 3, 9})
                    height = std::max(height, CellHeight(fm, c.width[i] - 2 * pad, texts[i]));
                height += 2 * pad;
                if (y + height > pages.Bottom()) {
                    y = pages.NewPage(running);
                    y = PaintTableHeadings(pages, form, c, y);
                }
                p.setFont(pages.Body());
                p.setPen(QPen(Qt::black, Mm(0.2)));
                for (std::size_t i = 0; i < 10; ++i) {
                    const QRectF box(c.left[i], y, c.width[i], height);
                    p.drawRect(box);
                    if (texts[i].isEmpty()) continue;
                    const Qt::Alignment align = i >= 3 && i <= 8 ? Qt::AlignHCenter : Qt::AlignLeft;
                    p.drawText(box.adjusted(pad, pad, -pad, -pad),
                               Qt::TextWordWrap | align | Qt::AlignVCenter, texts[i]);
                }
                y += height;
            }
        }
    }

    // The head of HR signs under the table.
    const double line = fm.height() * 1.3;
    if (y + 3 * line > pages.Bottom()) y = pages.NewPage(running);
    y += line;
    p.setFont(pages.Body());
    p.drawText(QRectF(pages.Left(), y, Mm(60), line), Qt::AlignLeft | Qt::AlignVCenter,
               form.hrHead);
    const double signLeft = pages.Left() + Mm(62);
    p.drawLine(QPointF(signLeft, y + line), QPointF(pages.Right() - Mm(60), y + line));
    p.setFont(pages.Small());
    p.drawText(QRectF(signLeft, y + line, pages.Right() - Mm(60) - signLeft, line),
               Qt::AlignLeft | Qt::AlignTop, SignatureLine(form));
}

// The marks of the picture in a line under its title; returns where the picture begins.
double PaintLegend(PdfPages& pages, double top) {
    QPainter& p = pages.Painter();
    p.setFont(pages.Small());
    const QFontMetricsF fm(pages.Small(), p.device());
    const QSizeF sample(fm.height() * 2, fm.height() * 1.2);
    double x = pages.Left();
    double y = top;
    for (std::size_t i = 0; i < kScheduleLegendSize; ++i) {
        const QString text = ScheduleLegendText(i);
        const double width = sample.width() + Mm(1) + fm.horizontalAdvance(text) + Mm(4);
        if (x + width > pages.Right()) {
            x = pages.Left();
            y += sample.height() * 1.3;
        }
        const QRectF box(QPointF(x, y), sample);
        schedule_paint::PaintLegendSample(p, box, i);
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), Mm(0.1)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        p.setPen(Qt::black);
        p.drawText(QRectF(x + sample.width() + Mm(1), y, width, sample.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width;
    }
    return y + sample.height() * 1.6;
}

// The picture of the year: departments and people down, the days across.
void PaintPicture(PdfPages& pages, const Schedule& schedule) {
    QPainter& p = pages.Painter();
    const FindingMarks marks = FindingMarks::Of(schedule);
    const std::vector<ScheduleRowRef> rows = ScheduleRows(schedule);
    const QFontMetricsF fm(pages.Small(), p.device());
    const double nameWidth = Mm(55);
    const double rowHeight = std::max(Mm(4), fm.height() * 1.2);
    const double monthHeight = fm.height() * 1.4;
    const double dayHeight = fm.height() * 1.2;
    const YearStrip strip{pages.Left() + nameWidth,
                          (pages.Right() - pages.Left() - nameWidth) / schedule.dayCount};
    const QString running = Text(kRunningTitleText).arg(schedule.year);
    const int lastDay = schedule.dayCount - 1;

    std::size_t next = 0;
    while (next < rows.size() || next == 0) {
        double top = pages.NewPage(running);
        p.setFont(pages.Bold());
        const QFontMetricsF bold(pages.Bold(), p.device());
        p.setPen(Qt::black);
        p.drawText(QRectF(pages.Left(), top, pages.Right() - pages.Left(), bold.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, Text(kPictureTitleText).arg(schedule.year));
        top += bold.height() * 1.4;
        top = PaintLegend(pages, top);
        p.setPen(Qt::black);
        schedule_paint::PaintDayHeader(p, schedule, strip, top, monthHeight, dayHeight, 0, lastDay,
                                       pages.Small());
        p.setFont(pages.Small());
        p.drawText(QRectF(pages.Left(), top, nameWidth - Mm(1), monthHeight + dayHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, Text(kNameColumnText));
        const double rowsTop = top + monthHeight + dayHeight;
        const std::size_t fit = std::max<std::size_t>(
            1, static_cast<std::size_t>((pages.Bottom() - rowsTop) / rowHeight));
        const std::size_t end = std::min(rows.size(), next + fit);
        const double rowsBottom = rowsTop + rowHeight * static_cast<double>(end - next);
        schedule_paint::PaintDaysOff(p, schedule, strip, rowsTop, rowsBottom, 0, lastDay);
        for (std::size_t i = next; i < end; ++i) {
            const ScheduleRowRef& row = rows[i];
            const double y = rowsTop + rowHeight * static_cast<double>(i - next);
            QString name;
            if (row.IsHeading()) {
                p.setFont(pages.Bold());
                name = QString::fromStdString(schedule.departments[row.department].name);
                p.setPen(Qt::black);
                schedule_paint::PaintAwayRow(p, schedule, row.department, strip, y, rowHeight, 0,
                                             lastDay, pages.Small());
                p.setPen(QPen(Qt::black, Mm(0.2)));
                p.drawLine(QPointF(pages.Left(), y), QPointF(pages.Right(), y));
            } else {
                p.setFont(pages.Small());
                name = QString::fromStdString(schedule.people[row.person].name);
                schedule_paint::PaintPersonRow(p, schedule, marks, row.person, strip, y, rowHeight,
                                               0, lastDay);
                if (marks.people[row.person] > 0) {
                    const double sign = rowHeight * 0.7;
                    schedule_paint::PaintWarningSign(
                        p,
                        QRectF(strip.left - sign - Mm(1), y + (rowHeight - sign) / 2, sign, sign));
                }
                p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), Mm(0.1)));
                p.drawLine(QPointF(pages.Left(), y + rowHeight),
                           QPointF(pages.Right(), y + rowHeight));
            }
            p.setPen(Qt::black);
            const double indent = row.IsHeading() ? 0 : Mm(2);
            const double room = nameWidth - indent - Mm(row.IsHeading() ? 1 : 5);
            p.drawText(QRectF(pages.Left() + indent, y, room, rowHeight),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font(), p.device()).elidedText(name, Qt::ElideRight, room));
        }
        // The month lines through the rows.
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), Mm(0.15)));
        for (int month = 1; month <= 12; ++month) {
            const int day =
                static_cast<int>(QDate(schedule.year, 1, 1).daysTo(QDate(schedule.year, month, 1)));
            p.drawLine(QPointF(strip.X(day), rowsTop), QPointF(strip.X(day), rowsBottom));
        }
        p.drawLine(QPointF(strip.X(schedule.dayCount), top),
                   QPointF(strip.X(schedule.dayCount), rowsBottom));
        if (rows.empty()) break;
        next = end;
    }
}

}  // namespace

QByteArray SchedulePdf(const Schedule& schedule) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(Text(kRunningTitleText).arg(schedule.year));
        writer.setCreator(QStringLiteral("lomaris-schedule"));
        PdfPages pages(writer);
        if (!pages.IsActive()) return {};
        PaintTable(pages, schedule);
        PaintPicture(pages, schedule);
    }
    buffer.close();
    return bytes;
}

std::optional<WriteFailure> WriteSchedulePdf(const Schedule& schedule,
                                             const std::filesystem::path& file) {
    FileToWrite write;
    write.file = file;
    write.bytes = SchedulePdf(schedule);
    // A painter that could not start leaves no bytes: nothing is written.
    if (write.bytes.isEmpty()) {
        WriteFailure failure;
        failure.file = file;
        return failure;
    }
    return WriteFileSafely(write);
}
