// A menu template: numbered pop-up menus of items, each item a text and a command number.
// Templates are constant tables in res/, like the dialog templates.
#pragma once

#include <span>
#include <string_view>

namespace platform {

struct MenuItemTemplate {
    std::u16string_view text;  // "&" marks the item's key letter
    int command = 0;
};

struct PopupMenuTemplate {
    std::u16string_view title;
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate {
    int id = 0;
    std::span<const PopupMenuTemplate> popups;
};

}  // namespace platform
