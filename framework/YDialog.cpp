/*
 * Binds a dialog window to its object and turns OK and Cancel into the dialog's end. The
 * constructor leaves the object in PendingDialog, WM_INITDIALOG takes it from there and attaches
 * the window, and later messages find the object through the window itself.
 */
#include "YDialog.h"

YDialog* YDialog::PendingDialog = nullptr;

YDialog::YDialog(LPCSTR resourceName, YWindow* parent)
    : YWindow(nullptr, parent, 0), ResourceName(resourceName) {
    PendingDialog = this;
}

// The dialog manager's procedure does the work; it calls YLibDialogProc, which dispatches.
LRESULT YDialog::WindowProc(YMessage& m) {
    return CallWindowProc(OldWndProc, HWindow, m.Message, m.WParam, m.LParam);
}

int16_t YDialog::OnCommand(UINT id, UINT) {
    if (id != IDOK && id != IDCANCEL)
        return 0;
    if (CanClose()) {
        // Result must be set first: YModalDialog::Destroy hands it to EndDialog as the answer.
        Result = id == IDOK ? 1 : 0;
        Destroy();
    }
    return 1;
}

void YDialog::SetupDialog() {}

BOOL CALLBACK YLibDialogProc(HWND hwndDialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        YDialog* dialog = YDialog::PendingDialog;
        YDialog::PendingDialog = nullptr;
        if (!dialog)
            return TRUE;
        dialog->AttachHandle(hwndDialog);
        dialog->SetupDialog();
        // FocusId 0 names no control: the dialog manager chooses.
        HWND focus = dialog->FocusId ? GetDlgItem(hwndDialog, dialog->FocusId) : nullptr;
        if (!focus)
            return TRUE;
        SetFocus(focus);
        // FALSE keeps the dialog manager from moving the focus just set.
        return FALSE;
    }
    YWindow* window = YWindow::GetYWinPtr(hwndDialog);
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object yet.
    if (!window)
        return FALSE;
    YMessage record{message, wParam, lParam, 0};
    return window->Dispatch(record);
}
