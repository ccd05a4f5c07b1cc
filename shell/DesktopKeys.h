// The keys of today's desktop editors, while the setting is on: the accelerator table that holds
// them beside the usual keys, and the menu items that show them. The editing window's own desktop
// keys (word moves, word deletions, clicks) follow the setting by themselves.
#pragma once

#include <windows.h>

class DesktopKeys {
public:
    // Puts the program's accelerator table and the main menu's labels in line with the setting.
    static void Apply(HWND mainWindow, bool on);

private:
    static void Label(HMENU menu, UINT command, const char* key, bool on);
};
