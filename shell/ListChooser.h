// A modal dialog that picks one line of a list: OK, or a double click on a line, takes the
// selected index. The dialogs built on it say what the list holds; the list is made wide enough
// for its longest line.
#pragma once

#include "YModalDialog.h"

class YListBox;

class ListChooser : public YModalDialog {
public:
    static constexpr UINT ListId = 100;

    ListChooser(const char* templateName, YWindow* parent, DWORD listStyle);
    void SetupDialog() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;

    int16_t Selection = 0; // the list index chosen

protected:
    virtual void FillList(YListBox& list) = 0;

private:
    void FitListToEntries(HWND list);

    DWORD ListStyle;
    YListBox* List = nullptr;
};
