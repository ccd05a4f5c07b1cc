// The dialog that picks one of the open documents when the File popup has no room for it.
#pragma once

#include "YModalDialog.h"

class YListBox;

class FileChooser : public YModalDialog {
public:
    static constexpr UINT ListId = 100;

    explicit FileChooser(YWindow* parent);

    void SetupDialog() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;

    int16_t Selection = 0; // the list index chosen

private:
    YListBox* List = nullptr;
};
