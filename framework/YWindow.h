// The base of every window object: binds a window handle to its object through the window
// property "y+", turns each message into one call of a virtual handler, and ties the object's life
// to its window's. Handlers return nonzero when they took the message and 0 to leave it to the
// window's previous procedure.
#pragma once

#include "CreateInfo.h"
#include "YMenu.h"
#include "YMessage.h"

#include <cstdint>
#include <new>

class YWindow {
public:
    YWindow(LPCSTR className, YWindow* parent, UINT id);
    virtual ~YWindow();
    YWindow(const YWindow&) = delete;
    YWindow& operator=(const YWindow&) = delete;

    // Window objects come from this allocator, so that an object knows whether the framework may
    // delete it: objects made with new are deleteable, locals and members are not. It never
    // throws; a new expression yields null when memory runs out.
    static void* operator new(size_t size) noexcept;
    static void operator delete(YWindow* window, std::destroying_delete_t) noexcept;
    // Frees the block of an object whose constructor did not complete (code built with
    // exceptions, such as tests, needs it to exist).
    static void operator delete(void* block) noexcept;
    // Test seam: when set, each allocation asks it first and fails when it returns false.
    static bool (*AllocationGate)();

    virtual int16_t Create();
    virtual int16_t Destroy();
    virtual LRESULT WindowProc(YMessage& message);

    virtual int16_t OnActivate(UINT state, BOOL minimized);
    virtual int16_t OnClose();
    virtual int16_t OnCommand(UINT id, UINT notifyCode);
    virtual int16_t OnSetFocus();
    virtual int16_t OnKey(YMessage& message);
    virtual int16_t OnKillFocus();
    virtual int16_t OnInitMenu(YMenu menu);
    virtual int16_t OnInitMenuPopup(YMenu menu, UINT index, BOOL isSystemMenu);
    virtual int16_t OnMenuSelect(UINT item, UINT flags);
    virtual int16_t OnOtherMessage(YMessage& message);
    virtual int16_t OnMouse(UINT message, POINT point, UINT keys);
    virtual int16_t OnPaint();
    virtual int16_t OnMove(int x, int y);
    virtual int16_t OnSize(RECT& rect, UINT sizeType);
    virtual int16_t OnTimer(UINT id);
    virtual int16_t OnVScroll(UINT code, int pos);
    virtual int16_t OnHScroll(UINT code, int pos);
    virtual int16_t OnVScrollCtl(HWND control, UINT code, int pos);
    virtual int16_t OnHScrollCtl(HWND control, UINT code, int pos);
    virtual int16_t CanClose();
    virtual int16_t CanOpen();

    void AttachHandle(HWND newHandle);
    void DetachHandle();
    bool IsDeleteable() const { return Deleteable; }
    int16_t Dispatch(YMessage& message);
    static YWindow* GetYWinPtr(HWND windowHandle);

    HWND GetHandle() const { return HWindow; }
    BOOL Show(int command) { return ShowWindow(HWindow, command); }
    BOOL Update() { return UpdateWindow(HWindow); }
    BOOL ClientRect(RECT& rect) const { return GetClientRect(HWindow, &rect); }
    BOOL SetText(LPCSTR text) { return SetWindowText(HWindow, text); }
    int GetText(LPSTR buffer, int maxCount) const {
        return GetWindowText(HWindow, buffer, maxCount);
    }
    HWND Focus() { return SetFocus(HWindow); }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
        return SendMessage(HWindow, message, wParam, lParam);
    }

protected:
    HWND HWindow = nullptr;
    bool Deleteable = false;
    WNDPROC OldWndProc = nullptr;

private:
    static void* LastAllocated;
};

// The window procedure of every bound window.
LRESULT CALLBACK YLibWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
