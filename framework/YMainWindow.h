// The base of the main window: a top-level overlapped window with the program's menu and icon,
// which the message loop gives idle time. Deleting it ends the message loop with exit code 0.
#pragma once

#include "YWindow.h"

class YMainWindow : public YWindow {
public:
    explicit YMainWindow(LPCSTR className);
    ~YMainWindow() override;

    // Called by the message loop whenever the queue is empty; 0 means never again.
    virtual int16_t Idle();
};
