// The one record in which a window object's constructor leaves its window class and creation
// parameters for Create. Because it is shared, each window object must be constructed and created
// before the next one is constructed.
#pragma once

#include <windows.h>

class YWindow;

struct YCreateInfo {
    // The window class, registered as it stands by the first object of the class.
    UINT ClassStyle;
    WNDPROC ClassWndProc;
    int ClassExtra;
    int WindowExtra;
    HINSTANCE HInst;
    HICON Icon;
    HCURSOR Cursor;
    HBRUSH Background;
    LPCSTR MenuName;
    LPCSTR ClassNameStr;
    // The window.
    LPCSTR WindowName;
    DWORD Style;
    DWORD ExStyle;
    RECT Position; // x = left, y = top, width = right - left, height = bottom - top
    YWindow* Parent;
    UINT Id;
    LPVOID Param;

    WNDCLASS Class() const {
        return {ClassStyle, ClassWndProc, ClassExtra, WindowExtra, HInst,
                Icon,       Cursor,       Background, MenuName,    ClassNameStr};
    }
    void SetPosition(int x, int y, int width, int height) {
        Position = {x, y, x + width, y + height};
    }
};

extern YCreateInfo CreateInfo;
