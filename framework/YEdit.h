// A single-line edit control that selects all its text whenever it gets the focus.
#pragma once

#include "YControl.h"

class YEdit : public YControl {
public:
    YEdit(YWindow* parent, UINT id, DWORD style) : YControl("EDIT", parent, id, style) {}

    LRESULT LimitText(UINT count) { return Send(EM_LIMITTEXT, count, 0); }
    // start in the low 16 bits, end in the high 16 bits
    LRESULT SetSel(LPARAM range) { return Send(EM_SETSEL, 0, range); }

    // Selects everything and lets the control's own focus handling run as well.
    int16_t OnSetFocus() override {
        SetSel(MAKELPARAM(0, 30000));
        return 0;
    }
};
