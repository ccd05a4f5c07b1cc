/*
 * Ties C++ objects to windows and routes window messages to virtual handlers. A constructor fills
 * the shared CreateInfo, Create makes a window from it, and AttachHandle stores the object in a
 * window property and puts YLibWindowProc in front of the previous procedure. A message then
 * passes through YLibWindowProc, WindowProc and Dispatch, and goes on to the previous procedure
 * when its handler returns 0. WM_DESTROY ends the binding and deletes an object that was made with
 * new.
 */
#include "YWindow.h"

#include "YApp.h"
#include "YError.h"

#include <cstdlib>

static const char Module[] = "YWIN";
static const char ObjectProperty[] = "y+";

YCreateInfo CreateInfo;
void* YWindow::LastAllocated = nullptr;
bool (*YWindow::AllocationGate)() = nullptr;

// Remembers the block so that the constructor can recognise a heap object. Because the operator is
// noexcept, a null result makes the new expression yield null without running a constructor, so
// callers must check for it.
void* YWindow::operator new(size_t size) noexcept {
    if (AllocationGate && !AllocationGate())
        return nullptr;
    LastAllocated = std::malloc(size);
    return LastAllocated;
}

void YWindow::operator delete(YWindow* window, std::destroying_delete_t) noexcept {
    if (!window->IsDeleteable())
        AssertFailed("((YWindow *) AYWindowPtr)->IsDeleteable()", Module, __LINE__);
    // The start of the whole object has to be found while the object is still alive; after the
    // destructor there is no dynamic type left to ask.
    void* block = dynamic_cast<void*>(window);
    window->~YWindow();
    std::free(block);
}

void YWindow::operator delete(void* block) noexcept {
    std::free(block);
}

YWindow::YWindow(LPCSTR className, YWindow* parent, UINT id) {
    // True only when this object begins at the block operator new handed out last, so one on the
    // stack is never deleted by WM_DESTROY. The record is cleared at once and serves a single
    // construction.
    Deleteable = this == LastAllocated;
    LastAllocated = nullptr;
    CreateInfo.ClassStyle = CS_HREDRAW | CS_VREDRAW;
    // Unless a derived constructor changes it, this procedure gets the messages sent during
    // CreateWindowEx, WM_CREATE among them; handlers see none of these, as the object is attached
    // afterwards.
    CreateInfo.ClassWndProc = DefWindowProc;
    CreateInfo.ClassExtra = 0;
    CreateInfo.WindowExtra = 0;
    CreateInfo.HInst = App.GetInstance();
    CreateInfo.Icon = nullptr;
    CreateInfo.Cursor = LoadCursor(nullptr, IDC_ARROW);
    CreateInfo.Background = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    CreateInfo.MenuName = nullptr;
    CreateInfo.ClassNameStr = className;
    CreateInfo.WindowName = nullptr;
    CreateInfo.Style = parent ? WS_CHILD | WS_VISIBLE : 0;
    CreateInfo.ExStyle = 0;
    CreateInfo.SetPosition(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    CreateInfo.Parent = parent;
    CreateInfo.Id = id;
    CreateInfo.Param = nullptr;
}

YWindow::~YWindow() {
    // The window is not destroyed with the object; if it lives on, it gets its previous procedure
    // back.
    DetachHandle();
}

int16_t YWindow::Create() {
    YASSERT(!HWindow, Module);
    if (HWindow)
        return 0; // bound already: a second window would have no object
    LPCSTR ClassNameStr = CreateInfo.ClassNameStr;
    HINSTANCE HInst = CreateInfo.HInst;
    YASSERT(ClassNameStr, Module);
    YASSERT(HInst, Module);
    HWND parent = CreateInfo.Parent ? CreateInfo.Parent->HWindow : nullptr;
    WNDCLASS known;
    // A class already known to the program or the system, such as "EDIT", is used as it stands,
    // and the class fields of CreateInfo then have no effect.
    if (!GetClassInfo(CreateInfo.HInst, CreateInfo.ClassNameStr, &known) &&
        !GetClassInfo(nullptr, CreateInfo.ClassNameStr, &known)) {
        WNDCLASS windowClass = CreateInfo.Class();
        BOOL RegisterRetVal = RegisterClass(&windowClass);
        YASSERT(RegisterRetVal, Module);
    }
    const RECT& at = CreateInfo.Position;
    // For a child window the menu argument carries its id; for a top-level window id 0 means no
    // menu of its own, so the class menu applies.
    HWND created =
        CreateWindowEx(CreateInfo.ExStyle, CreateInfo.ClassNameStr, CreateInfo.WindowName,
                       CreateInfo.Style, at.left, at.top, at.right - at.left, at.bottom - at.top,
                       parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(CreateInfo.Id)),
                       CreateInfo.HInst, CreateInfo.Param);
    AttachHandle(created);
    YASSERT(HWindow, Module);
    return HWindow ? 1 : 0;
}

// WM_DESTROY arrives while DestroyWindow runs, so a bound object made with new is gone when this
// returns and must not be touched again.
int16_t YWindow::Destroy() {
    return static_cast<int16_t>(DestroyWindow(HWindow));
}

void YWindow::AttachHandle(HWND NewHandle) {
    YASSERT(NewHandle, Module);
    YASSERT(IsWindow(NewHandle), Module);
    if (!NewHandle || !IsWindow(NewHandle))
        return; // the user chose to carry on: the object stays unbound
    // One object, one window: a second binding would make the window its own previous
    // procedure, or leave the first window calling into an object that has moved on.
    YASSERT(!HWindow && !GetYWinPtr(NewHandle), Module);
    if (HWindow || GetYWinPtr(NewHandle))
        return;
    HWindow = NewHandle;
    // The property goes in before the procedure is replaced, because YLibWindowProc finds the
    // object through it.
    SetProp(HWindow, ObjectProperty, this);
    OldWndProc = reinterpret_cast<WNDPROC>(GetWindowLong(HWindow, GWL_WNDPROC));
    SetWindowLong(HWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(YLibWindowProc));
}

void YWindow::DetachHandle() {
    if (!HWindow)
        return;
    if (OldWndProc) {
        SetWindowLong(HWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(OldWndProc));
        OldWndProc = nullptr;
    }
    YASSERT(GetYWinPtr(HWindow) == this, Module);
    RemoveProp(HWindow, ObjectProperty);
    HWindow = nullptr;
}

YWindow* YWindow::GetYWinPtr(HWND AWinHandle) {
    if (!AWinHandle)
        return nullptr;
    YASSERT(IsWindow(AWinHandle), Module);
    return static_cast<YWindow*>(GetProp(AWinHandle, ObjectProperty));
}

LRESULT CALLBACK YLibWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    YWindow* window = YWindow::GetYWinPtr(hwnd);
    if (!window)
        return CallWindowProc(DefWindowProc, hwnd, message, wParam, lParam);
    // No handler hears WM_DESTROY. Both branches restore the previous procedure, which then
    // receives what follows, such as WM_NCDESTROY.
    if (message == WM_DESTROY) {
        if (window->IsDeleteable())
            delete window;
        else
            window->DetachHandle();
        return 0;
    }
    YMessage record{message, wParam, lParam, 0};
    return window->WindowProc(record);
}

// A handler may destroy its own window, and with it this object: what the previous procedure
// needs is taken before dispatching, and a window gone by then hears nothing more.
LRESULT YWindow::WindowProc(YMessage& message) {
    // Answered here because 0 is a refusal for these two messages, while from Dispatch it means
    // not handled.
    if (message.Message == WM_QUERYENDSESSION)
        return CanClose();
    if (message.Message == WM_QUERYOPEN)
        return CanOpen();
    HWND window = HWindow;
    WNDPROC previous = OldWndProc;
    // The record belongs to the caller, so Result can be read even if the handler deleted this
    // object.
    if (Dispatch(message))
        return message.Result;
    if (!IsWindow(window))
        return 0;
    return CallWindowProc(previous, window, message.Message, message.WParam, message.LParam);
}

// The low and high 16 bits of lParam, as the messages pack them.
static UINT Low(const YMessage& m) {
    return LOWORD(m.LParam);
}
static UINT High(const YMessage& m) {
    return HIWORD(m.LParam);
}

static int16_t DispatchScroll(YWindow& window, const YMessage& m, bool vertical) {
    UINT code = static_cast<UINT>(m.WParam);
    int pos = static_cast<int16_t>(Low(m));
    // A zero high word means the window's own scroll bar; otherwise it holds the handle of a
    // scroll bar control.
    if (High(m) == 0)
        return vertical ? window.OnVScroll(code, pos) : window.OnHScroll(code, pos);
    HWND control = reinterpret_cast<HWND>(static_cast<uintptr_t>(High(m)));
    return vertical ? window.OnVScrollCtl(control, code, pos)
                    : window.OnHScrollCtl(control, code, pos);
}

int16_t YWindow::Dispatch(YMessage& m) {
    switch (m.Message) {
    case WM_MOVE:
        // Coordinates are signed: a low word of 65526 becomes -10, a window partly off the left
        // edge.
        return OnMove(static_cast<int16_t>(Low(m)), static_cast<int16_t>(High(m)));
    case WM_SIZE: {
        RECT rect;
        // Supplies the origin only; the extent comes from the message, so 0x01E00280 gives 640 by
        // 480.
        GetClientRect(HWindow, &rect);
        rect.right = rect.left + Low(m);
        rect.bottom = rect.top + High(m);
        return OnSize(rect, static_cast<UINT>(m.WParam));
    }
    case WM_ACTIVATE:
        return OnActivate(static_cast<UINT>(m.WParam), High(m));
    case WM_SETFOCUS:
        return OnSetFocus();
    case WM_KILLFOCUS:
        return OnKillFocus();
    case WM_PAINT:
        return OnPaint();
    case WM_CLOSE:
        return OnClose();
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
        return OnKey(m);
    case WM_COMMAND:
        return OnCommand(static_cast<UINT>(m.WParam), High(m));
    // System menu commands share OnCommand, so an override must return 0 for ids it does not know,
    // or moving and closing from that menu stop working.
    case WM_SYSCOMMAND:
        return OnCommand(static_cast<UINT>(m.WParam), 0);
    case WM_TIMER:
        return OnTimer(static_cast<UINT>(m.WParam));
    case WM_HSCROLL:
        return DispatchScroll(*this, m, false);
    case WM_VSCROLL:
        return DispatchScroll(*this, m, true);
    case WM_INITMENU:
        return OnInitMenu({reinterpret_cast<HMENU>(m.WParam)});
    case WM_INITMENUPOPUP:
        return OnInitMenuPopup({reinterpret_cast<HMENU>(m.WParam)}, Low(m), High(m));
    case WM_MENUSELECT:
        return OnMenuSelect(static_cast<UINT>(m.WParam), Low(m));
    default:
        // Covers movement and the three buttons; WM_MOUSEWHEEL lies beyond the range and goes to
        // OnOtherMessage.
        if (m.Message >= WM_MOUSEMOVE && m.Message <= WM_MBUTTONDBLCLK) {
            POINT point{static_cast<int16_t>(Low(m)), static_cast<int16_t>(High(m))};
            return OnMouse(m.Message, point, static_cast<UINT>(m.WParam));
        }
        return OnOtherMessage(m);
    }
}

int16_t YWindow::OnActivate(UINT, BOOL) {
    return 0;
}
// With 0, DefWindowProc destroys the window; an override returns 1 to keep it open.
int16_t YWindow::OnClose() {
    return 0;
}
int16_t YWindow::OnCommand(UINT, UINT) {
    return 0;
}
int16_t YWindow::OnSetFocus() {
    return 0;
}
int16_t YWindow::OnKey(YMessage&) {
    return 0;
}
int16_t YWindow::OnKillFocus() {
    return 0;
}
int16_t YWindow::OnInitMenu(YMenu) {
    return 0;
}
int16_t YWindow::OnInitMenuPopup(YMenu, UINT, BOOL) {
    return 0;
}
int16_t YWindow::OnMenuSelect(UINT, UINT) {
    return 0;
}
int16_t YWindow::OnOtherMessage(YMessage&) {
    return 0;
}
int16_t YWindow::OnMouse(UINT, POINT, UINT) {
    return 0;
}
// An override that returns nonzero must validate the window, as BeginPaint does, or WM_PAINT keeps
// coming.
int16_t YWindow::OnPaint() {
    return 0;
}
int16_t YWindow::OnMove(int, int) {
    return 0;
}
int16_t YWindow::OnSize(RECT&, UINT) {
    return 0;
}
int16_t YWindow::OnTimer(UINT) {
    return 0;
}
int16_t YWindow::OnVScroll(UINT, int) {
    return 0;
}
int16_t YWindow::OnHScroll(UINT, int) {
    return 0;
}
int16_t YWindow::OnVScrollCtl(HWND, UINT, int) {
    return 0;
}
int16_t YWindow::OnHScrollCtl(HWND, UINT, int) {
    return 0;
}
// Also the answer to WM_QUERYENDSESSION: 0 refuses the end of the Windows session.
int16_t YWindow::CanClose() {
    return 1;
}
// Returning 0 keeps a minimized window from being restored.
int16_t YWindow::CanOpen() {
    return 1;
}
