/*
 * Swaps the program's accelerator table and rewrites the main menu's labels to match, one item for
 * each entry of DesktopKeyLabels.
 */
#include "DesktopKeys.h"

#include "MenuAndKeys.h"
#include "YApp.h"

#include <cstdio>
#include <cstring>

void DesktopKeys::Apply(HWND mainWindow, bool on) {
    // The old table goes only once the new one has loaded, so a failed load leaves the current
    // keys in place.
    if (HACCEL table = LoadAccelerators(App.HInstance, on ? "YAPPDESKTOPKEYS" : "YAPPKEYS")) {
        if (App.HAccTable)
            DestroyAcceleratorTable(App.HAccTable);
        App.HAccTable = table;
    }
    if (HMENU menu = GetMenu(mainWindow))
        for (size_t i = 0; i < DesktopKeyLabelCount; ++i)
            Label(menu, DesktopKeyLabels[i].command, DesktopKeyLabels[i].key, on);
}

// The item's label with its key after a tab, or without it.
void DesktopKeys::Label(HMENU menu, UINT command, const char* key, bool on) {
    char label[64];
    if (GetMenuString(menu, command, label, sizeof label, MF_BYCOMMAND) <= 0)
        return;
    // Any key already shown is cut off first, so repeated calls do not pile up keys.
    if (char* tab = std::strchr(label, '\t'))
        *tab = '\0';
    if (on)
        std::snprintf(label + std::strlen(label), sizeof label - std::strlen(label), "\t%s", key);
    // ModifyMenu sets the item's state anew, so the grayed and checked flags are carried over.
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED);
    ModifyMenu(menu, command, MF_BYCOMMAND | MF_STRING | state, command, label);
}
