// The dialog every dialog of the program derives from: run modally with DialogBox, ended with
// EndDialog.
#pragma once

#include "YDialog.h"

class YModalDialog : public YDialog {
public:
    YModalDialog(LPCSTR resourceName, YWindow* parent) : YDialog(resourceName, parent) {}

    int16_t Execute() override;
    int16_t Destroy() override { return static_cast<int16_t>(EndDialog(HWindow, Result)); }
};
