// The message box: its text with its line breaks, an icon, and a row of buttons, sized to fit, run
// as a modal dialog of the dialog manager.
#pragma once

#include "windows.h"

#include <string>
#include <vector>

class MessageBoxDialog {
public:
    // The id of the static control that holds the message.
    static constexpr int MessageTextId = 0xFFFF;

    MessageBoxDialog(LPCSTR text, LPCSTR caption, UINT type);
    int Run(HWND owner);

private:
    static BOOL CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Layout();
    void Paint(HWND dialog);
    void DrawIcon(HDC dc) const;
    int Answer(int id) const;
    int DefaultId() const;
    bool HasButton(int id) const;

    std::vector<std::string> lines_;
    std::string caption_;
    UINT type_;
    std::string text_;
    std::vector<DialogItemTemplate> items_;
    RECT textRect_{};
    RECT iconRect_{};
    SIZE client_{};
};
