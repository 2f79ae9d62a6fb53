// The options dialog: weekdays and holidays that are days off, whether days off count in a
// leave's duration, and the production calendar: its switch, the years it covers, the
// import of a year from a file and the removal of an imported one.
#include "res/dialog_templates.h"

namespace res {
namespace {

using namespace platform;
using K = ControlKind;

// F1 on the production calendar's controls opens the options page at the part about them.
constexpr std::u16string_view kProductionCalendarHelp = u"options.htm#production-calendar";

// One control a line or two, in Tab order, so that the table reads like the layout.
// clang-format off
constexpr ControlTemplate kControls[] = {
    {.kind = K::staticText,
     .text = u"Здесь вы можете настроить список выходных и праздничных дней, а также установить "
             u"дополнителные настройки.",
     .x = 6, .y = 6, .cx = 162, .cy = 29},
    {.kind = K::groupBox, .text = u"Выходные и праздничные дни", .x = 6, .y = 37, .cx = 159, .cy = 224},
    {.id = 1017, .kind = K::listView, .x = 9, .y = 48, .cx = 90, .cy = 116,
     .styles = kTabStop | kBorder | kNoHeader | kSingleSelection | kShowSelectionAlways},
    {.id = 1006, .kind = K::pushButton, .text = u"Добавить...", .x = 106, .y = 48, .cx = 50, .cy = 14,
     .styles = kTabStop},
    {.id = 1007, .kind = K::pushButton, .text = u"Удалить", .x = 106, .y = 67, .cx = 50, .cy = 14,
     .styles = kTabStop | kDisabled},
    {.id = 1019, .kind = K::checkBox, .text = u"Включить выходные дни в продолжительность отпуска",
     .x = 9, .y = 168, .cx = 119, .cy = 23, .styles = kTabStop | kMultiLine},
    {.id = 1020, .kind = K::checkBox, .text = u"Учитывать производственный календарь (переносы выходных)",
     .x = 9, .y = 194, .cx = 150, .cy = 20, .styles = kTabStop | kMultiLine,
     .helpTopic = kProductionCalendarHelp},
    {.id = 1021, .kind = K::staticText, .text = u"Загружены годы:", .x = 21, .y = 214, .cx = 138, .cy = 9,
     .helpTopic = kProductionCalendarHelp},
    {.id = 1022, .kind = K::pushButton, .text = u"Производственный календарь...", .x = 21, .y = 225,
     .cx = 132, .cy = 14, .styles = kTabStop, .helpTopic = kProductionCalendarHelp},
    {.id = 1023, .kind = K::pushButton, .text = u"Удалить загруженный год", .x = 21, .y = 243,
     .cx = 132, .cy = 14, .styles = kTabStop | kDisabled, .helpTopic = kProductionCalendarHelp},
    {.id = 1, .kind = K::defaultPushButton, .text = u"ОК", .x = 33, .y = 268, .cx = 50, .cy = 14,
     .styles = kTabStop},
    {.id = 2, .kind = K::pushButton, .text = u"Отмена", .x = 89, .y = 268, .cx = 50, .cy = 14,
     .styles = kTabStop},
};
// clang-format on

}  // namespace

const DialogTemplate kDialog129 = {
    .id = 129,
    .caption = u"Настройки",
    .cx = 174,
    .cy = 289,
    .fontName = u"MS Shell Dlg",
    .pointSize = 9,
    .styles = kCaption | kSystemMenu | kModalFrame,
    .controls = kControls,
};

}  // namespace res
