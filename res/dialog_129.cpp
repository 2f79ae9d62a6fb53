// The options dialog: weekdays and holidays that are days off, whether days off count in a
// leave's duration, and the production calendar: its switch, the years it covers, the
// import of a year from a file and the removal of an imported one.
#include "res/control_ids.h"
#include "res/dialog_templates.h"

namespace res {
namespace {

using namespace platform;
using namespace ids::options;
using K = ControlKind;

// F1 on the production calendar's controls opens the options page at the part about them.
constexpr std::u16string_view kProductionCalendarHelp = u"options.htm#production-calendar";

// One control a line or two, in Tab order, so that the table reads like the layout.
// clang-format off
constexpr ControlTemplate kControls[] = {
    {.kind = K::staticText,
     .text = QT_TRANSLATE_NOOP("OptionsDialog", "Здесь вы можете настроить список выходных и праздничных дней, а также установить "
                                               "дополнителные настройки."),
     .x = 6, .y = 6, .cx = 162, .cy = 29},
    {.kind = K::groupBox, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Выходные и праздничные дни"), .x = 6, .y = 37, .cx = 159, .cy = 224},
    {.id = kListDays, .kind = K::listView, .x = 9, .y = 48, .cx = 90, .cy = 116,
     .styles = kTabStop | kBorder | kNoHeader | kSingleSelection | kShowSelectionAlways},
    {.id = kButtonAdd, .kind = K::pushButton, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Добавить..."), .x = 106, .y = 48, .cx = 50, .cy = 14,
     .styles = kTabStop},
    {.id = kButtonDelete, .kind = K::pushButton, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Удалить"), .x = 106, .y = 67, .cx = 50, .cy = 14,
     .styles = kTabStop | kDisabled},
    {.id = kCheckIncludeDaysOff, .kind = K::checkBox, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Включить выходные дни в продолжительность отпуска"),
     .x = 9, .y = 168, .cx = 119, .cy = 23, .styles = kTabStop | kMultiLine},
    {.id = kCheckProductionCalendar, .kind = K::checkBox, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Учитывать производственный календарь (переносы выходных)"),
     .x = 9, .y = 194, .cx = 150, .cy = 20, .styles = kTabStop | kMultiLine,
     .helpTopic = kProductionCalendarHelp},
    {.id = kTextCoveredYears, .kind = K::staticText, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Загружены годы:"), .x = 21, .y = 214, .cx = 138, .cy = 9,
     .helpTopic = kProductionCalendarHelp},
    {.id = kButtonImportCalendar, .kind = K::pushButton, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Производственный календарь..."), .x = 21, .y = 225,
     .cx = 132, .cy = 14, .styles = kTabStop, .helpTopic = kProductionCalendarHelp},
    {.id = kButtonRemoveYear, .kind = K::pushButton, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Удалить загруженный год"), .x = 21, .y = 243,
     .cx = 132, .cy = 14, .styles = kTabStop | kDisabled, .helpTopic = kProductionCalendarHelp},
    {.id = ids::kOk, .kind = K::defaultPushButton, .text = QT_TRANSLATE_NOOP("OptionsDialog", "ОК"), .x = 33, .y = 268, .cx = 50, .cy = 14,
     .styles = kTabStop},
    {.id = ids::kCancel, .kind = K::pushButton, .text = QT_TRANSLATE_NOOP("OptionsDialog", "Отмена"), .x = 89, .y = 268, .cx = 50, .cy = 14,
     .styles = kTabStop},
};
// clang-format on

}  // namespace

const DialogTemplate kDialog129 = {
    .id = kDialog,
    .caption = QT_TRANSLATE_NOOP("OptionsDialog", "Настройки"),
    .cx = 174,
    .cy = 289,
    .fontName = u"MS Shell Dlg",
    .pointSize = 9,
    .styles = kCaption | kSystemMenu | kModalFrame,
    .controls = kControls,
    .textContext = "OptionsDialog",
};

}  // namespace res
