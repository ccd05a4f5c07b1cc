// A button control: push button, check box or radio button.
#pragma once

#include "YControl.h"

class YButton : public YControl {
public:
    YButton(YWindow* parent, UINT id, DWORD style) : YControl("Button", parent, id, style) {}

    UINT GetCheck() { return static_cast<UINT>(Send(BM_GETCHECK, 0, 0)); }
    LRESULT SetCheck(UINT state) { return Send(BM_SETCHECK, state, 0); }
};
