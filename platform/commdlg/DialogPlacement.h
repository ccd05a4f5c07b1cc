// Where a common dialog appears: centred across its owner (or the screen), a third of the way
// down, and kept on the screen.
#pragma once

#include "windows.h"

void PlaceOverOwner(HWND dialog, HWND owner);
