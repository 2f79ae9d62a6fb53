#include "platform/pdf_document.h"

#include <zlib.h>

#include <QColor>
#include <QFuture>
#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/true_type_subset.h"

namespace {

// Numbers as a PDF reads them, to a hundredth of a device unit, without trailing zeros.
// Written by hand: a page has thousands of them, and a formatted print of a double costs
// as much as the rest of the page.
void AppendNumber(QByteArray& out, double value) {
    const auto hundredths = static_cast<long long>(std::llround(value * 100));
    char buffer[32];
    char* at = buffer;
    const long long whole = hundredths / 100;
    long long fraction = hundredths % 100;
    if (hundredths < 0) {
        *at++ = '-';
        fraction = -fraction;
    }
    at = std::to_chars(at, buffer + sizeof buffer, whole < 0 ? -whole : whole).ptr;
    if (fraction != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *at++ = static_cast<char>('0' + fraction % 10);
    }
    out.append(buffer, at - buffer);
}

// A glyph's code in a literal string: its two bytes, those that would end the string,
// escape, or be read as another line end escaped.
void AppendGlyph(QByteArray& out, std::uint32_t glyph) {
    for (const auto byte :
         {static_cast<char>((glyph >> 8) & 0xff), static_cast<char>(glyph & 0xff)}) {
        switch (byte) {
            case '(':
            case ')':
            case '\\': out.append('\\').append(byte); break;
            case '\r': out.append("\\r"); break;
            default: out.append(byte);
        }
    }
}

QByteArray Number(double value) {
    QByteArray out;
    AppendNumber(out, value);
    return out;
}

// A text string of the document's information: UTF-16 with its byte order mark, in hex.
QByteArray TextString(const QString& text) {
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

QByteArray Deflated(const QByteArray& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The fast level: the streams are mostly numbers and glyph codes, and a higher level
    // takes several times as long for a few per cent less.
    // The buffer is large enough for anything: only memory can run out.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.constData()), static_cast<uLong>(data.size()),
                  Z_BEST_SPEED) != Z_OK)
        throw std::bad_alloc();
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// The file: numbered objects, where each begins kept for the cross-reference table.
class PdfFile {
public:
    explicit PdfFile(QIODevice& out) : m_out(out) {}

    bool Failed() const { return m_failed; }
    int Reserve() {
        m_offsets.push_back(-1);
        return static_cast<int>(m_offsets.size());
    }

    void Write(const QByteArray& bytes) {
        if (m_failed) return;
        if (m_out.write(bytes) != bytes.size()) m_failed = true;
        m_written += bytes.size();
    }

    void Object(int number, const QByteArray& body) {
        Begin(number);
        Write(body);
        Write("\nendobj\n");
    }

    // A stream object: `dictionary` is what its dictionary says beside its length.
    void Stream(int number, const QByteArray& data, const QByteArray& dictionary = {},
                bool deflate = true) {
        WriteStream(number, deflate ? Deflated(data) : data, dictionary, deflate);
    }

    // A stream object of bytes `deflated` already, or not.
    void WriteStream(int number, const QByteArray& bytes, const QByteArray& dictionary,
                     bool deflated) {
        Begin(number);
        Write("<<" + dictionary + (deflated ? "/Filter/FlateDecode" : "") + "/Length " +
              QByteArray::number(bytes.size()) + ">>\nstream\n");
        Write(bytes);
        Write("\nendstream\nendobj\n");
    }

    // The cross-reference table and the trailer.
    void Finish(int catalog, int info) {
        const qint64 start = m_written;
        QByteArray table =
            "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (const qint64 offset : m_offsets)
            table += QByteArray::number(std::max<qint64>(offset, 0)).rightJustified(10, '0') +
                     (offset >= 0 ? " 00000 n \n" : " 00000 f \n");
        Write(table);
        Write("trailer\n<</Size " + QByteArray::number(m_offsets.size() + 1) + "/Root " +
              QByteArray::number(catalog) + " 0 R/Info " + QByteArray::number(info) +
              " 0 R>>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n");
    }

private:
    void Begin(int number) {
        m_offsets[static_cast<std::size_t>(number - 1)] = m_written;
        Write(QByteArray::number(number) + " 0 obj\n");
    }

    QIODevice& m_out;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets;
    bool m_failed = false;
};

QByteArray Reference(int number) {
    return QByteArray::number(number) + " 0 R";
}

// A font as the document embeds it, with the glyphs drawn in it.
struct EmbeddedFont {
    int number = 0;  // of the font's object
    QByteArray name;
    QByteArray postScriptName;
    std::optional<true_type::Font> file;
    // By glyph: its advance in thousandths of the em as written in W, once drawn (NaN
    // before).
    std::vector<double> advances;

    // Notes the glyph drawn; its advance.
    double Draw(std::uint32_t glyph) {
        if (glyph >= advances.size()) advances.resize(glyph + 1, std::nan(""));
        double& advance = advances[glyph];
        if (std::isnan(advance)) advance = std::round(file->Advance(glyph) * 1000) / 1000;
        return advance;
    }

    std::set<std::uint32_t> Glyphs() const {
        std::set<std::uint32_t> drawn;
        for (std::size_t glyph = 0; glyph < advances.size(); ++glyph)
            if (!std::isnan(advances[glyph])) drawn.insert(static_cast<std::uint32_t>(glyph));
        return drawn;
    }
};

// The six letters before a subset font's name that tell it from the whole font.
QByteArray SubsetTag(int index) {
    QByteArray tag = "AAAAAA";
    for (int i = 5; i >= 0 && index > 0; --i, index /= 26)
        tag[i] = static_cast<char>('A' + index % 26);
    return tag;
}

// A character map that gives each glyph its character back (only the 16 bits of a UTF-16
// unit each way: the codes are the glyph numbers).
QByteArray ToUnicode(const std::map<std::uint32_t, char32_t>& characters) {
    QByteArray cmap =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    const auto hex16 = [](std::uint32_t value) {
        return QByteArray::number(value + 0x10000, 16).mid(1).toUpper();
    };
    std::vector<std::pair<std::uint32_t, char32_t>> entries(characters.begin(), characters.end());
    for (std::size_t from = 0; from < entries.size(); from += 100) {
        const std::size_t to = std::min(entries.size(), from + 100);
        cmap += QByteArray::number(to - from) + " beginbfchar\n";
        for (std::size_t i = from; i < to; ++i) {
            const QString text = QString::fromUcs4(&entries[i].second, 1);
            QByteArray units;
            for (const QChar c : text) units += hex16(c.unicode());
            cmap += '<' + hex16(entries[i].first) + "><" + units + ">\n";
        }
        cmap += "endbfchar\n";
    }
    return cmap + "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
}

bool IsPatternStyle(Qt::BrushStyle style) {
    return style >= Qt::Dense1Pattern && style <= Qt::DiagCrossPattern;
}

}  // namespace

class PdfPaintEngine : public QPaintEngine {
public:
    PdfPaintEngine(QIODevice& out, const QPageLayout& layout, int resolution,
                   PdfDocument::Info info)
        : QPaintEngine(PrimitiveTransform | PatternTransform | PixmapTransform | PatternBrush |
                       PainterPaths | Antialiasing | BrushStroke | ConstantOpacity | AlphaBlend),
          m_file(out),
          m_points(layout.fullRectPoints()),
          m_scale(72.0 / resolution),
          m_info(std::move(info)) {}

    bool begin(QPaintDevice* device) override {
        m_device = device;
        m_file.Write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
        m_catalog = m_file.Reserve();
        m_pageTree = m_file.Reserve();
        m_resources = m_file.Reserve();
        BeginPage();
        if (m_file.Failed()) return false;
        setActive(true);
        return true;
    }

    bool end() override {
        EndPage();
        WriteLastPage();
        WriteFonts();
        WriteResources();
        QByteArray kids;
        for (const int page : m_pages) kids += Reference(page) + ' ';
        m_file.Object(m_pageTree, "<</Type/Pages/Count " + QByteArray::number(m_pages.size()) +
                                      "/Kids[" + kids.trimmed() + "]>>");
        m_file.Object(m_catalog, "<</Type/Catalog/Pages " + Reference(m_pageTree) + ">>");
        const int info = m_file.Reserve();
        m_file.Object(info, "<</Title" + TextString(m_info.title) + "/Creator" +
                                TextString(m_info.creator) + "/Producer" +
                                TextString(m_info.creator) + ">>");
        m_file.Finish(m_catalog, info);
        setActive(false);
        return !m_file.Failed();
    }

    Type type() const override { return User; }

    void NewPage() {
        EndPage();
        BeginPage();
    }

    bool Failed() const { return m_file.Failed(); }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen) m_pen = state.pen();
        if (dirty & DirtyBrush) m_brush = state.brush();
        if (dirty & DirtyTransform) m_transform = state.transform();
        if (dirty & DirtyOpacity) m_opacity = state.opacity();
        if (dirty & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) UpdateClip();
    }

    void drawRects(const QRectF* rects, int count) override {
        if (!HasFill() && !HasStroke()) return;
        BeginShape(HasFill(), HasStroke(), Qt::WindingFill, true);
        for (int i = 0; i < count; ++i) {
            if (m_transform.type() <= QTransform::TxScale) {
                const QRectF r = m_transform.mapRect(rects[i]);
                AppendNumbers({r.x(), r.y(), r.width(), r.height()});
                m_content += "re\n";
            } else {
                AppendPolygon(QPolygonF(rects[i]), true);
            }
        }
    }

    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawLines(const QLineF* lines, int count) override {
        if (!HasStroke()) return;
        BeginShape(false, true, Qt::WindingFill, true);
        for (int i = 0; i < count; ++i) {
            AppendPoint(lines[i].p1(), "m\n");
            AppendPoint(lines[i].p2(), "l\n");
        }
    }

    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count < 2) return;
        const bool fill = mode != PolylineMode && HasFill();
        if (!fill && !HasStroke()) return;
        BeginShape(fill, HasStroke(), mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill,
                   false);
        AppendPolygon(QPolygonF(QList<QPointF>(points, points + count)), mode != PolylineMode);
    }

    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QList<QPointF> real;
        real.reserve(count);
        for (int i = 0; i < count; ++i) real.append(points[i]);
        drawPolygon(real.constData(), count, mode);
    }

    void drawPath(const QPainterPath& path) override {
        if (path.isEmpty() || (!HasFill() && !HasStroke())) return;
        BeginShape(HasFill(), HasStroke(), path.fillRule(), false);
        AppendPath(path);
    }

    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override {
        const QImage shown =
            image.copy(source.toAlignedRect()).convertToFormat(QImage::Format_RGB888);
        if (shown.isNull()) return;
        QByteArray pixels;
        pixels.reserve(static_cast<qsizetype>(shown.width()) * shown.height() * 3);
        for (int y = 0; y < shown.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(shown.constScanLine(y)), shown.width() * 3);
        const int number = m_file.Reserve();
        m_file.Stream(number, pixels,
                      "/Type/XObject/Subtype/Image/Width " + QByteArray::number(shown.width()) +
                          "/Height " + QByteArray::number(shown.height()) +
                          "/ColorSpace/DeviceRGB/BitsPerComponent 8");
        const QByteArray name = "Im" + QByteArray::number(m_images.size());
        m_images.emplace_back(name, number);
        EndShapes();
        // The image's unit square onto the target, upside down: the page's y grows downwards.
        const QTransform place =
            QTransform(target.width(), 0, 0, -target.height(), target.left(), target.bottom()) *
            m_transform;
        m_content += "q\n";
        AppendNumbers({place.m11(), place.m12(), place.m21(), place.m22(), place.dx(), place.dy()});
        m_content += "cm/" + name + " Do\nQ\n";
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
        const QString text = item.text();
        if (text.isEmpty()) return;
        const QList<QGlyphRun>& runs = LaidOut(item.font(), text);
        const QColor colour = m_pen.color();
        for (const QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions) position += origin;
            if (m_transform.type() <= QTransform::TxTranslate) {
                for (QPointF& position : positions) position = m_transform.map(position);
                DrawGlyphs(run.rawFont(), run.glyphIndexes(), positions, colour);
            } else {
                DrawOutlines(run.rawFont(), run.glyphIndexes(), positions, colour, m_transform);
            }
        }
    }

    void DrawGlyphs(const QRawFont& rawFont, const QList<quint32>& glyphs,
                    const QList<QPointF>& positions, const QColor& colour) {
        if (glyphs.isEmpty()) return;
        EmbeddedFont* font = FontOf(rawFont);
        if (!font) {
            DrawOutlines(rawFont, glyphs, positions, colour, QTransform());
            return;
        }
        EndShapes();
        SetFill(colour);
        CommitState();
        const double size = rawFont.pixelSize();
        m_content += "BT/" + font->name + ' ';
        AppendNumber(m_content, size);
        m_content += " Tf\n";
        // Runs of glyphs on one baseline, each placed by the one before's advance, moved
        // where layout moved it further than the eye can tell (kerning; not the 64ths of
        // a pixel layout rounds advances to).
        constexpr double kUnseen = 0.25;  // device units: a fiftieth of a millimetre
        bool open = false;
        double x = 0, y = 0;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const std::uint32_t glyph = glyphs[i] & 0xffff;
            const double advance = font->Draw(glyph);
            const QPointF at = positions[i];
            const double shift = at.x() - x;
            if (!open || std::abs(at.y() - y) > 0.01 || std::abs(shift) > size) {
                if (open) m_content += ")]TJ\n";
                m_content += "1 0 0 -1 ";
                AppendNumbers({at.x(), at.y()});
                m_content += "Tm[(";
                open = true;
                x = at.x();
                y = at.y();
            } else if (std::abs(shift) > kUnseen) {
                m_content += ')';
                AppendNumber(m_content, -shift * 1000 / size);
                m_content += '(';
                x = at.x();
            }
            AppendGlyph(m_content, glyph);
            x += advance * size / 1000;
        }
        if (open) m_content += ")]TJ\n";
        m_content += "ET\n";
    }

    void DrawOnce(const QByteArray& key, const std::function<void()>& paint) {
        EndShapes();
        auto found = m_forms.find(key);
        if (found == m_forms.end()) {
            // A form of its own, drawn from no state: wherever it is used, the state there
            // is the one it starts from, and the one the page goes on with after it.
            QByteArray page = std::exchange(m_content, {});
            const auto fill = m_fill;
            const auto stroke = m_stroke;
            const QByteArray line = m_line;
            const auto alpha = m_alpha;
            const bool clipOpen = std::exchange(m_clipOpen, false);
            ForgetDrawnState();
            m_inForm = true;
            paint();
            m_inForm = false;
            EndShapes();
            if (m_clipOpen) m_content += "Q\n";
            const int number = m_file.Reserve();
            m_file.Stream(number, m_content,
                          "/Type/XObject/Subtype/Form/BBox[0 0 " +
                              QByteArray::number(m_device->width()) + ' ' +
                              QByteArray::number(m_device->height()) + "]/Resources " +
                              Reference(m_resources));
            m_content = std::move(page);
            m_fill = fill;
            m_stroke = stroke;
            m_line = line;
            m_alpha = alpha;
            m_clipOpen = clipOpen;
            const QByteArray name = "X" + QByteArray::number(m_images.size());
            m_images.emplace_back(name, number);
            found = m_forms.emplace(key, name).first;
        }
        m_content += '/' + found->second + " Do\n";
    }

private:
    // Pages.

    void BeginPage() {
        m_content.clear();
        m_content += Number(m_scale) + " 0 0 " + Number(-m_scale) + " 0 " +
                     QByteArray::number(m_points.height()) + " cm\n";
        ForgetDrawnState();
        m_clipOpen = false;
        if (m_clipping) OpenClip();
    }

    // The page's content goes to be compressed beside the drawing of the next page, which
    // then writes it: compressing takes a sixth of a printout's time.
    void EndPage() {
        EndShapes();
        if (m_clipOpen) m_content += "Q\n";
        WriteLastPage();
        const qsizetype size = m_content.size();
        m_lastPage = QtConcurrent::run(
            [content = std::exchange(m_content, {})] { return Deflated(content); });
        m_content.reserve(size + size / 4);  // the next page is much like this one
    }

    void WriteLastPage() {
        if (!m_lastPage.isValid()) return;
        const int content = m_file.Reserve();
        m_file.WriteStream(content, m_lastPage.result(), {}, true);
        m_lastPage = {};
        const int page = m_file.Reserve();
        m_file.Object(page, "<</Type/Page/Parent " + Reference(m_pageTree) + "/MediaBox[0 0 " +
                                QByteArray::number(m_points.width()) + ' ' +
                                QByteArray::number(m_points.height()) + "]/Resources " +
                                Reference(m_resources) + "/Contents " + Reference(content) + ">>");
        m_pages.push_back(page);
    }

    // The drawing state the content stream has set, forgotten where a Q restores another.
    void ForgetDrawnState() {
        m_fill.reset();
        m_stroke.reset();
        m_line.clear();
        m_alpha.reset();
    }

    // Shapes.

    bool HasFill() const { return m_brush.style() != Qt::NoBrush; }
    bool HasStroke() const { return m_pen.style() != Qt::NoPen; }

    void AppendNumbers(std::initializer_list<double> numbers) {
        for (const double number : numbers) {
            AppendNumber(m_content, number);
            m_content += ' ';
        }
    }

    void AppendPoint(const QPointF& point, const char* op) {
        const QPointF at = m_transform.map(point);
        AppendNumbers({at.x(), at.y()});
        m_content += op;
    }

    void AppendPolygon(const QPolygonF& polygon, bool closed) {
        for (qsizetype i = 0; i < polygon.size(); ++i) AppendPoint(polygon[i], i ? "l\n" : "m\n");
        if (closed) m_content += "h\n";
    }

    void AppendPath(const QPainterPath& path) {
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            if (e.type == QPainterPath::MoveToElement) {
                AppendPoint(e, "m\n");
            } else if (e.type == QPainterPath::LineToElement) {
                AppendPoint(e, "l\n");
            } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
                AppendPoint(e, "");
                m_content += ' ';
                AppendPoint(path.elementAt(i + 1), "");
                m_content += ' ';
                AppendPoint(path.elementAt(i + 2), "c\n");
                i += 2;
            }
        }
    }

    // Sets the state for a shape that is filled, stroked or both, and begins it. Shapes
    // that paint alike one after another make one path, painted once, where they may: a
    // page's hundreds of cell frames and shaded days are a few paths. Rectangles and lines
    // may (their parts painted together look as painted apart), polygons and paths may not
    // (their windings could cut holes in each other), nor anything translucent (overlaps
    // would not darken).
    void BeginShape(bool fill, bool stroke, Qt::FillRule rule, bool joinable) {
        if (fill) SetBrush();
        if (stroke) SetPen();
        const std::pair<double, double> alpha = m_alpha.value_or(std::make_pair(1.0, 1.0));
        const double fillAlpha = fill ? BrushAlpha() : alpha.first;
        const double strokeAlpha = stroke ? PenAlpha() : alpha.second;
        SetAlpha(fillAlpha, strokeAlpha);
        const bool evenOdd = rule == Qt::OddEvenFill;
        const std::string_view paint = fill && stroke ? (evenOdd ? "B*\n" : "B\n")
                                       : fill         ? (evenOdd ? "f*\n" : "f\n")
                                                      : "S\n";
        joinable = joinable && fillAlpha >= 1 && strokeAlpha >= 1;
        if (!m_state.isEmpty() || !joinable || !m_joinable || m_paint != paint) EndShapes();
        CommitState();
        m_paint = paint;
        m_joinable = joinable;
    }

    // Paints the shapes begun, before anything else is written.
    void EndShapes() {
        m_content.append(m_paint.data(), static_cast<qsizetype>(m_paint.size()));
        m_paint = {};
    }

    // Writes the state set since the last time: never inside a path, which only its painting
    // may follow.
    void CommitState() {
        if (m_state.isEmpty()) return;
        EndShapes();
        m_content += m_state;
        m_state.clear();
    }

    static QByteArray Rgb(const QColor& colour) {
        QByteArray out;
        for (const double part : {colour.redF(), colour.greenF(), colour.blueF()}) {
            out += Number(std::round(part * 1000) / 1000);
            out += ' ';
        }
        return out;
    }

    double BrushAlpha() const { return m_brush.color().alphaF() * m_opacity; }
    double PenAlpha() const { return m_pen.color().alphaF() * m_opacity; }

    // The fill as the content stream last set it: a colour and the pattern it paints with
    // (Qt::SolidPattern for none).
    bool FillIs(QRgb colour, Qt::BrushStyle style) {
        const auto key = std::make_pair(colour, style);
        if (m_fill == key) return true;
        m_fill = key;
        return false;
    }

    // A text's or an outline's colour, its transparency with it.
    void SetFill(const QColor& colour) {
        SetFillColour(colour);
        SetAlpha(colour.alphaF() * m_opacity, m_alpha ? m_alpha->second : 1.0);
    }

    void SetBrush() {
        if (IsPatternStyle(m_brush.style())) {
            if (!FillIs(m_brush.color().rgb(), m_brush.style()))
                m_state += "/PCS cs " + Rgb(m_brush.color()) + '/' + PatternName(m_brush.style()) +
                           " scn\n";
            return;
        }
        // Gradients and textures are not written; their first colour stands for them.
        const QGradient* gradient = m_brush.gradient();
        SetFillColour(gradient && !gradient->stops().isEmpty() ? gradient->stops().first().second
                                                               : m_brush.color());
    }

    void SetFillColour(const QColor& colour) {
        if (!FillIs(colour.rgb(), Qt::SolidPattern)) m_state += Rgb(colour) + "rg\n";
    }

    void SetPen() {
        // A cosmetic pen is as wide on every transform; another is scaled with the drawing.
        const double scale =
            m_pen.isCosmetic() ? 1 : std::sqrt(std::abs(m_transform.determinant()));
        if (m_stroke && m_stroke->first == m_pen && m_stroke->second == scale) return;
        if (!m_stroke || m_stroke->first.color() != m_pen.color())
            m_state += Rgb(m_pen.color()) + "RG\n";
        m_stroke = std::make_pair(m_pen, scale);

        const double width = std::max(m_pen.widthF(), m_pen.isCosmetic() ? 1.0 : 0.0) * scale;
        QByteArray line;
        AppendNumber(line, width);
        const int cap = m_pen.capStyle() == Qt::FlatCap    ? 0
                        : m_pen.capStyle() == Qt::RoundCap ? 1
                                                           : 2;
        const int join = m_pen.joinStyle() == Qt::RoundJoin   ? 1
                         : m_pen.joinStyle() == Qt::BevelJoin ? 2
                                                              : 0;
        line += " w " + QByteArray::number(cap) + " J " + QByteArray::number(join) + " j[";
        if (m_pen.style() != Qt::SolidLine) {
            const double unit = std::max(width, 1.0);
            for (const double dash : m_pen.dashPattern()) {
                AppendNumber(line, dash * unit);
                line += ' ';
            }
            line += "]";
            AppendNumber(line, m_pen.dashOffset() * unit);
        } else {
            line += "]0";
        }
        line += " d\n";
        if (m_line != line) m_state += line;
        m_line = line;
    }

    void SetAlpha(double fill, double stroke) {
        const auto key =
            std::make_pair(std::round(fill * 100) / 100, std::round(stroke * 100) / 100);
        if (m_alpha == key) return;
        m_alpha = key;
        auto found = m_states.find(key);
        if (found == m_states.end())
            found = m_states.emplace(key, "A" + QByteArray::number(m_states.size())).first;
        m_state += '/' + found->second + " gs\n";
    }

    // An uncoloured tiling pattern as fine as Qt's own printed ones: lines one device unit
    // wide, four apart across an eight-unit cell; the dense patterns as Qt's brush of
    // that style draws its eight pixels square, each pixel two device units square. A
    // pattern is laid out in the space of what uses it: a page's, which is in points, or a
    // form's, which is in device units already.
    QByteArray PatternName(Qt::BrushStyle style) {
        const auto key = std::make_pair(style, m_inForm);
        const auto found = m_patterns.find(key);
        if (found != m_patterns.end()) return found->second.first;
        QByteArray lines;
        if (style == Qt::HorPattern || style == Qt::CrossPattern) lines += "0 4 m 8 4 l\n";
        if (style == Qt::VerPattern || style == Qt::CrossPattern) lines += "4 0 m 4 8 l\n";
        if (style == Qt::BDiagPattern || style == Qt::DiagCrossPattern)
            lines += "-1 5 m 5 -1 l 3 9 m 9 3 l\n";
        if (style == Qt::FDiagPattern || style == Qt::DiagCrossPattern)
            lines += "-1 3 m 5 9 l 3 -1 m 9 5 l\n";
        const int size = lines.isEmpty() ? 16 : 8;
        const QByteArray drawn =
            lines.isEmpty() ? DensePatternCell(style) : "1 w\n" + lines + "S\n";
        const int number = m_file.Reserve();
        const QByteArray matrix = m_inForm ? QByteArray("1 0 0 1 0 0")
                                           : Number(m_scale) + " 0 0 " + Number(-m_scale) + " 0 " +
                                                 QByteArray::number(m_points.height());
        const QByteArray step = QByteArray::number(size);
        m_file.Stream(number, drawn,
                      "/Type/Pattern/PatternType 1/PaintType 2/TilingType 1/BBox[0 0 " + step +
                          ' ' + step + "]/XStep " + step + "/YStep " + step +
                          "/Resources<<>>/Matrix[" + matrix + "]",
                      false);
        const QByteArray name = "P" + QByteArray::number(m_patterns.size());
        m_patterns.emplace(key, std::make_pair(name, number));
        return name;
    }

    static QByteArray DensePatternCell(Qt::BrushStyle style) {
        QImage cell(8, 8, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        painter.fillRect(cell.rect(), QBrush(Qt::black, style));
        painter.end();
        QByteArray drawn;
        const auto inked = [&cell](int x, int y) { return qGray(cell.pixel(x, y)) < 128; };
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8;) {
                if (!inked(x, y)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < 8 && inked(end, y)) ++end;
                drawn += QByteArray::number(x * 2) + ' ' + QByteArray::number(y * 2) + ' ' +
                         QByteArray::number((end - x) * 2) + " 2 re\n";
                x = end;
            }
        }
        return drawn + "f\n";
    }

    // Clipping.

    void UpdateClip() {
        const QPainter* p = painter();
        m_clipping = p && p->hasClipping();
        m_clip = m_clipping ? p->transform().map(p->clipPath()) : QPainterPath();
        EndShapes();
        if (m_clipOpen) {
            m_content += "Q\n";
            m_clipOpen = false;
            ForgetDrawnState();
        }
        if (m_clipping) OpenClip();
    }

    // The clip in a graphics state of its own, which a Q ends: a PDF's clip only narrows.
    void OpenClip() {
        m_content += "q\n";
        const QTransform kept = m_transform;
        m_transform = QTransform();
        AppendPath(m_clip);
        m_transform = kept;
        if (m_clip.isEmpty()) m_content += "0 0 0 0 re\n";  // clipped to nothing
        m_content += m_clip.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
        m_clipOpen = true;
    }

    // Text.

    // A text item laid out as QPainter laid it out, kept: the same dates and numbers come
    // back on every page.
    const QList<QGlyphRun>& LaidOut(const QFont& font, const QString& text) {
        const QString key = font.key() + QChar(0x1f) + text;
        const auto found = m_laid.constFind(key);
        if (found != m_laid.constEnd()) return *found;
        if (m_laid.size() > 8192) m_laid.clear();
        QTextLayout layout(text, font, m_device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        QList<QGlyphRun> runs;
        if (line.isValid()) {
            line.setLineWidth(1e9);
            line.setPosition(QPointF(0, -line.ascent()));
        }
        layout.endLayout();
        if (line.isValid()) runs = line.glyphRuns();
        return *m_laid.emplace(key, std::move(runs));
    }

    EmbeddedFont* FontOf(const QRawFont& rawFont) {
        // Texts come font after font in long runs: the last one is kept at hand.
        if (m_lastFont && rawFont == m_lastRawFont) return m_lastFont;
        m_lastRawFont = rawFont;
        m_lastFont = FindFont(rawFont);
        return m_lastFont;
    }

    EmbeddedFont* FindFont(const QRawFont& rawFont) {
        const QString key = rawFont.familyName() + QChar(0x1f) + rawFont.styleName() + QChar(0x1f) +
                            QString::number(rawFont.weight()) + QChar(0x1f) +
                            QString::number(rawFont.style());
        auto found = m_fonts.find(key);
        if (found == m_fonts.end()) {
            EmbeddedFont font;
            font.file = true_type::Font::Of(rawFont);
            if (font.file) {
                font.number = m_file.Reserve();
                font.name = "F" + QByteArray::number(m_fonts.size());
                QString postScript = rawFont.familyName() + QLatin1Char('-') + rawFont.styleName();
                postScript.remove(QLatin1Char(' '));
                font.postScriptName = SubsetTag(static_cast<int>(m_fonts.size())) + '+' +
                                      postScript.toLatin1().replace('?', '_');
            }
            found = m_fonts.emplace(key, std::move(font)).first;
        }
        return found->second.file ? &found->second : nullptr;
    }

    // Glyphs of a font that cannot be embedded, or turned by a transform: their outlines.
    void DrawOutlines(const QRawFont& font, const QList<quint32>& glyphs,
                      const QList<QPointF>& positions, const QColor& colour,
                      const QTransform& transform) {
        EndShapes();
        SetFill(colour);
        CommitState();
        const QTransform kept = m_transform;
        m_transform = transform;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            AppendPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
        m_transform = kept;
        m_content += "f\n";
    }

    void WriteFonts() {
        for (auto& [key, font] : m_fonts) {
            if (!font.file) continue;
            const true_type::FontMetrics& m = font.file->Metrics();
            const auto thousandths = [&m](int units) {
                return Number(units * 1000.0 / m.unitsPerEm);
            };
            const int file = m_file.Reserve();
            const std::set<std::uint32_t> glyphs = font.Glyphs();
            const QByteArray subset = font.file->Subset(glyphs);
            m_file.Stream(file, subset, "/Length1 " + QByteArray::number(subset.size()));
            const int descriptor = m_file.Reserve();
            m_file.Object(descriptor,
                          "<</Type/FontDescriptor/FontName/" + font.postScriptName +
                              "/Flags 4/FontBBox[" + thousandths(m.xMin) + ' ' +
                              thousandths(m.yMin) + ' ' + thousandths(m.xMax) + ' ' +
                              thousandths(m.yMax) + "]/ItalicAngle " + (m.italic ? "-12" : "0") +
                              "/Ascent " + thousandths(m.ascent) + "/Descent " +
                              thousandths(m.descent) + "/CapHeight " + thousandths(m.ascent) +
                              "/StemV 80/FontFile2 " + Reference(file) + ">>");
            QByteArray widths;
            for (const std::uint32_t glyph : glyphs)
                widths += QByteArray::number(glyph) + '[' + Number(font.Draw(glyph)) + ']';
            const int cid = m_file.Reserve();
            m_file.Object(cid, "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + font.postScriptName +
                                   "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)"
                                   "/Supplement 0>>/FontDescriptor " +
                                   Reference(descriptor) + "/CIDToGIDMap/Identity/W[" + widths +
                                   "]>>");
            const int unicode = m_file.Reserve();
            m_file.Stream(unicode, ToUnicode(font.file->Characters(glyphs)));
            m_file.Object(font.number,
                          "<</Type/Font/Subtype/Type0/BaseFont/" + font.postScriptName +
                              "/Encoding/Identity-H/DescendantFonts[" + Reference(cid) +
                              "]/ToUnicode " + Reference(unicode) + ">>");
        }
    }

    void WriteResources() {
        QByteArray fonts, patterns, states, images;
        for (const auto& [key, font] : m_fonts)
            if (font.file) fonts += '/' + font.name + ' ' + Reference(font.number);
        for (const auto& [style, pattern] : m_patterns)
            patterns += '/' + pattern.first + ' ' + Reference(pattern.second);
        for (const auto& [alpha, name] : m_states)
            states +=
                '/' + name + "<</ca " + Number(alpha.first) + "/CA " + Number(alpha.second) + ">>";
        for (const auto& [name, number] : m_images) images += '/' + name + ' ' + Reference(number);
        m_file.Object(m_resources,
                      "<</ProcSet[/PDF/Text/ImageC]/ColorSpace<</PCS[/Pattern"
                      "/DeviceRGB]>>/Font<<" +
                          fonts + ">>/Pattern<<" + patterns + ">>/ExtGState<<" + states +
                          ">>/XObject<<" + images + ">>>>");
    }

    PdfFile m_file;
    QRect m_points;
    double m_scale;
    PdfDocument::Info m_info;
    QPaintDevice* m_device = nullptr;
    int m_catalog = 0, m_pageTree = 0, m_resources = 0;
    std::vector<int> m_pages;
    QByteArray m_content;
    QFuture<QByteArray> m_lastPage;  // the page before's content, compressed
    QByteArray m_state;              // state set for what is drawn next, not written yet
    std::string_view m_paint;        // how the shapes begun are painted, once they end
    bool m_joinable = false;         // whether the next shape may join them

    // The painter's state, and what of it the content stream has set.
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    double m_opacity = 1;
    QPainterPath m_clip;  // in device units
    bool m_clipping = false;
    bool m_clipOpen = false;
    std::optional<std::pair<QRgb, Qt::BrushStyle>> m_fill;
    std::optional<std::pair<QPen, double>> m_stroke;  // and its scale
    QByteArray m_line;
    std::optional<std::pair<double, double>> m_alpha;

    std::map<QString, EmbeddedFont> m_fonts;
    QRawFont m_lastRawFont;
    EmbeddedFont* m_lastFont = nullptr;
    std::map<std::pair<Qt::BrushStyle, bool>, std::pair<QByteArray, int>>
        m_patterns;         // by style, in a form
    bool m_inForm = false;  // while a form is drawn
    std::map<std::pair<double, double>, QByteArray> m_states;
    std::vector<std::pair<QByteArray, int>> m_images;  // and forms
    std::map<QByteArray, QByteArray> m_forms;          // their names by their keys
    QHash<QString, QList<QGlyphRun>> m_laid;
};

PdfDocument::PdfDocument(QIODevice& out, const QPageLayout& layout, int resolution, Info info)
    : m_engine(std::make_unique<PdfPaintEngine>(out, layout, resolution, std::move(info))),
      m_pixels(layout.fullRectPixels(resolution)),
      m_millimetres(layout.fullRect(QPageLayout::Millimeter)),
      m_resolution(resolution) {}

PdfDocument::~PdfDocument() = default;

void PdfDocument::NewPage() {
    m_engine->NewPage();
}

void PdfDocument::DrawOnce(const QByteArray& key, const std::function<void()>& paint) {
    m_engine->DrawOnce(key, paint);
}

void PdfDocument::DrawGlyphs(const QRawFont& font, const QList<quint32>& glyphs,
                             const QList<QPointF>& positions, const QColor& colour) {
    m_engine->DrawGlyphs(font, glyphs, positions, colour);
}

bool PdfDocument::Failed() const {
    return m_engine->Failed();
}

QPaintEngine* PdfDocument::paintEngine() const {
    return m_engine.get();
}

int PdfDocument::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return m_pixels.width();
        case PdmHeight: return m_pixels.height();
        case PdmWidthMM: return qRound(m_millimetres.width());
        case PdmHeightMM: return qRound(m_millimetres.height());
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_resolution;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}
