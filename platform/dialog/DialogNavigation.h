// The dialog manager's keyboard interface: Tab and Shift+Tab over the tab stops, arrows within a
// group, Enter for the default button, Esc for Cancel, and mnemonics; and the look of the default
// push button as the focus moves.
#pragma once

#include "windows.h"

class DialogNavigation {
public:
    // Moves the focus to control and updates which push button looks like the default.
    static void FocusControl(HWND dialog, HWND control);
    // The push button that Enter presses: the focused one, else the dialog's default.
    static void ShowDefaultButton(HWND dialog, HWND focus);
    static bool HandleKey(HWND dialog, const MSG& msg);
    static bool HandleMnemonic(HWND dialog, char key, bool alt);
    static HWND FirstTabStop(HWND dialog);
    // Shows a dialog for the first time: the focus on `first` when WM_INITDIALOG asked for it
    // (`defaultFocus`), else where the procedure put it; drawn at once.
    static void ShowFirst(HWND dialog, HWND first, bool defaultFocus);

private:
    static UINT CodeOf(HWND control, const MSG* msg);
    static void PressDefault(HWND dialog, HWND focus);
    static void Click(HWND button);
};
