// The record in which a window message travels through dispatch to its handler.
#pragma once

#include <windows.h>

struct YMessage {
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result; // what the window procedure returns for a handled message; starts at 0
};
