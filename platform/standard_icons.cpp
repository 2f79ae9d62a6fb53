/*
 * Paints a message icon with QPainter afresh at each of four pixel sizes and gathers them in one
 * QIcon, so that small sizes are drawn from the shapes and not shrunk from a larger picture.
 */
#include "platform/standard_icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform {
namespace {

// Drawn on a 32-unit grid and scaled to the pixel size.
QImage Draw(MessageIcon kind, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and those around the sign must be see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on shapes and pen widths are in grid units: at size 64 the factor is 2, so a 1.5
    // pen is 3 pixels wide.
    p.scale(size / 32.0, size / 32.0);

    if (kind == MessageIcon::warning) {
        QPainterPath triangle;
        triangle.moveTo(16, 2.5);
        triangle.lineTo(30.5, 28.5);
        triangle.lineTo(1.5, 28.5);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xff, 0xc8, 0x1e));
        p.drawPath(triangle);
        // Without this the outline's pen would also edge the mark and thicken it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawRoundedRect(QRectF(14.4, 10, 3.2, 11), 1.4, 1.4);
        p.drawEllipse(QPointF(16, 24.6), 1.9, 1.9);
    } else if (kind == MessageIcon::information) {
        p.setPen(QPen(QColor(0x10, 0x3c, 0x80), 1.5));
        p.setBrush(QColor(0x2b, 0x6c, 0xd9));
        p.drawEllipse(QPointF(16, 16), 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 9.2), 2.2, 2.2);
        p.drawRoundedRect(QRectF(14.2, 13.2, 3.6, 11.8), 1.4, 1.4);
    } else {
        // Any kind other than warning and information gets the red cross.
        p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1.5));
        p.setBrush(QColor(0xd9, 0x2b, 0x2b));
        p.drawEllipse(QPointF(16, 16), 14, 14);
        p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
        p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
    }
    return image;
}

}  // namespace

QIcon StandardIcon(MessageIcon icon) {
    QIcon result;
    for (const int size : {16, 32, 48, 64}) result.addPixmap(QPixmap::fromImage(Draw(icon, size)));
    return result;
}

}  // namespace platform
