/*
 * Draws the bare calendar page, saves images and runs a tool's command line. The callback given to
 * the runner does the drawing and saving, and a false it passes back from either saver becomes
 * exit code 1.
 */
#include "draw_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QString>
#include <cstdio>

void DrawPageFrame(QPainter& p, const PageFrame& frame) {
    const QRectF& page = frame.page;
    QPainterPath outline;
    outline.addRoundedRect(page, frame.corner, frame.corner);
    QPainterPath band;
    band.addRect(QRectF(page.left(), page.top(), page.width(), frame.bandHeight));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.setBrush(kHeader);
    // Cutting the band to the sheet rounds its top corners; the outline is stroked afterwards so
    // that neither fill covers its inner half.
    p.drawPath(outline.intersected(band));
    p.setPen(QPen(kOutline, frame.outlineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    for (const QRectF& ring : frame.rings) {
        p.drawRoundedRect(ring, frame.ringCorner, frame.ringCorner);
    }
}

bool SavePng(const QImage& image, const QString& path) {
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path);
}

bool SaveRawPixels(const QImage& image, const QString& path) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QSaveFile out(path);
    // The folder comes first because the save file opens a temporary file beside its target.
    if (!QDir().mkpath(QFileInfo(path).path()) || !out.open(QIODevice::WriteOnly)) return false;
    const qint64 row = qint64(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) {
        if (out.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), row) != row) {
            return false;
        }
    }
    // Only the commit replaces the file at `path`; the early returns leave an existing one as it
    // was.
    return out.commit();
}

int RunDrawingTool(int argc, char** argv, const char* what,
                   const std::function<bool(const QString& folder)>& write) {
    // The program's own name counts as the first argument, so one folder makes two.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    if (!write(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write %s into %s\n", argv[0], what, argv[1]);
        return 1;
    }
    return 0;
}
