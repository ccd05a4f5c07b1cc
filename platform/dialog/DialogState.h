// What the dialog manager keeps for each dialog window: its dialog procedure, whether and how it
// ended, its default button and the control that had the focus when it was last deactivated.
#pragma once

#include "windows.h"

struct DialogState {
    DLGPROC Proc = nullptr;
    int Result = 0;
    bool Ended = false;
    int DefaultId = IDOK;
    HWND SavedFocus = nullptr;

    // The state of a dialog window, or null for any other window.
    static DialogState* Of(HWND dialog);
    static DialogState* Add(HWND dialog, DLGPROC proc);
    static void Remove(HWND dialog);
};
