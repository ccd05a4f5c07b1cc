// A registered window class: the WNDCLASS as given, with its strings kept by the class itself.
#pragma once

#include "winuser.h"

#include <string>

class WindowClass {
public:
    WNDCLASS info{};
    std::string name;
    std::string menuName;
    bool menuNameIsId = false;
    bool system = false; // found by any instance, including a null one
};
