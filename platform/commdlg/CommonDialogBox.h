// What the file and font dialogs share: a modal box built from its items and placed over its
// owner, and the dialog procedure that hands the box's messages to the dialog object.
#pragma once

#include "windows.h"

#include <vector>

class CommonDialogBox {
public:
    // Run's result when the dialog could not be made.
    static constexpr int Failed = -1;

protected:
    virtual ~CommonDialogBox() = default;

    // Builds the box and runs it modally over `owner` (none when it is no window); the result
    // EndDialog gave, or Failed.
    int RunModal(const char* title, short width, short height,
                 const std::vector<DialogItemTemplate>& items, HWND owner);
    virtual void OnInit() = 0;
    virtual void OnCommand(int id, int code) = 0;

    HWND dialog_ = nullptr;

private:
    static BOOL CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL Handle(UINT message, WPARAM wParam, LPARAM lParam);
};
