// The Tab Width dialog: an edit box of two digits. OK takes a width from 1 to 64 and refuses any
// other with a message, keeping the dialog open; Cancel changes nothing. It runs as soon as it
// is made.
#pragma once

#include "YModalDialog.h"

class YEdit;

class TabWidthDialog final : public YModalDialog {
public:
    static constexpr UINT WidthId = 100;
    static constexpr UINT MaxDigits = 2;
    static constexpr int TextSize = 17; // what OK reads of the box, with the terminator

    explicit TabWidthDialog(YWindow* parent);

    void SetupDialog() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;

    // Leading blanks and a sign, then the digits up to the first other character; no digits
    // give 0. Values beyond the int range stay at its edge.
    static int ReadDecimal(const char* text);

private:
    YEdit* Width = nullptr;
};
