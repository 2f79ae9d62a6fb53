// Dialog units: the font-relative measure of dialog templates. A horizontal unit is a
// quarter of the dialog font's average character width, a vertical unit an eighth of its
// height, so a layout keeps its proportions whatever font and screen it meets.
#pragma once

#include <QFont>
#include <QRect>
#include <string_view>

namespace platform {

struct DialogBaseUnits {
    int x = 0;  // average character width of A-Z a-z, in pixels
    int y = 0;  // font height, in pixels

    static DialogBaseUnits Of(const QFont& font);

    QRect ToPixels(int x, int y, int cx, int cy) const;
    int XToPixels(int du) const;
    int YToPixels(int du) const;
};

// The font a template names: "MS Shell Dlg" stands for the desktop's sans-serif font.
QFont DialogFont(std::u16string_view name, int pointSize);

}  // namespace platform
