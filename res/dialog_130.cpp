// The date picker: a month calendar where a click on a day picks it. No caption bar.
#include "res/dialog_templates.h"

namespace res {
namespace {

using namespace platform;

// clang-format off
constexpr ControlTemplate kControls[] = {
    {.id = 1015, .kind = ControlKind::monthCalendar, .x = 0, .y = 0, .cx = 136, .cy = 95, .styles = kTabStop},
    {.id = 2, .kind = ControlKind::pushButton, .text = QT_TRANSLATE_NOOP("DatePicker", "Отмена"), .x = 42, .y = 102, .cx = 50, .cy = 14,
     .styles = kTabStop},
};
// clang-format on

}  // namespace

const DialogTemplate kDialog130 = {
    .id = 130,
    .caption = u"",
    .cx = 136,
    .cy = 122,
    .fontName = u"MS Shell Dlg",
    .pointSize = 9,
    .styles = kModalFrame,
    .controls = kControls,
    .textContext = "DatePicker",
};

}  // namespace res
