// The base of the control classes and of the editing windows. A control object attaches to the
// dialog item with its id when there is one, and otherwise creates its own window.
#pragma once

#include "YWindow.h"

class YControl : public YWindow {
public:
    // Attaches at once, while CreateInfo still holds this control's parent and id.
    YControl(LPCSTR className, YWindow* parent, UINT id, DWORD style);

    int16_t Create() override;
    // 1 when the object is bound afterwards.
    int16_t AttachToDialogItem();
};
