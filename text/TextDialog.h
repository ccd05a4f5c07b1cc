// The base of the Text popup's dialogs: makes the control objects they work through and, when
// one cannot be made, says so and ends the dialog as cancelled, so that nothing is changed.
#pragma once

#include "YModalDialog.h"

class YButton;
class YEdit;

class TextDialog : public YModalDialog {
public:
    TextDialog(LPCSTR resourceName, YWindow* parent) : YModalDialog(resourceName, parent) {}

protected:
    YEdit* MakeEdit(UINT id);
    YButton* MakeButton(UINT id, bool checked);
    // Call at the end of SetupDialog: false (and the dialog ended) when a control was not made.
    bool ControlsMade(const char* className);
    // Cancel ends the dialog with IDCANCEL as its result.
    int16_t OnCommand(UINT id, UINT notifyCode) override;

    static bool IsChecked(YButton* button);

private:
    bool Failed = false;
};
