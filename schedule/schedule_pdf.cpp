#include "schedule/schedule_pdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/day_paint.h"
#include "platform/pdf_document.h"
#include "schedule/schedule_picture.h"
#include "texts/schedule_text.h"

namespace {

// The texts a user reads beyond the form's own words (texts/schedule_text.h).
const char* const kContext = "SchedulePdf";
const char* const kRunningTitleText = QT_TRANSLATE_NOOP("SchedulePdf", "График отпусков на %1 год");
const char* const kPageText = QT_TRANSLATE_NOOP("SchedulePdf", "Лист %1 из %2");
const char* const kPictureTitleText =
    QT_TRANSLATE_NOOP("SchedulePdf", "График отпусков на %1 год по дням");
const char* const kNameColumnText = QT_TRANSLATE_NOOP("SchedulePdf", "Подразделение, сотрудник");
const char* const kContinuedText = QT_TRANSLATE_NOOP("SchedulePdf", "%1 (продолжение)");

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

// A text laid out as QPainter::drawText lays it out in a rectangle (the font's leading between
// its lines), kept to be drawn again: the printout draws the same
// departments, positions, dates and headings thousands of times, and laying out a text costs
// more than drawing it.
struct LaidText {
    struct Line {
        double advance = 0;
        QList<QGlyphRun> runs;
    };
    std::vector<Line> lines;
    double width = 0;
    double height = 0;
};

// A page's texts gathered to be written at once, font by font, in black. The PDF writer
// begins a text object, and sets its colour and font, for every run of glyphs it is given:
// a page of the table has two hundred of them, a few glyphs each. Given as one run a font,
// each glyph lands where it would have, and the page is a fraction of the bytes to write
// and to compress.
class GlyphBatch {
public:
    void Add(const QPointF& origin, const QGlyphRun& run) {
        const QRawFont font = run.rawFont();
        auto kind = std::find_if(m_runs.begin(), m_runs.end(), [&font](const Gathered& gathered) {
            return gathered.font == font;
        });
        if (kind == m_runs.end()) kind = m_runs.insert(m_runs.end(), Gathered{font, {}, {}});
        kind->glyphs.append(run.glyphIndexes());
        for (const QPointF& position : run.positions()) kind->positions.append(origin + position);
    }

    void Paint(PdfDocument& document) {
        for (const Gathered& gathered : m_runs)
            document.DrawGlyphs(gathered.font, gathered.glyphs, gathered.positions, Qt::black);
        m_runs.clear();
    }

private:
    struct Gathered {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Gathered> m_runs;
};

// The texts of one font in cells of one width, laid out once while they are in use.
class CellTexts {
public:
    // `wrap`: at spaces, and a word wider than the cell wherever it must, so that nothing
    // runs out of its cell. With `batch`, texts are black and wait in it to be drawn.
    CellTexts(PdfDocument* device, const QFont& font, double width, bool wrap,
              GlyphBatch* batch = nullptr)
        : m_device(device), m_font(font), m_width(width), m_wrap(wrap), m_batch(batch) {
        // The font and a line's measures as Qt's layout finds them on the page.
        QTextLayout sample(QStringLiteral("0"), m_font, m_device);
        sample.beginLayout();
        QTextLine line = sample.createLine();
        line.setLineWidth(1e6);
        sample.endLayout();
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (!runs.isEmpty()) m_raw = runs.first().rawFont();
        m_ascent = line.ascent();
        m_lineHeight = line.height();
        m_leading = QFontMetricsF(m_font, m_device).leading();
    }

    const QFont& Font() const { return m_font; }

    const LaidText& Lay(const QString& text) {
        if (const auto found = m_laid.constFind(text); found != m_laid.constEnd()) return *found;
        // Bounded: a name or a number is met only with its person's next few rows.
        if (m_laid.size() >= 4096) m_laid.clear();
        return *m_laid.emplace(text, LayOut(text));
    }

    // Lay(text).height, without keeping the glyphs of a text not laid out yet: the pass
    // that finds where the table's pages break meets each name long before it is drawn,
    // and its glyphs would be gone by then.
    double Height(const QString& text) {
        if (const auto found = m_laid.constFind(text); found != m_laid.constEnd())
            return found->height;
        if (const auto found = m_heights.constFind(text); found != m_heights.constEnd())
            return *found;
        if (m_heights.size() >= 4096) m_heights.clear();
        return *m_heights.insert(text, LayOut(text, false).height);
    }

    // The text in `box` as QPainter::drawText(box, align, text) puts it.
    void Draw(QPainter& painter, const QRectF& box, Qt::Alignment align, const QString& text) {
        const LaidText& laid = Lay(text);
        double y = 0;
        if (align & Qt::AlignBottom) {
            y = box.height() - laid.height;
        } else if (align & Qt::AlignVCenter) {
            y = (box.height() - laid.height) / 2;
        }
        for (const LaidText::Line& line : laid.lines) {
            double x = 0;
            if (align & Qt::AlignRight) {
                x = box.width() - line.advance;
            } else if (align & Qt::AlignHCenter) {
                x = (box.width() - line.advance) / 2;
            }
            const QPointF origin(box.x() + x, box.y() + y);
            for (const QGlyphRun& run : line.runs) {
                if (m_batch) {
                    m_batch->Add(origin, run);
                } else {
                    QList<QPointF> positions = run.positions();
                    for (QPointF& position : positions) position += origin;
                    m_device->DrawGlyphs(run.rawFont(), run.glyphIndexes(), positions,
                                         painter.pen().color());
                }
            }
        }
    }

private:
    LaidText LayOut(const QString& text, bool glyphs = true) const {
        if (std::optional<LaidText> laid = LayOutSimply(text, glyphs)) return *std::move(laid);
        LaidText laid;
        QString shown = text;
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(shown, m_font, m_device);
        QTextOption option;
        option.setWrapMode(m_wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::ManualWrap);
        layout.setTextOption(option);
        const double leading = m_leading;
        double height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_wrap ? m_width : 1e6);
            height += leading;
            line.setPosition(QPointF(0, height));
            height += line.height();
            laid.width = std::max(laid.width, line.naturalTextWidth());
        }
        layout.endLayout();
        laid.height = std::max(0.0, height);
        for (int i = 0; glyphs && i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            laid.lines.push_back({line.horizontalAdvance(), line.glyphRuns()});
        }
        return laid;
    }

    // A text of letters, digits, spaces, full stops and commas, all in the cell's font, breaks
    // only at its spaces: laid out here by the font's advances, it lands where Qt's layout
    // puts it to a fraction of a device unit, at a fraction of the cost (the printout lays
    // out tens of thousands of names, numbers and dates). Anything else (a character from
    // another font, another place to break, a word wider than the cell) is left to Qt's
    // layout: nothing is returned.
    std::optional<LaidText> LayOutSimply(const QString& text, bool glyphs) const {
        if (!m_raw.isValid()) return std::nullopt;
        for (const QChar c : text) {
            const bool plain = c.isLetterOrNumber() || c == QLatin1Char(' ') ||
                               c == QLatin1Char('.') || c == QLatin1Char(',');
            if (!plain || c.isSurrogate() || !m_raw.supportsCharacter(c)) return std::nullopt;
        }
        const QList<quint32> indexes = m_raw.glyphIndexesForString(text);
        if (indexes.size() != text.size()) return std::nullopt;
        const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(
            indexes, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        const auto width = [&advances](qsizetype from, qsizetype to) {
            double sum = 0;
            for (qsizetype i = from; i < to; ++i) sum += advances[i].x();
            return sum;
        };

        // Lines as [first glyph, end of the last word) and their width, a word at a time.
        struct Line {
            qsizetype begin = 0, end = 0;
            double width = 0;
        };
        std::vector<Line> lines(1);
        const qsizetype count = text.size();
        for (qsizetype at = 0; at < count;) {
            qsizetype word = at;
            while (word < count && text[word] == QLatin1Char(' ')) ++word;
            qsizetype end = word;
            while (end < count && text[end] != QLatin1Char(' ')) ++end;
            if (end == word) break;  // spaces at the end take no room
            const double spaces = width(at, word), letters = width(word, end);
            Line& line = lines.back();
            if (m_wrap && letters > m_width) return std::nullopt;
            if (m_wrap && line.end > line.begin && line.width + spaces + letters > m_width) {
                lines.push_back({word, end, letters});
            } else {
                line.width += spaces + letters;
                line.end = end;
            }
            at = end;
        }

        LaidText laid;
        laid.height = static_cast<double>(lines.size()) * (m_lineHeight + m_leading) - m_leading;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            laid.width = std::max(laid.width, line.width);
            if (!glyphs) continue;
            const double baseline = static_cast<double>(i) * (m_lineHeight + m_leading) + m_ascent;
            QList<QPointF> positions;
            positions.reserve(line.end - line.begin);
            double x = 0;
            for (qsizetype g = line.begin; g < line.end; ++g) {
                positions.append(QPointF(x, baseline));
                x += advances[g].x();
            }
            QGlyphRun run;
            run.setRawFont(m_raw);
            run.setGlyphIndexes(indexes.mid(line.begin, line.end - line.begin));
            run.setPositions(positions);
            laid.lines.push_back({line.width, {run}});
        }
        return laid;
    }

    PdfDocument* m_device;
    QFont m_font;
    double m_width;
    bool m_wrap;
    GlyphBatch* m_batch;
    QRawFont m_raw;
    double m_ascent = 0, m_lineHeight = 0, m_leading = 0;
    QHash<QString, LaidText> m_laid;
    QHash<QString, double> m_heights;  // of texts measured and not laid out
};

class PdfPages {
public:
    explicit PdfPages(PdfDocument& writer) : m_writer(writer), m_painter(&writer) {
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
        m_runningTexts.emplace(&m_writer, m_small, 0, false);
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

    PdfDocument* Device() { return &m_writer; }
    // The page's texts drawn by CellTexts, written when the page is done.
    GlyphBatch* Glyphs() { return &m_glyphs; }
    void SetTotal(int total) { m_total = total; }

    // A new page (the first one is there already), the running title on top. Returns where
    // the page's content begins.
    double NewPage(const QString& runningTitle) {
        if (m_pages > 0) {
            m_glyphs.Paint(m_writer);
            PaintPageNumber();
            m_writer.NewPage();
        }
        ++m_pages;
        m_painter.setPen(Qt::black);
        const double line = QFontMetricsF(m_small, &m_writer).height();
        const QRectF top(m_left, Mm(kMargin) - line * 1.5, m_right - m_left, line);
        m_runningTexts->Draw(m_painter, top, Qt::AlignLeft | Qt::AlignVCenter, runningTitle);
        return Mm(kMargin);
    }

    // Paints what `paint` paints once in the file, however many pages show it (under
    // `key`): the table's headings and the picture's days are the same on every page.
    void Once(const QByteArray& key, const std::function<void()>& paint) {
        m_glyphs.Paint(m_writer);
        m_painter.save();
        m_writer.DrawOnce(key, [&] {
            paint();
            m_glyphs.Paint(m_writer);
        });
        m_painter.restore();
    }

    // The last page's number: the pages are done.
    bool Finish() {
        m_glyphs.Paint(m_writer);
        if (m_pages > 0) PaintPageNumber();
        return m_painter.end();
    }

private:
    // The page's number of the whole at its foot.
    void PaintPageNumber() {
        m_painter.setPen(Qt::black);
        const double line = QFontMetricsF(m_small, &m_writer).height();
        m_runningTexts->Draw(m_painter,
                             QRectF(m_left, m_bottom + line * 0.3, m_right - m_left, line),
                             Qt::AlignRight | Qt::AlignVCenter,
                             Text(kPageText).arg(m_pages).arg(std::max(m_total, m_pages)));
    }

    PdfDocument& m_writer;
    QPainter m_painter;
    QFont m_body, m_small, m_bold, m_title;
    double m_width = 0, m_height = 0, m_left = 0, m_right = 0, m_bottom = 0;
    int m_pages = 0;
    int m_total = 0;
    std::optional<CellTexts> m_runningTexts;
    GlyphBatch m_glyphs;
};

// Three lines to sign on between `left` and `right` at `y` (position, signature, the name
// in full), each with its caption centred under it.
void PaintSignatureLines(QPainter& p, const QFont& small, const schedule_text::FormTexts& form,
                         double left, double right, double y, double captionHeight) {
    const double gap = Mm(3);
    const double width = (right - left - 2 * gap) / 3;
    const std::array<QString, 3> captions{form.position, form.signature, form.signatureName};
    p.setFont(small);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const double from = left + static_cast<double>(i) * (width + gap);
        p.drawLine(QPointF(from, y), QPointF(from + width, y));
        p.drawText(QRectF(from, y, width, captionHeight), Qt::AlignHCenter | Qt::AlignTop,
                   captions[i]);
    }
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
    PaintSignatureLines(p, pages.Small(), form, approveLeft, pages.Right(), y + 3 * line, line);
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

TableColumns TableColumnsOf(const PdfPages& pages) {
    TableColumns columns;
    double x = pages.Left();
    for (std::size_t i = 0; i < kColumnWidths.size(); ++i) {
        columns.left[i] = x;
        columns.width[i] = Mm(kColumnWidths[i]);
        x += columns.width[i];
    }
    return columns;
}

// The widest word of a text.
double WidestWord(const QFontMetricsF& fm, const QString& text) {
    double widest = 0;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

// The form's table laid out: its headings, each in a type small enough for its longest word
// to fit its cell, and its cells' texts, column by column.
class FormTable {
public:
    FormTable(PdfPages& pages, const schedule_text::FormTexts& form)
        : m_form(form),
          m_columns(TableColumnsOf(pages)),
          m_device(pages.Device()),
          m_glyphs(pages.Glyphs()) {
        PdfDocument* device = pages.Device();
        const double pad = Mm(kCellPadding);
        for (std::size_t i = 0; i < 10; ++i) {
            const double room = m_columns.width[i] - 2 * pad;
            m_cells[i].emplace(device, pages.Body(), room, true, pages.Glyphs());
            QFont heading = pages.Small();
            const QString& text = form.columns[static_cast<qsizetype>(i)];
            while (heading.pointSizeF() > 4.5 &&
                   WidestWord(QFontMetricsF(heading, device), text) > room)
                heading.setPointSizeF(heading.pointSizeF() - 0.25);
            m_headings[i].emplace(device, heading, room, true, pages.Glyphs());
        }
        m_groups.emplace(device, pages.Small(), 0, false, pages.Glyphs());
        m_unwrapped.emplace(device, pages.Body(), 0, false, pages.Glyphs());
        m_line = QFontMetricsF(pages.Body(), device).height();
        m_smallLine = QFontMetricsF(pages.Small(), device).height();
    }

    const TableColumns& Columns() const { return m_columns; }

    // A personnel number too long for its cell in the body's type goes smaller, as small as
    // it must down to 4 points, and wraps should it still not fit: a number is never cut.
    CellTexts& Cell(std::size_t column, const QString& text) {
        if (column != 3) return *m_cells[column];
        const double room = m_columns.width[3] - 2 * Mm(kCellPadding);
        const double width = m_unwrapped->Lay(text).width;
        // A pixel to spare: the line breaker's measure may round up where this one does not.
        // A number that fits is one line, the same wrapped or not: it is drawn as it was
        // measured, not laid out again.
        if (width <= room - 1) return *m_unwrapped;
        const double size = m_cells[3]->Font().pointSizeF() * (room - 1) / width;
        const int quarters = std::max(16, static_cast<int>(std::floor(size * 4)));
        auto found = m_numbers.find(quarters);
        if (found == m_numbers.end()) {
            QFont smaller = m_cells[3]->Font();
            smaller.setPointSizeF(quarters / 4.0);
            found = m_numbers.try_emplace(quarters, m_device, smaller, room, true, m_glyphs).first;
        }
        return found->second;
    }

    double RowHeight(const std::array<QString, 10>& texts) {
        double height = m_line;
        for (std::size_t i : {0, 1, 2, 3, 9}) {
            if (texts[i].isEmpty()) continue;
            height = std::max(height, Cell(i, texts[i]).Height(texts[i]));
        }
        return height + 2 * Mm(kCellPadding);
    }

    double HeadingsHeight() {
        const double pad = Mm(kCellPadding);
        double headings = 0;
        for (std::size_t i = 0; i < 10; ++i)
            headings = std::max(
                headings, m_headings[i]->Lay(m_form.columns[static_cast<qsizetype>(i)]).height);
        return (m_smallLine + 2 * pad) + (headings + 2 * pad) + (m_smallLine + 2 * pad);
    }

    // The headings: the group headings over columns 5-7 and 8-9, the headings, the columns'
    // numbers. Returns where the rows begin.
    double PaintHeadings(PdfPages& pages, double top) {
        pages.Once("headings " + QByteArray::number(top),
                   [&] { PaintHeadingCells(pages.Painter(), top); });
        return top + HeadingsHeight();
    }

private:
    void PaintHeadingCells(QPainter& p, double top) {
        const TableColumns& c = m_columns;
        const double pad = Mm(kCellPadding);
        const double group = m_smallLine + 2 * pad;
        double headings = 0;
        for (std::size_t i = 0; i < 10; ++i)
            headings = std::max(
                headings, m_headings[i]->Lay(m_form.columns[static_cast<qsizetype>(i)]).height);
        headings += 2 * pad;
        const double numbers = m_smallLine + 2 * pad;
        p.setPen(QPen(Qt::black, Mm(0.2)));
        p.setBrush(Qt::NoBrush);
        const auto cell = [&](CellTexts& texts, double left, double y, double width, double height,
                              const QString& text) {
            const QRectF box(left, y, width, height);
            p.drawRect(box);
            texts.Draw(p, box.adjusted(pad, pad, -pad, -pad), Qt::AlignCenter, text);
        };
        // Columns 1-4 and 10 span both heading rows; 5-7 and 8-9 stand under their group.
        for (std::size_t i : {0, 1, 2, 3, 9})
            cell(*m_headings[i], c.left[i], top, c.width[i], group + headings,
                 m_form.columns[static_cast<qsizetype>(i)]);
        cell(*m_groups, c.left[4], top, c.width[4] + c.width[5] + c.width[6], group,
             m_form.leaveGroup);
        cell(*m_groups, c.left[7], top, c.width[7] + c.width[8], group, m_form.transferGroup);
        for (std::size_t i : {4, 5, 6, 7, 8})
            cell(*m_headings[i], c.left[i], top + group, c.width[i], headings,
                 m_form.columns[static_cast<qsizetype>(i)]);
        for (std::size_t i = 0; i < 10; ++i)
            cell(*m_groups, c.left[i], top + group + headings, c.width[i], numbers,
                 QString::number(i + 1));
    }

    const schedule_text::FormTexts& m_form;
    TableColumns m_columns;
    std::array<std::optional<CellTexts>, 10> m_cells, m_headings;
    std::optional<CellTexts> m_groups, m_unwrapped;
    PdfDocument* m_device;
    GlyphBatch* m_glyphs;
    std::map<int, CellTexts> m_numbers;  // by size in quarters of a point
    double m_line = 0, m_smallLine = 0;
};

// A part's row of the form's table.
std::array<QString, 10> RowTexts(const Schedule& schedule, const SchedulePart& part,
                                 schedule_text::DateTexts& dates) {
    const SchedulePerson& person = schedule.people[part.person];
    return {QString::fromStdString(schedule.departments[person.department].name),
            QString::fromStdString(person.position),
            QString::fromStdString(person.name),
            QString::fromStdString(person.personnelNumber),
            QString::number(part.calendarDays),
            dates.Date(part.firstDay),
            QString(),
            QString(),
            QString(),
            dates.PartNote(part)};
}

// The parts in the table's order: department after department, each person's parts together.
std::vector<std::size_t> TableParts(const Schedule& schedule) {
    std::vector<std::size_t> parts;
    parts.reserve(schedule.parts.size());
    for (const ScheduleDepartment& department : schedule.departments)
        for (const std::size_t person : department.people)
            for (const std::size_t part : schedule.people[person].parts) parts.push_back(part);
    return parts;
}

// The picture's pages: which rows each shows, and whether a department's heading is
// repeated over the first of them.
struct PicturePage {
    std::size_t begin = 0, end = 0;
    bool continued = false;
};

std::vector<PicturePage> PicturePages(const std::vector<ScheduleRowRef>& rows, std::size_t fit) {
    std::vector<PicturePage> pages;
    std::size_t next = 0;
    do {
        PicturePage page;
        page.begin = next;
        page.continued = next < rows.size() && !rows[next].IsHeading();
        const std::size_t room = std::max<std::size_t>(1, fit - (page.continued ? 1 : 0));
        page.end = std::min(rows.size(), next + room);
        pages.push_back(page);
        next = page.end;
    } while (next < rows.size());
    return pages;
}

// The marks of the picture in a line under its title; returns where the picture begins.
// Without `paint` it only measures.
double PaintLegend(PdfPages& pages, double top, bool paint = true) {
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
        if (paint) {
            const QRectF box(QPointF(x, y), sample);
            schedule_paint::PaintLegendSample(p, box, i);
            p.setPen(QPen(QColor(0x90, 0x90, 0x90), Mm(0.1)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            p.setPen(Qt::black);
            p.drawText(QRectF(x + sample.width() + Mm(1), y, width, sample.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        x += width;
    }
    return y + sample.height() * 1.6;
}

// The picture of the year: departments and people down, the days across.
class Picture {
public:
    Picture(PdfPages& pages, const Schedule& schedule)
        : m_pages(pages),
          m_schedule(schedule),
          m_marks(FindingMarks::Of(schedule)),
          m_rows(ScheduleRows(schedule)),
          m_names(pages.Device(), pages.Small(), 0, false, pages.Glyphs()),
          m_headings(pages.Device(), pages.Bold(), 0, false, pages.Glyphs()) {
        const QFontMetricsF fm(pages.Small(), pages.Device());
        const QFontMetricsF bold(pages.Bold(), pages.Device());
        m_rowHeight = std::max(Mm(4), fm.height() * 1.2);
        m_monthHeight = fm.height() * 1.4;
        m_dayHeight = fm.height() * 1.2;
        m_headerTop = PaintLegend(pages, Mm(kMargin) + bold.height() * 1.4, false);
        const double rowsTop = m_headerTop + m_monthHeight + m_dayHeight;
        const std::size_t fit = std::max<std::size_t>(
            1, static_cast<std::size_t>((pages.Bottom() - rowsTop) / m_rowHeight));
        m_pageRows = PicturePages(m_rows, fit);
    }

    int PageCount() const { return static_cast<int>(m_pageRows.size()); }

    void Paint() {
        for (const PicturePage& page : m_pageRows) PaintPage(page);
    }

private:
    // Where a page's parts go: the name column and the days across, the title and the
    // legend, the days' heading, the rows.
    struct Frame {
        double nameWidth = 0;
        YearStrip strip;
        double pageTop = 0, legendTop = 0, top = 0, rowsTop = 0, rowsBottom = 0;
    };

    void PaintPage(const PicturePage& page) {
        // The rows shown: a department carried over from the page before has its heading
        // again.
        std::vector<ScheduleRowRef> shown;
        if (page.continued) shown.push_back({m_rows[page.begin].department, kNoIndex});
        shown.insert(shown.end(), m_rows.begin() + static_cast<std::ptrdiff_t>(page.begin),
                     m_rows.begin() + static_cast<std::ptrdiff_t>(page.end));
        const Frame frame = NewPageFrame(
            m_pages.NewPage(Text(kRunningTitleText).arg(m_schedule.year)), shown.size());
        PaintHeader(frame);
        PaintRowFills(frame, shown);
        PaintRowLines(frame, shown, page.continued);
        PaintMonthLines(frame);
    }

    Frame NewPageFrame(double pageTop, std::size_t rows) const {
        const PdfPages& pages = m_pages;
        Frame f;
        f.nameWidth = Mm(55);
        f.strip = {pages.Left() + f.nameWidth,
                   (pages.Right() - pages.Left() - f.nameWidth) / m_schedule.dayCount};
        f.pageTop = pageTop;
        f.legendTop = pageTop + QFontMetricsF(pages.Bold(), m_pages.Device()).height() * 1.4;
        f.top = PaintLegend(m_pages, f.legendTop, false);
        f.rowsTop = f.top + m_monthHeight + m_dayHeight;
        f.rowsBottom = f.rowsTop + m_rowHeight * static_cast<double>(rows);
        return f;
    }

    // The title, the legend, the days across and the days off down to the last row: the
    // same on every page as long as the rows are, in the file once.
    void PaintHeader(const Frame& f) {
        PdfPages& pages = m_pages;
        QPainter& p = pages.Painter();
        const int lastDay = m_schedule.dayCount - 1;
        pages.Once("picture " + QByteArray::number(f.rowsBottom), [&] {
            p.setPen(Qt::black);
            m_headings.Draw(p,
                            QRectF(pages.Left(), f.pageTop, pages.Right() - pages.Left(),
                                   QFontMetricsF(pages.Bold(), pages.Device()).height()),
                            Qt::AlignLeft | Qt::AlignVCenter,
                            Text(kPictureTitleText).arg(m_schedule.year));
            PaintLegend(pages, f.legendTop);
            p.setPen(Qt::black);
            schedule_paint::PaintDayHeader(p, m_schedule, f.strip, f.top, m_monthHeight,
                                           m_dayHeight, 0, lastDay, pages.Small());
            m_names.Draw(
                p, QRectF(pages.Left(), f.top, f.nameWidth - Mm(1), m_monthHeight + m_dayHeight),
                Qt::AlignLeft | Qt::AlignVCenter, Text(kNameColumnText));
            schedule_paint::PaintDaysOff(p, m_schedule, f.strip, f.rowsTop, f.rowsBottom, 0,
                                         lastDay);
        });
    }

    // The fills of all the rows at once, under their lines, signs and names.
    void PaintRowFills(const Frame& f, const std::vector<ScheduleRowRef>& shown) {
        QPainter& p = m_pages.Painter();
        const int lastDay = m_schedule.dayCount - 1;
        schedule_paint::PaintBatch batch;
        p.setPen(Qt::black);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const ScheduleRowRef& row = shown[i];
            const double y = f.rowsTop + m_rowHeight * static_cast<double>(i);
            if (row.IsHeading()) {
                schedule_paint::PaintAwayRow(p, m_schedule, row.department, f.strip, y, m_rowHeight,
                                             0, lastDay, m_pages.Small(), &batch);
            } else {
                schedule_paint::PaintPersonRow(p, m_schedule, m_marks, row.person, f.strip, y,
                                               m_rowHeight, 0, lastDay, &batch);
            }
        }
        batch.Paint(p);
    }

    // The rows' lines, warning signs and names; the first heading says a department goes on
    // from the page before.
    void PaintRowLines(const Frame& f, const std::vector<ScheduleRowRef>& shown, bool continued) {
        const PdfPages& pages = m_pages;
        QPainter& p = m_pages.Painter();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const ScheduleRowRef& row = shown[i];
            const double y = f.rowsTop + m_rowHeight * static_cast<double>(i);
            if (row.IsHeading()) {
                p.setPen(QPen(Qt::black, Mm(0.2)));
                p.drawLine(QPointF(pages.Left(), y), QPointF(pages.Right(), y));
                QString name = QString::fromStdString(m_schedule.departments[row.department].name);
                if (continued && i == 0) name = Text(kContinuedText).arg(name);
                PaintName(QRectF(pages.Left(), y, f.nameWidth - Mm(1), m_rowHeight), name,
                          QString(), m_headings);
                continue;
            }
            if (m_marks.people[row.person] > 0) {
                const double sign = m_rowHeight * 0.7;
                schedule_paint::PaintWarningSign(
                    p,
                    QRectF(f.strip.left - sign - Mm(1), y + (m_rowHeight - sign) / 2, sign, sign));
            }
            p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), Mm(0.1)));
            p.drawLine(QPointF(pages.Left(), y + m_rowHeight),
                       QPointF(pages.Right(), y + m_rowHeight));
            const SchedulePerson& person = m_schedule.people[row.person];
            PaintName(QRectF(pages.Left() + Mm(2), y, f.nameWidth - Mm(7), m_rowHeight),
                      QString::fromStdString(person.name),
                      QString::fromStdString(person.personnelNumber), m_names);
        }
    }

    // The month lines through the rows, over the parts.
    void PaintMonthLines(const Frame& f) {
        QPainter& p = m_pages.Painter();
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), Mm(0.15)));
        for (int month = 1; month <= 12; ++month) {
            const int day = static_cast<int>(
                QDate(m_schedule.year, 1, 1).daysTo(QDate(m_schedule.year, month, 1)));
            p.drawLine(QPointF(f.strip.X(day), f.rowsTop), QPointF(f.strip.X(day), f.rowsBottom));
        }
        p.drawLine(QPointF(f.strip.X(m_schedule.dayCount), f.top),
                   QPointF(f.strip.X(m_schedule.dayCount), f.rowsBottom));
    }

    // A row's name, cut short where it must, and the personnel number at the right of the
    // name's room: namesakes are told apart by it.
    void PaintName(const QRectF& room, const QString& name, const QString& number,
                   CellTexts& texts) {
        QPainter& p = m_pages.Painter();
        p.setPen(Qt::black);
        double nameRoom = room.width();
        if (!number.isEmpty()) {
            const double width = texts.Lay(number).width;
            texts.Draw(p, room, Qt::AlignRight | Qt::AlignVCenter, number);
            nameRoom = std::max(0.0, nameRoom - width - Mm(2));
        }
        QString shown = name;
        if (texts.Lay(name).width > nameRoom)
            shown =
                QFontMetricsF(texts.Font(), p.device()).elidedText(name, Qt::ElideRight, nameRoom);
        texts.Draw(p, QRectF(room.left(), room.top(), nameRoom, room.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

    PdfPages& m_pages;
    const Schedule& m_schedule;
    const FindingMarks m_marks;
    const std::vector<ScheduleRowRef> m_rows;
    CellTexts m_names, m_headings;
    double m_rowHeight = 0, m_monthHeight = 0, m_dayHeight = 0, m_headerTop = 0;
    std::vector<PicturePage> m_pageRows;
};

// The form's table with its rows, then the picture: the number of pages is known before the
// first is done, for each page to say how many there are. False when the file could not be
// written.
bool PaintSchedule(PdfPages& pages, const Schedule& schedule) {
    QPainter& p = pages.Painter();
    const QString running = Text(kRunningTitleText).arg(schedule.year);
    const schedule_text::FormTexts form =
        schedule_text::ScheduleFormTexts(schedule.year, schedule.maxAway);
    FormTable table(pages, form);
    const TableColumns& c = table.Columns();
    const double pad = Mm(kCellPadding);
    const QFontMetricsF fm(pages.Body(), p.device());

    double y = pages.NewPage(running);
    y = PaintFormHeader(pages, form, y);
    y = table.PaintHeadings(pages, y);

    // Where the table's pages break: each row's height, the pages they take.
    const std::vector<std::size_t> parts = TableParts(schedule);
    schedule_text::DateTexts dates;
    std::vector<float> heights;
    heights.reserve(parts.size());
    int pageCount = 1;
    const double rowsTop = Mm(kMargin) + table.HeadingsHeight();
    double at = y;
    for (const std::size_t part : parts) {
        heights.push_back(
            static_cast<float>(table.RowHeight(RowTexts(schedule, schedule.parts[part], dates))));
        if (at + heights.back() > pages.Bottom()) {
            ++pageCount;
            at = rowsTop;
        }
        at += heights.back();
    }
    const double line = fm.height() * 1.3;
    if (at + 3 * line > pages.Bottom()) ++pageCount;
    Picture picture(pages, schedule);
    pages.SetTotal(pageCount + picture.PageCount());

    for (std::size_t r = 0; r < parts.size(); ++r) {
        const std::array<QString, 10> texts = RowTexts(schedule, schedule.parts[parts[r]], dates);
        const double height = heights[r];
        if (y + height > pages.Bottom()) {
            y = pages.NewPage(running);
            y = table.PaintHeadings(pages, y);
        }
        p.setPen(QPen(Qt::black, Mm(0.2)));
        p.setBrush(Qt::NoBrush);
        for (std::size_t i = 0; i < 10; ++i) {
            const QRectF box(c.left[i], y, c.width[i], height);
            p.drawRect(box);
            if (texts[i].isEmpty()) continue;
            const Qt::Alignment align = i >= 3 && i <= 8 ? Qt::AlignHCenter : Qt::AlignLeft;
            table.Cell(i, texts[i])
                .Draw(p, box.adjusted(pad, pad, -pad, -pad), align | Qt::AlignVCenter, texts[i]);
        }
        y += height;
    }

    // The head of HR signs under the table.
    if (y + 3 * line > pages.Bottom()) y = pages.NewPage(running);
    y += line;
    p.setFont(pages.Body());
    p.setPen(Qt::black);
    p.drawText(QRectF(pages.Left(), y, Mm(60), line), Qt::AlignLeft | Qt::AlignVCenter,
               form.hrHead);
    PaintSignatureLines(p, pages.Small(), form, pages.Left() + Mm(62), pages.Right() - Mm(60),
                        y + line, line);

    picture.Paint();
    return pages.Finish();
}

// Draws the printout into `out`; false when it could not be written whole.
bool PaintSchedulePdf(const Schedule& schedule, QIODevice& out) {
    PdfDocument writer(
        out,
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                    QPageLayout::Millimeter),
        kResolution,
        {Text(kRunningTitleText).arg(schedule.year), QStringLiteral("lomaris-schedule")});
    PdfPages pages(writer);
    if (!pages.IsActive()) return false;
    return PaintSchedule(pages, schedule);
}

}  // namespace

QByteArray SchedulePdf(const Schedule& schedule) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!PaintSchedulePdf(schedule, buffer)) return {};
    buffer.close();
    return bytes;
}

std::optional<WriteFailure> WriteSchedulePdf(const Schedule& schedule,
                                             const std::filesystem::path& file) {
    // Page after page straight into the new file: a printout of many thousands of people
    // is never whole in memory.
    FileToWrite write;
    write.file = file;
    write.produce = [&schedule](QIODevice& out) { return PaintSchedulePdf(schedule, out); };
    return WriteFileSafely(write);
}
