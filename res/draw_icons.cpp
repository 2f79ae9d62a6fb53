// Draws the program's icons as PNG files, one per size, so that each size is drawn for its
// own pixel grid instead of being scaled from another:
//   <folder>/128/<size>.png  the application icon: a calendar page with a leave marked on it
//   <folder>/132/<size>.png  the push-pin of the button that keeps the duration
// Beside each, <size>.argb32 holds the same pixels undecoded, for the program's resources
// (the PNG files are for the desktop and for people to look at).
// Usage: lomaris_draw_icons <folder>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <initializer_list>

#include "draw_support.h"

namespace {

// Both drawings are laid out on a 32-unit grid; the painter scales it to the image.
// At 16 pixels both icons are drawn pixel by pixel: anything finer turns to blur there.
void FillPixels(QPainter& p, const QColor& colour, std::initializer_list<QRect> rects) {
    for (const QRect& r : rects) p.fillRect(r, colour);
}

void DrawCalendarPage16(QPainter& p) {
    FillPixels(p, kOutline, {QRect(1, 2, 14, 13)});
    FillPixels(p, Qt::white, {QRect(2, 3, 12, 11)});
    FillPixels(p, kHeader, {QRect(2, 3, 12, 3)});
    FillPixels(p, kOutline, {QRect(4, 1, 1, 3), QRect(11, 1, 1, 3)});
    FillPixels(p, kCell, {QRect(3, 7, 2, 2), QRect(7, 7, 2, 2), QRect(11, 7, 2, 2)});
    FillPixels(p, kLeave, {QRect(3, 10, 10, 2)});
}

void DrawPin16(QPainter& p) {
    FillPixels(p, Qt::black,
               {QRect(4, 1, 8, 3), QRect(6, 4, 4, 5), QRect(2, 9, 12, 2), QRect(7, 11, 2, 3),
                QRect(7, 14, 1, 2)});
    FillPixels(p, Qt::white, {QRect(5, 2, 1, 1), QRect(7, 5, 1, 3)});
}

// A calendar page with its red header and binding rings; the leave is a green bar across
// a week of grey days.
void DrawCalendarPage(QPainter& p) {
    p.scale(p.device()->width() / 32.0, p.device()->height() / 32.0);
    DrawPageFrame(p, {.page = QRectF(2.5, 5.5, 27, 24),
                      .corner = 3,
                      .bandHeight = 6.5,
                      .outlineWidth = 1.2,
                      .rings = {QRectF(9, 2, 2.4, 7), QRectF(21, 2, 2.4, 7)},
                      .ringCorner = 1.2});

    // Whole units, so that the cells' edges fall on pixels.
    constexpr int kColumns = 5;
    constexpr double kLeft = 4, kGap = 1, kCellH = 3, kRowStep = 5;
    constexpr double cellW = 4;
    for (int row = 0; row < 3; ++row) {
        const double y = 14 + row * kRowStep;
        for (int c = 0; c < kColumns; ++c) {
            const bool leave = row == 1 && c >= 1 && c <= kColumns - 2;
            if (leave) continue;
            p.setBrush(kCell);
            p.drawRoundedRect(QRectF(kLeft + c * (cellW + kGap), y, cellW, kCellH), 0.8, 0.8);
        }
        if (row == 1) {
            p.setBrush(kLeave);
            p.drawRoundedRect(QRectF(kLeft + cellW + kGap, y, 3 * cellW + 2 * kGap, kCellH), 1, 1);
        }
    }
}

// The outline through these corners, back to the first.
QPainterPath ClosedPath(std::initializer_list<QPointF> corners) {
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    return path;
}

// A push-pin standing on its needle: head, body, plate. Laid out on even units of the
// 32-unit grid, so its edges fall on whole pixels at 32 and 64 pixels too.
void DrawPin(QPainter& p) {
    p.scale(p.device()->width() / 32.0, p.device()->height() / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(8, 2, 16, 6), 1.5, 1.5);                                // head
    p.drawPath(ClosedPath({{12, 8}, {20, 8}, {21, 18}, {11, 18}}));                  // body
    p.drawRoundedRect(QRectF(4, 18, 24, 4), 1, 1);                                   // plate
    p.drawPath(ClosedPath({{15, 22}, {17, 22}, {16.5, 29}, {16, 31}, {15.5, 29}}));  // needle
    // A highlight down the left of head and body gives it some roundness.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 4, 2, 2));
    p.drawRect(QRectF(14, 10, 2, 6));
}

bool Write(const QString& folder, int id, int size, void (*draw)(QPainter&),
           void (*draw16)(QPainter&)) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        if (size == 16) {
            draw16(painter);
        } else {
            painter.setRenderHint(QPainter::Antialiasing);
            draw(painter);
        }
    }
    const QString name = QStringLiteral("%1/%2/%3").arg(folder).arg(id).arg(size);
    return SavePng(image, name + QStringLiteral(".png")) &&
           SaveRawPixels(image, name + QStringLiteral(".argb32"));
}

}  // namespace

int main(int argc, char** argv) {
    return RunDrawingTool(argc, argv, "the icons", [](const QString& folder) {
        bool ok = true;
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            ok = ok && Write(folder, 128, size, DrawCalendarPage, DrawCalendarPage16);
        }
        for (const int size : {16, 32, 48, 64}) {
            ok = ok && Write(folder, 132, size, DrawPin, DrawPin16);
        }
        return ok;
    });
}
