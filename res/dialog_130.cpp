// The date picker: a month calendar where a click on a day picks it. No caption bar.
#include "res/control_ids.h"
#include "res/dialog_templates.h"

namespace res {
namespace {

using namespace platform;

// clang-format off
constexpr ControlTemplate kControls[] = {
    {.id = ids::date_picker::kCalendar, .kind = ControlKind::monthCalendar, .x = 0, .y = 0, .cx = 136, .cy = 95, .styles = kTabStop},
    {.id = ids::kCancel, .kind = ControlKind::pushButton, .text = QT_TRANSLATE_NOOP("DatePicker", "Отмена"), .x = 42, .y = 102, .cx = 50, .cy = 14,
     .styles = kTabStop},
};
// clang-format on

}  // namespace

const DialogTemplate kDialog130 = {
    .id = ids::date_picker::kDialog,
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
