#include "platform/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

namespace platform {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogBaseUnits DialogBaseUnits::Of(const QFont& font) {
    const QFontMetrics metrics(font);
    // The width of the 52 letters, halved twice with rounding: the average letter width.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

int DialogBaseUnits::XToPixels(int du) const {
    return MulDivRounded(du, x, 4);
}
int DialogBaseUnits::YToPixels(int du) const {
    return MulDivRounded(du, y, 8);
}

QRect DialogBaseUnits::ToPixels(int left, int top, int cx, int cy) const {
    // Position and size are converted each on its own, so that controls of one size in
    // units are of one size in pixels wherever they stand.
    return {XToPixels(left), YToPixels(top), XToPixels(cx), YToPixels(cy)};
}

QFont DialogFont(std::u16string_view name, int pointSize) {
    const QString family = QString::fromStdU16String(std::u16string(name));
    QFont font = family == QLatin1String("MS Shell Dlg")
                     ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                     : QFont(family);
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

}  // namespace platform
