// The menu bar YAPPMENU and the accelerator tables YAPPKEYS and YAPPDESKTOPKEYS.
#pragma once

#include <windows.h>

#include <cstddef>

bool RegisterMenuAndKeys(HINSTANCE instance);

// The menu commands that YAPPDESKTOPKEYS gives a key of their own, with the key as menus show it.
struct DesktopKeyLabel {
    UINT command;
    const char* key;
};
extern const DesktopKeyLabel DesktopKeyLabels[];
extern const size_t DesktopKeyLabelCount;
