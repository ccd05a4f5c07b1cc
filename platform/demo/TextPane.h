// The demonstration's text pane: typed characters in the fixed font, one line per Enter, with a
// caret after the last character; copies to and pastes from the clipboard. It also reports the
// input it sees (keys with their shift state, double-clicks, a drag under capture) on standard
// output, so a test on a real display can check what arrived.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TextPane {
public:
    static constexpr const char* ClassName = "DemoTextPane";
    static bool Register(HINSTANCE instance);
    // Makes the pane as child `id` of `parent`; null on failure.
    HWND Create(HWND parent, int id, const RECT& rect);

    void Copy();
    void Paste();
    void UpperCase();
    std::string FirstLine() const { return lines_.front(); }
    // Repaints as fast as the loop allows, `frames` times, and says how long it took.
    void Animate(int frames);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Measure();
    void Type(unsigned char ch);
    void Refresh();
    void OnPaint();
    void OnKeyDown(WPARAM key);
    void OnMouse(UINT message, LPARAM lParam);
    POINT CaretCell() const;
    std::string AllText() const;

    static constexpr int Margin = 3;
    HWND hwnd_ = nullptr;
    std::vector<std::string> lines_{""};
    int charWidth_ = 8;
    int charHeight_ = 16;
    int frame_ = 0;
};
