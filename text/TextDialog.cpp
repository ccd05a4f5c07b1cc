/*
 * Makes a dialog's controls and gathers any failure in one flag, which ControlsMade turns into a
 * cancelled dialog.
 */
#include "TextDialog.h"

#include "YButton.h"
#include "YEdit.h"
#include "YError.h"

YEdit* TextDialog::MakeEdit(UINT id) {
    YEdit* edit = new YEdit(this, id, 0);
    // Once set, the flag stays set: a control made later does not hide an earlier failure.
    Failed = Failed || !edit;
    return edit;
}

YButton* TextDialog::MakeButton(UINT id, bool checked) {
    YButton* button = new YButton(this, id, 0);
    if (button)
        button->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
    Failed = Failed || !button;
    return button;
}

bool TextDialog::ControlsMade(const char* className) {
    if (!Failed)
        return true;
    ReportError("%s::SetupDialog() - Could not allocate its controls", className);
    Result = IDCANCEL;
    Destroy();
    return false;
}

int16_t TextDialog::OnCommand(UINT id, UINT notifyCode) {
    if (id != IDCANCEL)
        return YModalDialog::OnCommand(id, notifyCode);
    if (CanClose()) {
        Result = IDCANCEL;
        Destroy();
    }
    // IDCANCEL counts as handled even when CanClose refuses and the dialog stays open.
    return 1;
}

bool TextDialog::IsChecked(YButton* button) {
    return button->GetCheck() == BST_CHECKED;
}
