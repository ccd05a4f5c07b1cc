// A list box control.
#pragma once

#include "YControl.h"

class YListBox : public YControl {
public:
    YListBox(YWindow* parent, UINT id, DWORD style) : YControl("ListBox", parent, id, style) {}

    LRESULT AddString(LPCSTR text) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    // With nothing selected the answer is LB_ERR, -1, which survives the cast.
    int16_t GetCurSel() { return static_cast<int16_t>(Send(LB_GETCURSEL, 0, 0)); }
    // Index -1 clears the selection; LB_ERR is then the normal answer.
    LRESULT SetCurSel(int index) { return Send(LB_SETCURSEL, static_cast<WPARAM>(index), 0); }
};
