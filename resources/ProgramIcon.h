// The program's icon YAPPICON.
#pragma once

#include <windows.h>

bool RegisterProgramIcon(HINSTANCE instance);
