// A menu handle as the menu handlers receive it.
#pragma once

#include <windows.h>

struct YMenu {
    HMENU Handle;
};
