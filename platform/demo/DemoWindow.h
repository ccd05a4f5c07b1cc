// The demonstration's main window: a caption, a File menu (Copy, Paste, Upper case, Title from
// text, About, Exit) reached with Alt and its mnemonics, Ctrl+C and Ctrl+V as accelerators, the
// text pane above a status strip, and the program's loop. It reports moves, sizes and clicks on its
// own client area on standard output.
#pragma once

#include "TextPane.h"

class DemoWindow {
public:
    static constexpr const char* Title = "Platform Demo";
    static constexpr int Width = 480;
    static constexpr int Height = 300;
    static constexpr int Left = 60;
    static constexpr int Top = 60;

    enum Command : UINT { Copy = 1, Paste, UpperCase, TitleFromText, Exit, About };

    bool Create(HINSTANCE instance);
    HWND Handle() const { return hwnd_; }
    HWND Pane() const { return paneHwnd_; }
    HACCEL Accelerators() const { return accelerators_; }
    TextPane& Text() { return pane_; }
    // The program's loop: polls the queue and has an idle turn whenever it is empty, as the
    // editor's loop does. Returns the exit code.
    int Run();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(UINT command);
    void OnSize(int width, int height);
    void OnPaint();
    void ReportRect(const char* what, WPARAM detail);
    static HMENU MakeMenu();

    static constexpr int StatusHeight = 24;
    static constexpr int PaneId = 1;
    HWND hwnd_ = nullptr;
    HWND paneHwnd_ = nullptr;
    HACCEL accelerators_ = nullptr;
    TextPane pane_;
};
