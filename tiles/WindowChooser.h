// The dialog that picks one of the editing windows when the Window popup has no room for it.
#pragma once

#include "YModalDialog.h"

class YListBox;

class WindowChooser : public YModalDialog {
public:
    static constexpr UINT ListId = 100;

    explicit WindowChooser(YWindow* parent);

    void SetupDialog() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;

    int16_t Selection = 0; // the index chosen, in window order

private:
    YListBox* List = nullptr;
};
