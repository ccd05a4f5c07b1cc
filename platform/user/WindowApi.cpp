// The USER functions of classes, windows, their places, properties and texts.
#include "MenuTracker.h"
#include "PaintManager.h"
#include "UserState.h"
#include "WindowClass.h"
#include "WindowGeometry.h"
#include "WindowTree.h"
#include "backend/Backend.h"
#include "user/IconPainter.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {
constexpr int DefaultPlacementStep = 24;
// Counts top-level windows created so far and is not lowered when one is destroyed; only its
// remainder by 8 matters.
int createdTopLevels = 0;

// The table owns the window, so the pointer is good only while the window lives. Sending a message
// can run program code that destroys it; look the handle up again after such a call before
// touching the window.
Window* Find(HWND hwnd) {
    return User().WindowOf(hwnd);
}

// CW_USEDEFAULT is looked for only in x and in width; y and height are then replaced along with
// them, whatever they held.
void PlaceByDefault(int& x, int& y, int& width, int& height, bool child) {
    if (child) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        return;
    }
    SIZE screen = CurrentBackend().ScreenSize();
    if (x == CW_USEDEFAULT) {
        // Default places step down and right and start over after eight windows: with 10 created
        // before, 10 % 8 = 2 puts the next one at 48,48.
        int step = DefaultPlacementStep * (createdTopLevels % 8);
        x = step;
        y = step;
    }
    if (width == CW_USEDEFAULT) {
        // Three quarters of the screen: 1920 by 1080 gives 1440 by 810.
        width = screen.cx * 3 / 4;
        height = screen.cy * 3 / 4;
    }
}

HMENU ClassMenu(const WindowClass& cls) {
    if (!cls.info.lpszMenuName)
        return nullptr;
    return LoadMenu(cls.info.hInstance, cls.info.lpszMenuName);
}
} // namespace

// A class is registered as global only when it has CS_GLOBALCLASS and also names no instance.
BOOL RegisterClass(const WNDCLASS* windowClass) {
    if (!windowClass)
        return FALSE;
    return User().classes.Register(*windowClass, (windowClass->style & CS_GLOBALCLASS) != 0 &&
                                                     windowClass->hInstance == nullptr);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    if (!className)
        return FALSE;
    UserState& user = User();
    const WindowClass* cls = user.classes.FindExact(className, instance);
    if (!cls)
        return FALSE;
    // Windows keep a bare pointer to their class, so a class must outlive every window made from
    // it.
    bool inUse = false;
    user.windows.ForEach([&](uintptr_t, auto& w) { inUse = inUse || w->windowClass == cls; });
    return inUse ? FALSE : user.classes.Unregister(className, instance);
}

// With a null `windowClass` this only tells whether the class exists.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass) {
    const WindowClass* cls = User().classes.FindExact(className, instance);
    if (!cls)
        return FALSE;
    if (windowClass)
        *windowClass = cls->info;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = Find(hwnd);
    if (!w || !buffer || maxCount <= 0 || !w->windowClass)
        return 0;
    // One byte is kept for the terminator: "Button" with maxCount 4 gives "But" and returns 3.
    int n = std::min<int>(static_cast<int>(w->windowClass->name.size()), maxCount - 1);
    std::memcpy(buffer, w->windowClass->name.data(), n);
    buffer[n] = 0;
    return n;
}

// Works in two stages: first the window is entered in the table and the tree, and a top-level one
// gets its surface and host window; then the program hears of it through WM_NCCREATE, WM_CREATE
// and the rest. Any of those messages may destroy the window, so from there on it is looked up
// afresh, and null is returned if it did not survive.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param) {
    UserState& user = User();
    const WindowClass* cls = user.classes.Find(className, instance);
    if (!cls)
        return nullptr;
    Window* parentWindow = parent ? Find(parent) : nullptr;
    // A parent handle must be live even for a top-level window, which takes it as its owner. A
    // child cannot do without one.
    if (parent && !parentWindow)
        return nullptr;
    bool child = (style & WS_CHILD) != 0;
    if (child && !parentWindow)
        return nullptr;
    PlaceByDefault(x, y, width, height, child);

    // Declared outside the try so that the handler can tell whether the table already holds the
    // window.
    HWND hwnd = nullptr;
    try {
        auto fresh = std::make_unique<Window>();
        fresh->windowClass = cls;
        fresh->style = style & ~WS_VISIBLE; // shown below, after WM_CREATE, as Windows does
        fresh->exStyle = exStyle;
        fresh->instance = instance;
        fresh->proc = cls->info.lpfnWndProc;
        // Negative sizes become zero, so the rectangle is never inverted.
        fresh->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        fresh->normalRect = fresh->rect;
        if (child) {
            fresh->parent = parent;
            // For a child the menu parameter carries its id, not a menu handle.
            fresh->id = static_cast<UINT>(reinterpret_cast<uintptr_t>(menuOrId));
        } else {
            fresh->owner = parent;
        }
        hwnd = reinterpret_cast<HWND>(user.windows.Add(std::move(fresh)));
        if (!hwnd)
            return nullptr;
        Window* w = Find(hwnd);
        w->handle = hwnd;
        // A new child goes to the bottom of its siblings, so creation order is z-order and tab
        // order, as dialogs expect; a new top-level window comes to the top.
        if (child)
            parentWindow->children.push_back(hwnd);
        else
            WindowTree::AddTopLevel(hwnd);
        // Windows cache their place on the image per tree generation, so a change to the tree has
        // to be announced.
        WindowGeometry::TreeChanged();
    } catch (...) {
        // Linking the window into its list can run out of memory after the table took it; without
        // this the table would keep a window that never came to be.
        if (hwnd)
            user.windows.Remove(reinterpret_cast<uintptr_t>(hwnd));
        return nullptr;
    }

    Window* w = Find(hwnd);
    if (!child) {
        ++createdTopLevels;
        // A menu handle that is null or not live falls back to the menu of the class.
        w->menu = (menuOrId && user.FindMenu(menuOrId)) ? menuOrId : ClassMenu(*cls);
        WindowGeometry::TreeChanged();
        // A top-level window cannot do without the surface its whole tree draws into, so creation
        // fails here. A missing host window, by contrast, only skips the traits and the icon.
        if (!PaintManager::EnsureSurface(*w)) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        w->hostWindow = CurrentBackend().CreateHostWindow(w->rect, windowName);
        if (w->hostWindow) {
            HostWindowTraits traits;
            traits.sizable = (style & WS_THICKFRAME) != 0;
            // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a
            // window with a mere border has no caption.
            traits.captioned = (style & WS_CAPTION) == WS_CAPTION;
            if (traits.sizable)
                traits.sizingBorder = WindowGeometry::FrameWidth(*w);
            RECT caption = WindowGeometry::CaptionRect(*w);
            RECT closeBox = WindowGeometry::CloseBoxRect(*w);
            if (traits.captioned) {
                traits.captionTop = caption.top;
                traits.captionBottom = caption.bottom;
                // The host's caption strip starts right of the close box. captionRight is a
                // distance from the window's right edge: width 300 with the caption ending at 296
                // gives 4.
                traits.captionLeft = std::max(caption.left, closeBox.right);
                traits.captionRight = w->Width() - caption.right;
            }
            if (Window* owner = parent ? Find(parent) : nullptr)
                traits.ownerHostWindow = owner->hostWindow;
            CurrentBackend().SetHostWindowTraits(w->hostWindow, traits);
            if (cairo_surface_t* icon = IconPainter::HostImage(cls->info.hIcon)) {
                CurrentBackend().SetHostWindowIcon(w->hostWindow, icon);
                // The reference got from HostImage is ours to release once the icon has been
                // passed on.
                cairo_surface_destroy(icon);
            }
        }
    }

    // The structure puts height before width and y before x. Place and size are those left by
    // PlaceByDefault, and the style still holds WS_VISIBLE although the window is not shown yet.
    CREATESTRUCT cs{
        param,      instance,  menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // A zero answer to WM_NCCREATE refuses the window, while WM_CREATE refuses with -1.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The window may already have been destroyed while it handled WM_NCCREATE.
    if (!Find(hwnd) || SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    w = Find(hwnd);
    if (!w)
        return nullptr;
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, reinterpret_cast<LPARAM>(hwnd));
    // Size and move go out before the window shows. A child is shown without being activated, and
    // WS_MAXIMIZE counts only for a top-level window.
    if ((w = Find(hwnd)) && (style & WS_VISIBLE)) {
        WindowTree::SendSizeAndMove(*w);
        if ((w = Find(hwnd)))
            WindowTree::Show(*w, child                   ? SW_SHOWNA
                                 : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                         : SW_SHOW);
    }
    return Find(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                          instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
    return WindowTree::Destroy(hwnd);
}

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

// A window is not its own child, though the tree's test would accept it.
BOOL IsChild(HWND parent, HWND hwnd) {
    return parent != hwnd && Find(parent) && WindowTree::IsSelfOrAncestor(parent, hwnd);
}

// For a top-level window this is the owner, which may be null.
HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    return w->IsChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    // The desktop is no window of ours: its children are the top-level windows, topmost first.
    if (!hwnd && relation == GW_CHILD)
        return User().TopLevels().empty() ? nullptr : User().TopLevels().front();
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->IsChild() ? nullptr : w->owner;
    // Siblings are the parent's children for a child window and the top-level list otherwise, both
    // with the topmost first. Next therefore means further down and previous further up.
    const std::vector<HWND>* list = &User().TopLevels();
    if (w->IsChild())
        if (Window* parent = Find(w->parent))
            list = &parent->children;
    auto it = std::find(list->begin(), list->end(), hwnd);
    // Past this check the list holds at least this window, so front and back are valid.
    if (it == list->end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST:
        return list->front();
    case GW_HWNDLAST:
        return list->back();
    case GW_HWNDNEXT:
        return it + 1 == list->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == list->begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

// Null stands for the desktop, and GetWindow answers GW_CHILD on null with the topmost top-level
// window.
HWND GetDesktopWindow() {
    return nullptr;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    return w ? WindowTree::Show(*w, command) : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && WindowGeometry::IsShowing(*w);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing changes if the window is already in the wanted state, and no WM_ENABLE is sent: an
    // enabled window asked to enable compares true with true.
    if (!wasDisabled == !!enable)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // The bit is set before focus and capture are taken away, so code run by those changes
        // already sees the window disabled. Focus is dropped for a descendant too, capture only
        // for the window itself.
        w->style |= WS_DISABLED;
        if (User().Focus() && WindowTree::IsSelfOrAncestor(hwnd, User().Focus()))
            WindowTree::Focus(nullptr);
        if (User().Capture() == hwnd)
            WindowTree::SetCapture(nullptr);
        // A window that cannot take input keeps no menu open: a modal box shown while a popup
        // opens gets the keys, and the menu is gone when it closes.
        if (User().menuTracker->IsActive() && User().menuTracker->Owner() == hwnd)
            User().menuTracker->Cancel();
    }
    // Sent last, when the style, focus, capture and menu are settled.
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// Coordinates are those of the window's rect: the parent's client area for a child, the screen for
// a top-level window.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    WindowTree::SetRect(*w, RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)}, repaint);
    return TRUE;
}

// The target rectangle is worked out first, then order, place, frame and visibility are applied in
// turn. Each step may run program code, so the window is looked up again before the next; the
// result tells whether it is still there at the end.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        // The far edges move first, while left and top still hold the old place: left 10 and right
        // 110 moved to x 30 give right 130, then left 30.
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(width, 0);
        r.bottom = r.top + std::max(height, 0);
    }
    if (!(flags & SWP_NOZORDER))
        WindowTree::SetZOrder(*w, insertAfter);
    if ((w = Find(hwnd)))
        WindowTree::SetRect(*w, r, !(flags & SWP_NOREDRAW));
    if ((w = Find(hwnd)) && (flags & SWP_FRAMECHANGED))
        WindowTree::FrameChanged(*w, WindowGeometry::ClientArea(*w));
    if ((w = Find(hwnd)) && (flags & SWP_SHOWWINDOW))
        WindowTree::Show(*w, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if ((w = Find(hwnd)) && (flags & SWP_HIDEWINDOW))
        WindowTree::Show(*w, SW_HIDE);
    return Find(hwnd) != nullptr;
}

// The count only reserves room; a batch may take more moves than announced.
HDWP BeginDeferWindowPos(int count) {
    if (count < 0)
        return nullptr;
    try {
        std::vector<DeferredMove> moves;
        moves.reserve(static_cast<size_t>(count));
        return reinterpret_cast<HDWP>(User().deferred.Add(std::move(moves)));
    } catch (...) {
        return nullptr;
    }
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int width, int height,
                    UINT flags) {
    auto* moves = User().deferred.Find(reinterpret_cast<uintptr_t>(batch));
    if (!moves)
        return nullptr;
    if (!Find(hwnd)) {
        // Windows gives up the whole batch when one window is bad.
        User().deferred.Remove(reinterpret_cast<uintptr_t>(batch));
        return nullptr;
    }
    try {
        for (DeferredMove& m : *moves) {
            if (m.hwnd == hwnd) {
                // A later move for the same window replaces the earlier one whole, flags included,
                // but keeps its place in the order.
                m = DeferredMove{hwnd, insertAfter, x, y, width, height, flags};
                return batch;
            }
        }
        moves->push_back(DeferredMove{hwnd, insertAfter, x, y, width, height, flags});
        return batch;
    } catch (...) {
        // Running out of memory gives up the batch as well, so after a null result its handle must
        // not be used again.
        User().deferred.Remove(reinterpret_cast<uintptr_t>(batch));
        return nullptr;
    }
}

BOOL EndDeferWindowPos(HDWP batch) {
    auto* found = User().deferred.Find(reinterpret_cast<uintptr_t>(batch));
    if (!found)
        return FALSE;
    // The moves are taken out and the batch is removed before any is applied, because SetWindowPos
    // can run program code that uses the batch table itself.
    std::vector<DeferredMove> moves = std::move(*found);
    User().deferred.Remove(reinterpret_cast<uintptr_t>(batch));
    // A window destroyed since it was added is skipped by SetWindowPos, and the others still move.
    for (const DeferredMove& m : moves)
        SetWindowPos(m.hwnd, m.insertAfter, m.x, m.y, m.width, m.height, m.flags);
    return TRUE;
}

// The client rectangle starts at 0,0; where it lies inside the window is not told.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    RECT client = WindowGeometry::ClientArea(*w);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    POINT origin = WindowGeometry::WindowOriginScreen(*w);
    *rect = RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = WindowGeometry::ClientOriginScreen(*w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = WindowGeometry::ClientOriginScreen(*w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// Takes the first visible top-level window under the point and goes down from there as long as an
// enabled child is hit.
HWND WindowFromPoint(POINT screenPoint) {
    UserState& user = User();
    for (HWND h : user.TopLevels()) {
        Window* w = Find(h);
        if (!w || !w->IsVisibleFlag() || !WindowGeometry::Contains(w->rect, screenPoint))
            continue;
        // Walk down through the children under the point, the top of the z-order first.
        for (;;) {
            POINT co = WindowGeometry::ClientOriginScreen(*w);
            RECT client = WindowGeometry::ClientArea(*w);
            POINT local{screenPoint.x - co.x, screenPoint.y - co.y};
            // A point on the frame, caption or menu bar is outside the client area and belongs to
            // the window itself.
            if (!WindowGeometry::Contains(
                    RECT{0, 0, client.right - client.left, client.bottom - client.top}, local))
                return w->handle;
            Window* hit = nullptr;
            for (HWND child : w->children) {
                Window* c = Find(child);
                if (!c || !c->IsVisibleFlag() || !WindowGeometry::Contains(c->rect, local))
                    continue;
                // A window that calls itself transparent (a group box) lets the point through
                // to the windows beneath it.
                if (SendMessage(child, WM_NCHITTEST, 0,
                                MAKELPARAM(static_cast<WORD>(screenPoint.x),
                                           static_cast<WORD>(screenPoint.y))) == HTTRANSPARENT)
                    continue;
                // The hit test ran the child's procedure, which may have destroyed it; then the
                // search goes on with the next sibling.
                if ((c = Find(child))) {
                    hit = c;
                    break;
                }
            }
            // A disabled child gives the point to its parent, and siblings beneath it are not
            // tried.
            if (!hit || (hit->style & WS_DISABLED))
                return w->handle;
            w = hit;
        }
    }
    return nullptr;
}

// Zero stands for a dead handle or an unsupported index, but can also be a real value, such as the
// id of a child made with 0.
LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWL_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    default:
        return 0;
    }
}

// Returns the value held before the change. GWL_HWNDPARENT can be read above but is not settable
// here and gives 0.
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is refused so that messages still have one to go to.
        if (!value)
            return 0;
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_ID:
        w->id = static_cast<UINT>(value);
        break;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        WindowGeometry::TreeChanged();
        break;
    case GWL_STYLE: {
        // Taken before the style changes, since FrameChanged is given the client area as it was.
        RECT oldClient = WindowGeometry::ClientArea(*w);
        // Visibility changes only through ShowWindow, so the tree stays consistent.
        DWORD keep = w->style & WS_VISIBLE;
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | keep;
        WindowGeometry::TreeChanged();
        WindowTree::FrameChanged(*w, oldClient);
        break;
    }
    default:
        return 0;
    }
    return old;
}

// Property names match without regard to case, and setting a known name overwrites its value.
// Values are only stored here, not freed.
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value) {
    Window* w = Find(hwnd);
    if (!w || !name)
        return FALSE;
    for (auto& prop : w->props) {
        if (strcasecmp(prop.first.c_str(), name) == 0) {
            prop.second = value;
            return TRUE;
        }
    }
    try {
        w->props.emplace_back(name, value);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name)
        return nullptr;
    for (auto& prop : w->props)
        if (strcasecmp(prop.first.c_str(), name) == 0)
            return prop.second;
    return nullptr;
}

// The value goes back to the caller, who has to release whatever it stands for.
HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name)
        return nullptr;
    for (auto it = w->props.begin(); it != w->props.end(); ++it) {
        if (strcasecmp(it->first.c_str(), name) == 0) {
            HANDLE value = it->second;
            w->props.erase(it);
            return value;
        }
    }
    return nullptr;
}

// Calls the given procedure directly instead of the window's own, so a replacement procedure can
// pass messages on to the one it replaced.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc || !Find(hwnd))
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd))
        return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                        : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!Find(hwnd) || !buffer || maxCount <= 0)
        return 0;
    // Leaves a valid empty text if the window's procedure does not fill the buffer.
    buffer[0] = 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!Find(hwnd))
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Searches direct children only, topmost first, so with duplicate ids the one highest in the
// z-order is found.
HWND GetDlgItem(HWND parent, int id) {
    Window* w = Find(parent);
    if (!w)
        return nullptr;
    for (HWND child : w->children) {
        Window* c = Find(child);
        if (c && c->id == static_cast<UINT>(id))
            return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}

// Null takes the focus away from every window, while a dead handle leaves it where it is.
HWND SetFocus(HWND hwnd) {
    if (hwnd && !Find(hwnd))
        return nullptr;
    return WindowTree::Focus(hwnd);
}

HWND GetFocus() {
    return User().Focus();
}

HWND SetActiveWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->IsChild())
        return nullptr;
    return WindowTree::Activate(hwnd);
}

HWND GetActiveWindow() {
    return User().Active();
}

// A null or dead handle changes nothing and returns the current holder; giving the capture up goes
// through ReleaseCapture.
HWND SetCapture(HWND hwnd) {
    if (!Find(hwnd))
        return User().Capture();
    return WindowTree::SetCapture(hwnd);
}

BOOL ReleaseCapture() {
    WindowTree::SetCapture(nullptr);
    return TRUE;
}

HWND GetCapture() {
    return User().Capture();
}
