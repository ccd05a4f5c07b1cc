// The Environment Options dialog: check boxes for the vertical and horizontal scroll bars, for
// backup files, for files whose lines end in LF alone, for UTF-8 text and for the desktop keys. OK
// stores them in the settings; Cancel changes nothing. It runs as soon as it is made.
#pragma once

#include "YModalDialog.h"

class YButton;

class EnvironmentDialog final : public YModalDialog {
public:
    static constexpr UINT VertScrollBarId = 100;
    static constexpr UINT HorizScrollBarId = 101;
    static constexpr UINT BAKFilesId = 102;
    static constexpr UINT UnixFilesId = 103;
    static constexpr UINT DesktopKeysId = 104;
    static constexpr UINT Utf8TextId = 105;

    explicit EnvironmentDialog(YWindow* parent);

    void SetupDialog() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;

private:
    static constexpr int BoxCount = 6;
    YButton* Boxes[BoxCount] = {};
};
