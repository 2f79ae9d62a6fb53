// The About box: the program's banner and a button to close it.
#include "res/dialog_templates.h"

namespace res {
namespace {

using namespace platform;

// One control a line or two, in Tab order, so that the table reads like the layout.
// clang-format off
constexpr ControlTemplate kControls[] = {
    // The banner alone says what the program is: a screen reader reads its words.
    {.id = 1034, .kind = ControlKind::picture, .x = 7, .y = 7, .cx = 221, .cy = 50, .image = 136,
     .name = u"Ломарис. Планирование ежегодного отпуска с учётом выходных и праздничных дней"},
    {.id = 1, .kind = ControlKind::defaultPushButton, .text = u"ОК", .x = 178, .y = 87, .cx = 50, .cy = 16,
     .styles = kTabStop | kGroup},
};
// clang-format on

}  // namespace

const DialogTemplate kDialog100 = {
    .id = 100,
    .caption = u"О программе",
    .cx = 235,
    .cy = 110,
    .fontName = u"MS Shell Dlg",
    .pointSize = 9,
    .styles = kCaption | kSystemMenu | kModalFrame,
    .controls = kControls,
};

}  // namespace res
