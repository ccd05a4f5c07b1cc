// Runs a dialog window modally: WM_INITDIALOG, the owner disabled, the dialog manager's keyboard
// interface, until EndDialog; then the dialog is destroyed and the owner active again.
#pragma once

#include "windows.h"

class ModalLoop {
public:
    // Returns the value given to EndDialog, or IDABORT when the dialog ended without it (destroyed
    // from outside, or a WM_QUIT, which is passed on).
    static int Run(HWND dialog, HWND owner, LPARAM initParam);
};
