/*
 * Sets up a child control of class TAVEDITWIN around a plain, possibly null document pointer.
 */
#include "DocumentWindow.h"

static const char ClassName[] = "TAVEDITWIN";

DocumentWindow::DocumentWindow(YWindow* parent, UINT id) : YControl(ClassName, parent, id, 0) {}

void DocumentWindow::SetBuffer(TavEditBuffer* buffer) {
    Buffer = buffer;
}

void DocumentWindow::FontChanged() {}
