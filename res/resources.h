// The program's resources by number: dialog and menu templates and the string table. Icons and
// bitmaps are Qt resources (platform/resources.h).
#pragma once

#include <QString>
#include <string_view>

#include "platform/dialog_template.h"
#include "platform/menu_template.h"

namespace res {

// Dialog templates 100 (About box), 102 (main window), 129 (options) and 130 (date
// picker). Asking for any other number is a fault of the program.
const platform::DialogTemplate& Dialog(int id);

// Menu template 4 (the main window's context menu). Asking for any other number is a fault
// of the program.
const platform::MenuTemplate& Menu(int id);

// A string of the string table, translated; empty when there is none with that number.
QString String(int id);

}  // namespace res
