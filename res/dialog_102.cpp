// The main window: five linked values of one leave and the notes on them.
#include "res/control_ids.h"
#include "res/dialog_templates.h"

namespace res {
namespace {

using namespace platform;
using namespace ids::main_window;
using K = ControlKind;

// The help context number of a control of this dialog.
constexpr std::uint32_t Help(int id) {
    return ids::HelpContext(kDialog, id);
}

constexpr std::uint32_t kPickerStyles = kTabStop | kDropDownRight;

// One control a line or two, in Tab order, so that the table reads like the layout.
// clang-format off
constexpr ControlTemplate kControls[] = {
    {.kind = K::staticText,
     .text = QT_TRANSLATE_NOOP("MainWindow", "Расчитать отпуск можно по любому из представленных ниже параметров. Изменяя любой из "
                                            "параметров, Вы мгновенно получаете расчет всех остальных."),
     .x = 6, .y = 6, .cx = 227, .cy = 24, .styles = kGroup},
    {.kind = K::groupBox, .text = QT_TRANSLATE_NOOP("MainWindow", "Парметры отпуска"), .x = 6, .y = 36, .cx = 227, .cy = 95},
    {.kind = K::staticText, .text = QT_TRANSLATE_NOOP("MainWindow", "С (включительно):"), .x = 14, .y = 46, .cx = 99, .cy = 8, .styles = kGroup},
    {.id = kPickFrom, .kind = K::datePicker, .x = 14, .y = 56, .cx = 100, .cy = 15, .styles = kPickerStyles,
     .helpId = Help(1000)},
    {.kind = K::staticText, .text = QT_TRANSLATE_NOOP("MainWindow", "по (включительно):"), .x = 14, .y = 76, .cx = 99, .cy = 8, .styles = kGroup},
    {.id = kPickTo, .kind = K::datePicker, .x = 14, .y = 85, .cx = 100, .cy = 15, .styles = kPickerStyles,
     .helpId = Help(1001)},
    {.kind = K::staticText, .text = QT_TRANSLATE_NOOP("MainWindow", "Продолжительность:"), .x = 14, .y = 104, .cx = 99, .cy = 9, .styles = kGroup},
    {.id = kEditDays, .kind = K::editBox, .x = 14, .y = 113, .cx = 85, .cy = 12,
     .styles = kTabStop | kBorder | kAutoHScroll, .helpId = Help(1002)},
    {.id = kButtonFixDays, .kind = K::iconCheckButton, .x = 102, .y = 113, .cx = 12, .cy = 12, .styles = kTabStop,
     .helpId = Help(1021), .name = QT_TRANSLATE_NOOP("MainWindow", "Сохранять продолжительность")},
    {.kind = K::staticText, .text = QT_TRANSLATE_NOOP("MainWindow", "Последний рабочий день:"), .x = 124, .y = 46, .cx = 98, .cy = 8,
     .styles = kGroup},
    {.id = kPickLastWorkDay, .kind = K::datePicker, .x = 124, .y = 56, .cx = 100, .cy = 15, .styles = kPickerStyles,
     .helpId = Help(1003)},
    {.kind = K::staticText, .text = QT_TRANSLATE_NOOP("MainWindow", "Первый рабочий день:"), .x = 124, .y = 76, .cx = 99, .cy = 8,
     .styles = kGroup},
    {.id = kPickFirstWorkDay, .kind = K::datePicker, .x = 124, .y = 85, .cx = 100, .cy = 15, .styles = kPickerStyles,
     .helpId = Help(1004)},
    {.id = kButtonSettings, .kind = K::pushButton, .text = QT_TRANSLATE_NOOP("MainWindow", "Настройки"), .x = 173, .y = 110, .cx = 50, .cy = 16,
     .styles = kTabStop, .helpId = Help(1008)},
    {.id = kEditNotes, .kind = K::editBox, .x = 6, .y = 134, .cx = 227, .cy = 29,
     .styles = kTabStop | kMultiLine | kReadOnly | kBorder | kVScroll, .helpId = Help(1024),
     .name = QT_TRANSLATE_NOOP("MainWindow", "Примечания")},
    {.id = kButtonClose, .kind = K::defaultPushButton, .text = QT_TRANSLATE_NOOP("MainWindow", "Закрыть"), .x = 94, .y = 168, .cx = 50, .cy = 16,
     .styles = kTabStop, .helpId = Help(2)},
    {.id = kButtonAbout, .kind = K::pushButton, .text = QT_TRANSLATE_NOOP("MainWindow", "О программе..."), .x = 6, .y = 168, .cx = 58, .cy = 16,
     .styles = kTabStop, .helpId = Help(1020)},
    {.id = kButtonCalendar, .kind = K::pushButton, .text = QT_TRANSLATE_NOOP("MainWindow", "Календарь..."), .x = 175, .y = 168, .cx = 58, .cy = 16,
     .styles = kTabStop, .helpId = Help(1025)},
};
// clang-format on

}  // namespace

const DialogTemplate kDialog102 = {
    .id = kDialog,
    .caption = QT_TRANSLATE_NOOP("MainWindow", "Ломарис"),
    .cx = 239,
    .cy = 190,
    .fontName = u"MS Shell Dlg",
    .pointSize = 9,
    .styles = kCaption | kSystemMenu | kModalFrame | kContextHelp | kAppWindow,
    .controls = kControls,
    .textContext = "MainWindow",
};

}  // namespace res
