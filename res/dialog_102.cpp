// The main window: five linked values of one leave and the notes on them.
#include "res/dialog_templates.h"

namespace res {
namespace {

using namespace platform;
using K = ControlKind;

// The help context number of a control of this dialog.
constexpr std::uint32_t Help(int id) {
    // The dialog's number fills the bits above the low sixteen and the control's number the low
    // sixteen, so an id must stay below 0x10000 or it would carry into the dialog's part. For the
    // first date picker, 102 is 0x66 and 1000 is 0x3E8, which gives 0x806603E8. The sum is
    // unsigned because 0x80000000 does not fit a 32-bit int. It must agree with
    // ids::HelpContext(102, id).
    return 0x80000000u + 102u * 0x10000u + static_cast<std::uint32_t>(id);
}

// Shared by the four date pickers (1000, 1001, 1003 and 1004), so a change here reaches them all.
// The group flag is not among these styles: it sits on the label placed before each picker in the
// table.
constexpr std::uint32_t kPickerStyles = kTabStop | kDropDownRight;

// One control a line or two, in Tab order, so that the table reads like the layout.
// clang-format off
constexpr ControlTemplate kControls[] = {
    {.kind = K::staticText,
     .text = u"Расчитать отпуск можно по любому из представленных ниже параметров. Изменяя любой из "
             u"параметров, Вы мгновенно получаете расчет всех остальных.",
     .x = 6, .y = 6, .cx = 227, .cy = 24, .styles = kGroup},
    {.kind = K::groupBox, .text = u"Парметры отпуска", .x = 6, .y = 36, .cx = 227, .cy = 95},
    {.kind = K::staticText, .text = u"С (включительно):", .x = 14, .y = 46, .cx = 99, .cy = 8, .styles = kGroup},
    {.id = 1000, .kind = K::datePicker, .x = 14, .y = 56, .cx = 100, .cy = 15, .styles = kPickerStyles,
     .helpId = Help(1000)},
    {.kind = K::staticText, .text = u"по (включительно):", .x = 14, .y = 76, .cx = 99, .cy = 8, .styles = kGroup},
    {.id = 1001, .kind = K::datePicker, .x = 14, .y = 85, .cx = 100, .cy = 15, .styles = kPickerStyles,
     .helpId = Help(1001)},
    {.kind = K::staticText, .text = u"Продолжительность:", .x = 14, .y = 104, .cx = 99, .cy = 9, .styles = kGroup},
    {.id = 1002, .kind = K::editBox, .x = 14, .y = 113, .cx = 85, .cy = 12,
     .styles = kTabStop | kBorder | kAutoHScroll, .helpId = Help(1002)},
    {.id = 1021, .kind = K::iconCheckButton, .x = 102, .y = 113, .cx = 12, .cy = 12, .styles = kTabStop,
     .helpId = Help(1021), .name = u"Сохранять продолжительность"},
    {.kind = K::staticText, .text = u"Последний рабочий день:", .x = 124, .y = 46, .cx = 98, .cy = 8,
     .styles = kGroup},
    {.id = 1003, .kind = K::datePicker, .x = 124, .y = 56, .cx = 100, .cy = 15, .styles = kPickerStyles,
     .helpId = Help(1003)},
    {.kind = K::staticText, .text = u"Первый рабочий день:", .x = 124, .y = 76, .cx = 99, .cy = 8,
     .styles = kGroup},
    {.id = 1004, .kind = K::datePicker, .x = 124, .y = 85, .cx = 100, .cy = 15, .styles = kPickerStyles,
     .helpId = Help(1004)},
    {.id = 1008, .kind = K::pushButton, .text = u"Настройки", .x = 173, .y = 110, .cx = 50, .cy = 16,
     .styles = kTabStop, .helpId = Help(1008)},
    {.id = 1024, .kind = K::editBox, .x = 6, .y = 134, .cx = 227, .cy = 29,
     .styles = kTabStop | kMultiLine | kReadOnly | kBorder | kVScroll, .helpId = Help(1024),
     .name = u"Примечания"},
    {.id = 2, .kind = K::defaultPushButton, .text = u"Закрыть", .x = 94, .y = 168, .cx = 50, .cy = 16,
     .styles = kTabStop, .helpId = Help(2)},
    {.id = 1020, .kind = K::pushButton, .text = u"О программе...", .x = 6, .y = 168, .cx = 58, .cy = 16,
     .styles = kTabStop, .helpId = Help(1020)},
    {.id = 1025, .kind = K::pushButton, .text = u"Календарь...", .x = 175, .y = 168, .cx = 58, .cy = 16,
     .styles = kTabStop, .helpId = Help(1025)},
};
// clang-format on

}  // namespace

// The declaration in dialog_templates.h gives this constant external linkage; a const defined
// without it would be private to its file. The size follows from the table: the widest controls
// run from 6 to 233 and the bottom buttons end at 184, which leaves a margin of 6 at the right and
// at the bottom. Moving or widening a control there means adjusting these two numbers too.
const DialogTemplate kDialog102 = {
    .id = 102,
    .caption = u"Ломарис",
    .cx = 239,
    .cy = 190,
    .fontName = u"MS Shell Dlg",
    .pointSize = 9,
    .styles = kCaption | kSystemMenu | kModalFrame | kContextHelp | kAppWindow,
    .controls = kControls,
};

}  // namespace res
