// A menu: the items of a menu bar or of a popup. Popup items hold the handle of their submenu.
#pragma once

#include "winuser.h"

#include <string>
#include <vector>

class Menu {
public:
    struct Item {
        UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, MF_HILITE
        UINT id = 0;
        std::string text;
        HMENU popup = nullptr;

        bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
        bool IsSelectable() const { return !IsSeparator() && !(flags & (MF_GRAYED | MF_DISABLED)); }
        // The mnemonic: the letter after '&', folded to upper case; 0 when there is none.
        char Mnemonic() const;
    };

    std::vector<Item> items;
    bool isPopup = false;
    bool isSystem = false;
};
