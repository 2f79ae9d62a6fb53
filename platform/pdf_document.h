// A PDF drawn with QPainter and written page after page straight to a device: a printout of
// thousands of pages is never whole in memory, and each page says what it draws in few
// bytes. Text is written as runs of glyphs that a reader places by the font's own advances
// (a word costs a few bytes, not a position per letter), with the fonts cut down to the
// glyphs used and mapped back to their characters, so that the text can be found, copied and
// read aloud; shapes are written as they are drawn, patterns once per kind, and what every
// page repeats once in the file.
//
// Draws what a printout needs: rectangles, lines, polygons and paths with solid or patterned
// brushes and solid pens (widths, caps, joins, dashes), transparency, clipping, any
// transform, texts and pixmaps. Gradient brushes take their first colour. QPainter's
// drawGlyphRun hands a paint engine no glyphs it could read: glyphs laid out already are
// drawn with DrawGlyphs.
#pragma once

#include <QList>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>

class QColor;
class QIODevice;
class QRawFont;
class PdfPaintEngine;

class PdfDocument : public QPaintDevice {
public:
    struct Info {
        QString title;
        QString creator;
    };

    // Pages of `layout` (its margins are not kept out of: the painter has the whole page),
    // `resolution` device units an inch, written to `out`, which must stay open until the
    // painter ends.
    PdfDocument(QIODevice& out, const QPageLayout& layout, int resolution, Info info);
    ~PdfDocument() override;

    // Ends the page painted so far and begins the next one.
    void NewPage();

    // Glyphs laid out already (by QTextLayout, say), each at its origin on the baseline in
    // device units, in `colour`: the fast way for texts drawn many times over, which
    // QPainter::drawText would lay out again every time. Under the clip of the painter's
    // last drawing.
    void DrawGlyphs(const QRawFont& font, const QList<quint32>& glyphs,
                    const QList<QPointF>& positions, const QColor& colour);

    // What `paint` paints with the painter, written once in the file (under `key`) and
    // only referred to every other time it is asked for with that key: headings and
    // pictures that every page repeats. The second time, `paint` is not called; it must
    // leave the painter as it found it (save and restore it) and its clip too.
    void DrawOnce(const QByteArray& key, const std::function<void()>& paint);

    // Whether writing to the device failed; the painter's end() says it too.
    bool Failed() const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PdfPaintEngine> m_engine;
    QRect m_pixels;
    QRectF m_millimetres;
    int m_resolution;
};
