// Draws the About box's banner, bitmap 136: the program's name and what it is for beside a
// calendar page with a leave marked on it, 389 × 89 pixels in 24-bit colour, and the same
// drawing at twice the size for screens at double scale:
//   <folder>/136.png  <folder>/136@2x.png
// Usage: lomaris_draw_banner <folder>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "draw_support.h"

namespace {

constexpr int kWidth = 389;
constexpr int kHeight = 89;

const QColor kInk(0x2b, 0x34, 0x40);
const QColor kSoftInk(0x55, 0x60, 0x6e);
const QColor kHoliday(0xe8, 0x9a, 0x8f);

QFont BannerFont(int pixels, QFont::Weight weight) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A month page: red header with two binding rings, four weeks of days, the leave a green
// bar over two weeks' working days with a holiday inside it.
void DrawCalendar(QPainter& p, const QRectF& page) {
    DrawPageFrame(p, {.page = page,
                      .corner = 5,
                      .bandHeight = 14,
                      .outlineWidth = 1.5,
                      .rings = {QRectF(page.left() + 15, page.top() - 5, 4, 12),
                                QRectF(page.right() - 19, page.top() - 5, 4, 12)},
                      .ringCorner = 2});

    constexpr int kColumns = 7;
    const double gap = 2;
    const double cell = (page.width() - 8 - (kColumns - 1) * gap) / kColumns;
    const double rowStep = 9.5;
    for (int row = 0; row < 4; ++row) {
        const double y = page.top() + 19 + row * rowStep;
        for (int column = 0; column < kColumns; ++column) {
            const QRectF day(page.left() + 4 + column * (cell + gap), y, cell, 6.5);
            const bool weekend = column >= 5;
            const bool inLeave = (row == 1 || row == 2) && !weekend;
            if (inLeave) continue;
            p.setBrush(weekend ? kHoliday : kCell);
            p.drawRoundedRect(day, 1.2, 1.2);
        }
        if (row == 1 || row == 2) {
            const QRectF bar(page.left() + 4, y, 5 * cell + 4 * gap, 6.5);
            p.setBrush(kLeave);
            p.drawRoundedRect(bar, 2, 2);
        }
    }
    // The holiday inside the leave: a light dot on the green.
    p.setBrush(QColor(0xff, 0xf1, 0xc9));
    const double holidayX = page.left() + 4 + 2 * (cell + gap) + cell / 2;
    p.drawEllipse(QPointF(holidayX, page.top() + 19 + rowStep + 3.25), 2, 2);
}

QImage DrawBanner(int scale) {
    // 24-bit colour: no alpha channel.
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    sky.setColorAt(1, QColor(0xe6, 0xee, 0xf6));
    p.fillRect(QRect(0, 0, kWidth, kHeight), sky);
    // A green rule along the foot: the leave again, the width of the banner.
    p.fillRect(QRectF(0, kHeight - 4, kWidth, 4), kLeave);

    DrawCalendar(p, QRectF(16, 17, 66, 58));

    p.setPen(kInk);
    p.setFont(BannerFont(30, QFont::Bold));
    p.drawText(QPointF(100, 44), QCoreApplication::translate("AboutBox", "Ломарис"));
    p.setPen(kSoftInk);
    p.setFont(BannerFont(13, QFont::Normal));
    p.drawText(QPointF(101, 63),
               QCoreApplication::translate("AboutBox", "Планирование ежегодного отпуска"));
    p.drawText(QPointF(101, 78),
               QCoreApplication::translate("AboutBox", "с учётом выходных и праздничных дней"));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    return RunDrawingTool(argc, argv, "the banner", [&](const QString& folder) {
        // Text needs the toolkit's fonts, not a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QGuiApplication app(argc, argv);
        return SavePng(DrawBanner(1), folder + QStringLiteral("/136.png")) &&
               SavePng(DrawBanner(2), folder + QStringLiteral("/136@2x.png"));
    });
}
