// A menu template: numbered pop-up menus of items, each item a text and a command number.
// Templates are constant tables in res/, like the dialog templates.
#pragma once

#include <span>
#include <string_view>

#include "platform/dialog_template.h"

namespace platform {

struct MenuItemTemplate {
    TemplateText text;  // "&" marks the item's key letter
    int command = 0;
};

struct PopupMenuTemplate {
    TemplateText title;
    std::span<const MenuItemTemplate> items;
    const char* textContext = nullptr;  // the context its texts are translated in
};

struct MenuTemplate {
    int id = 0;
    std::span<const PopupMenuTemplate> popups;
};

}  // namespace platform
