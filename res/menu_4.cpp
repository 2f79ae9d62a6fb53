// The main window's context menu: one item that shows the help on the control clicked.
#include "res/menu_templates.h"

namespace res {
namespace {

using namespace platform;

constexpr MenuItemTemplate kWhatsThisItems[] = {
    {.text = QT_TRANSLATE_NOOP("MainWindow", "Что это?"), .command = 32771},
};

constexpr PopupMenuTemplate kPopups[] = {
    {.title = QT_TRANSLATE_NOOP("MainWindow", "Что это?"),
     .items = kWhatsThisItems,
     .textContext = "MainWindow"},
};

}  // namespace

const MenuTemplate kMenu4 = {.id = 4, .popups = kPopups};

}  // namespace res
