// The window tree's operations that several USER functions share: placing and sizing a window
// (with WM_MOVE/WM_SIZE and repainting), reacting to a changed frame, showing, activation, focus
// and destruction.
#pragma once

#include "Window.h"

class WindowTree {
public:
    static void SendSizeAndMove(Window& w);
    // Moves and sizes `w` to `rect` (parent client coordinates, screen for top-level windows).
    static void SetRect(Window& w, const RECT& rect, bool repaint);
    // The frame gained or lost a part (scroll bar, menu bar): a new client area and WM_SIZE.
    static void FrameChanged(Window& w, const RECT& oldClient);
    static BOOL Show(Window& w, int command);
    static HWND Activate(HWND hwnd);
    static HWND Focus(HWND hwnd);
    static BOOL Destroy(HWND hwnd);
    static void SetZOrder(Window& w, HWND insertAfter);
    // Whether `ancestor` is `hwnd` or one of its ancestors.
    static bool IsSelfOrAncestor(HWND ancestor, HWND hwnd);
    // A new top-level window comes to the top.
    static void AddTopLevel(HWND hwnd);
    // The window the mouse is captured for (null: none); returns the one before.
    static HWND SetCapture(HWND hwnd);

private:
    static std::vector<HWND>& SiblingList(Window& w);
    static BOOL Hide(Window& w);
    // Minimize, maximize and restore: styles and rectangle.
    static void ApplyPlacement(Window& w, int command);
    static void SizeBackFromMinimized(Window& w, SIZE sizeBefore);
    static RECT MaximizedRect(const Window& w);
    static void SendDestroyMessages(HWND hwnd);
    static void FreeWindow(HWND hwnd);
    static void ForgetStateOf(HWND hwnd);
    static void ActivateNextTopLevel(HWND leaving);
};
