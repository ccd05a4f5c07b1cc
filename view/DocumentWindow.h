// A window that shows one document. It does not own the document.
#pragma once

#include "YControl.h"

class TavEditBuffer;

class DocumentWindow : public YControl {
public:
    // Leaves the creation parameters in CreateInfo; the window is not created here.
    DocumentWindow(YWindow* parent, UINT id);

    virtual void SetBuffer(TavEditBuffer* buffer);
    virtual void FontChanged();

    TavEditBuffer* Buffer = nullptr;
};
