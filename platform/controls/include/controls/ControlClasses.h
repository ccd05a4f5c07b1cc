// Registration of the standard control classes "EDIT", "ListBox", "Button" and "Static" as
// system classes, so that CreateWindowEx finds them under any instance.
#pragma once

#include <windows.h>

// Registers the four classes once; later calls find them registered. TRUE when all four exist.
BOOL RegisterControlClasses();
