// The menu bar YAPPMENU and the accelerator table YAPPKEYS.
#pragma once

#include <windows.h>

bool RegisterMenuAndKeys(HINSTANCE instance);
