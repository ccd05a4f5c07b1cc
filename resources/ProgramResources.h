// The program's resources: the menu, the accelerator table, the dialog templates and the icon,
// kept as data in the program and registered with the platform before the program starts.
#pragma once

#include <windows.h>

namespace ProgramResources {

// Makes every resource known under its name; the program's main calls it first.
bool Register(HINSTANCE instance);

// The dialog templates, for code that wants to look at one.
const DialogTemplate* Dialog(const char* name);

} // namespace ProgramResources
