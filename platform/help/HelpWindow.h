// The help viewer's window: a top-level window that shows one help file's rows, scrolled with
// its vertical scroll bar, the wheel, the arrow keys, Page Up and Page Down, Home and End.
#pragma once

#include "HelpDocument.h"
#include "HelpLayout.h"
#include "user/WheelSteps.h"

#include "windows.h"

#include <string>
#include <vector>

class HelpWindow {
public:
    static constexpr const char* ClassName = "TavrinHelpViewer";
    static constexpr int WheelRowsPerNotch = 3;

    // Makes and shows a window for a loaded document; null when the window could not be made.
    static HWND Open(const std::string& path, const HelpDocument& document);
    // The help window showing `path` (compared as the file it names), or null.
    static HWND Find(const std::string& path);
    // Every help window open now.
    static std::vector<HWND> All();
    // Brings the window to the front, restored, at the start of the file.
    static void BringForward(HWND hwnd);

    // The rows as laid out for the current width, and the first one shown (for readers such as
    // tests and screen readers).
    static const std::vector<HelpLayout::Row>* RowsOf(HWND hwnd);
    static int TopRowOf(HWND hwnd);

private:
    HelpWindow(const std::string& path, const HelpDocument& document);
    ~HelpWindow();
    static bool RegisterWindowClass();
    static HelpWindow* FromWindow(HWND hwnd);
    // The help windows alive, in the order they were made. USER offers no walk over top-level
    // windows (the desktop window has no handle), so the viewer keeps its own list.
    static std::vector<HWND>& Windows();
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void MakeFonts();
    void Layout();
    int RowHeight() const { return rowHeight_; }
    int PageRows() const;
    int LastTop() const;
    void ScrollTo(int top);
    void UpdateScrollBar();
    void OnVScroll(int code);
    void OnKeyDown(UINT key);
    void OnPaint();

    HWND hwnd_ = nullptr;
    std::string path_;
    std::string identity_;
    HelpDocument document_;
    std::vector<HelpLayout::Row> rows_;
    int top_ = 0;
    int rowHeight_ = 1;
    HFONT plain_ = nullptr;
    HFONT bold_ = nullptr;
    bool updatingScrollBar_ = false;
    WheelSteps wheel_{WheelRowsPerNotch};
};
