// A pop-up menu shown as a context menu: it runs until an item is chosen or the menu is
// closed, and says which command was chosen. Items are chosen with the left mouse button
// or the keyboard.
#pragma once

#include <QPoint>

#include "platform/menu_template.h"

class QWidget;

namespace platform {

// Shows the menu's items with its top-left corner at the point (screen coordinates; the
// menu is moved inside the screen); the point -1, -1 says the keyboard asked for the menu,
// which then opens with its first item marked. The chosen item's command, or 0 when the
// menu was closed without a choice.
int TrackPopupMenu(const PopupMenuTemplate& menu, QPoint at, QWidget* owner);

}  // namespace platform
