// A dialog loaded from the program's dialog templates by name. Its window is bound to the object
// like any other window; its messages reach the same handlers through YLibDialogProc. OK and
// Cancel end it when CanClose agrees.
#pragma once

#include "YWindow.h"

class YDialog : public YWindow {
public:
    YDialog(LPCSTR resourceName, YWindow* parent);

    // Runs the dialog: 1 when it ran (its answer is in Result), 0 when its template failed.
    virtual int16_t Execute() = 0;
    int16_t Create() override { return Execute(); }
    LRESULT WindowProc(YMessage& message) override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;
    // Called once the dialog window exists, before it is shown: make and fill the controls here.
    virtual void SetupDialog();

    LPCSTR ResourceName;
    UINT FocusId = 0;
    // 1 after OK, 0 after Cancel, -1 when the template failed to load, NoAnswer when the dialog
    // ended without one (its window destroyed from outside, the program quitting, or a window
    // that could not be made).
    int16_t Result = 0;
    static constexpr int16_t NoAnswer = IDABORT;

    // The dialog whose WM_INITDIALOG is awaited.
    static YDialog* PendingDialog;
};

// The dialog procedure of every dialog.
BOOL CALLBACK YLibDialogProc(HWND hwndDialog, UINT message, WPARAM wParam, LPARAM lParam);
