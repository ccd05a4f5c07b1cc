// The Goto dialog: a line number counted from 1. OK accepts only a number above 0 and keeps the
// dialog open otherwise; Cancel ends it.
#pragma once

#include "TextDialog.h"

#include <cstdint>

class GotoDialog : public TextDialog {
public:
    static constexpr UINT NumberId = 100;
    // Enough digits for any line number the editor can hold.
    static constexpr UINT MaxDigits = 10;
    static constexpr int ReadLimit = 16;

    explicit GotoDialog(YWindow* parent) : TextDialog("GOTO_DLG", parent) {}

    void SetupDialog() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;

    // Leading blanks and a sign, then the digits up to the first other character; no digits give
    // 0. Kept within the range of a line number.
    static int64_t ParseNumber(const char* text);

    int64_t Entered = 0; // the line number as entered, counted from 1

private:
    YEdit* Number = nullptr;
};
