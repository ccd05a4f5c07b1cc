/*
 * Changes the window tree and the state that hangs on it: place, size, showing, z-order,
 * activation, focus and destruction. A change is written to the window first, then
 * WindowGeometry::TreeChanged makes the visible regions stale, then painting and the host window
 * follow, and the program is told by messages. A message handler may destroy, move or activate
 * windows, so a method keeps the HWND and looks the window up again after sending. Focus,
 * activation and capture live in UserState, and hiding or destroying a window moves or clears
 * them.
 */
#include "WindowTree.h"
#include "InputRouter.h"
#include "MenuTracker.h"
#include "PaintManager.h"
#include "ScrollTracker.h"
#include "UserState.h"
#include "WindowClass.h"
#include "WindowGeometry.h"
#include "backend/Backend.h"

#include <algorithm>
#include <utility>

namespace {
// The cast to WORD keeps the low 16 bits, so a negative coordinate survives as two's complement:
// -5 travels as 0xFFFB and reads back as -5 when taken as a signed short.
LPARAM PackPoint(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

WPARAM SizeType(const Window& w) {
    if (w.style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    if (w.style & WS_MAXIMIZE)
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

} // namespace

// Gives the live list, front entry topmost, so inserting or erasing through the reference changes
// the z-order itself. A child whose parent is not found falls back to the top-level list.
std::vector<HWND>& WindowTree::SiblingList(Window& w) {
    if (w.IsChild() && w.parent)
        if (Window* parent = User().WindowOf(w.parent))
            return parent->children;
    return User().topLevels_;
}

void WindowTree::AddTopLevel(HWND hwnd) {
    User().topLevels_.insert(User().topLevels_.begin(), hwnd);
}

HWND WindowTree::SetCapture(HWND hwnd) {
    return std::exchange(User().capture_, hwnd);
}

// Climbs from hwnd through its parents and stops at the first window that is not a child, so
// owning a window does not count as being its ancestor.
bool WindowTree::IsSelfOrAncestor(HWND ancestor, HWND hwnd) {
    Window* w = User().WindowOf(hwnd);
    while (w) {
        if (w->handle == ancestor)
            return true;
        if (!w->IsChild() || !w->parent)
            return false;
        w = User().WindowOf(w->parent);
    }
    return false;
}

void WindowTree::SendSizeAndMove(Window& w) {
    HWND h = w.handle;
    // Set before the message goes out, so that a SetRect made by the WM_SIZE handler reports its
    // own change.
    w.sizeSent = true;
    RECT client = WindowGeometry::ClientArea(w);
    SendMessage(h, WM_SIZE, SizeType(w),
                PackPoint(client.right - client.left, client.bottom - client.top));
    Window* again = User().WindowOf(h);
    if (!again)
        return;
    // WM_MOVE gives the client area's corner: in the parent's client coordinates for a child, in
    // screen coordinates for a top-level window.
    POINT origin = again->IsChild()
                       ? POINT{again->rect.left + client.left, again->rect.top + client.top}
                       : WindowGeometry::ClientOriginScreen(*again);
    SendMessage(h, WM_MOVE, 0, PackPoint(origin.x, origin.y));
}

void WindowTree::SetRect(Window& w, const RECT& rect, bool repaint) {
    RECT old = w.rect;
    bool moved = old.left != rect.left || old.top != rect.top;
    bool sized = (old.right - old.left) != (rect.right - rect.left) ||
                 (old.bottom - old.top) != (rect.bottom - rect.top);
    if (!moved && !sized)
        return;
    HWND h = w.handle;
    // What could be seen and the old client area must be taken before the rectangle changes; the
    // repainting below compares them with the new ones.
    Region oldVisible = WindowGeometry::VisibleWindowRegion(w);
    RECT oldClient = WindowGeometry::ClientArea(w);
    w.rect = rect;
    WindowGeometry::TreeChanged();
    if (!w.IsChild()) {
        PaintManager::EnsureSurface(w);
        if (w.hostWindow)
            CurrentBackend().MoveHostWindow(w.hostWindow, rect);
    }
    if (w.IsVisibleFlag() && repaint) {
        UINT classStyle = w.windowClass ? w.windowClass->info.style : 0;
        // A moved child lands on other pixels of the top-level window's image, so it paints whole.
        // A moved top-level window takes its image along and needs no such repaint.
        bool redrawAll =
            (moved && w.IsChild()) || (sized && (classStyle & (CS_HREDRAW | CS_VREDRAW)));
        if (redrawAll) {
            RedrawWindow(h, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        } else {
            // Only the strips the larger client area gained need painting; the frame moved.
            w.frameDirty = true;
            RECT client = WindowGeometry::ClientArea(w);
            // Both rectangles start at (0, 0) in client coordinates. Growing from 100 by 80 to 120
            // by 80 leaves the strip from x 100 to 120; shrinking leaves nothing.
            Region fresh(RECT{0, 0, client.right - client.left, client.bottom - client.top});
            fresh.Subtract(
                RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
            PaintManager::Invalidate(w, fresh, true, false);
        }
        // Pixels the window showed before and no longer covers go to whatever lies beneath it.
        Region uncovered = oldVisible;
        uncovered.Subtract(WindowGeometry::VisibleWindowRegion(w));
        PaintManager::ExposeUnder(w, uncovered);
    }
    if (!w.sizeSent)
        return; // the first show sends them
    // The window is looked up before each message, because the WM_SIZE handler may have destroyed
    // it before WM_MOVE is due.
    if (Window* again = User().WindowOf(h); again && sized) {
        RECT client = WindowGeometry::ClientArea(*again);
        SendMessage(h, WM_SIZE, SizeType(*again),
                    PackPoint(client.right - client.left, client.bottom - client.top));
    }
    if (Window* again = User().WindowOf(h); again && moved) {
        RECT client = WindowGeometry::ClientArea(*again);
        POINT origin = again->IsChild()
                           ? POINT{again->rect.left + client.left, again->rect.top + client.top}
                           : WindowGeometry::ClientOriginScreen(*again);
        SendMessage(h, WM_MOVE, 0, PackPoint(origin.x, origin.y));
    }
}

// The caller passes the client area as it was before the frame changed; the new one is worked out
// here and compared with it.
void WindowTree::FrameChanged(Window& w, const RECT& oldClient) {
    RECT client = WindowGeometry::ClientArea(w);
    w.frameDirty = true;
    bool originMoved = client.left != oldClient.left || client.top != oldClient.top;
    bool sized = client.right - client.left != oldClient.right - oldClient.left ||
                 client.bottom - client.top != oldClient.bottom - oldClient.top;
    if (!originMoved && !sized)
        return;
    // When the client's corner shifts, its old pixels are all in the wrong place. When only the
    // right or bottom edge moves, as with a scroll bar hidden, the gained strip is enough.
    if (originMoved) {
        RedrawWindow(w.handle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else {
        Region fresh(RECT{0, 0, client.right - client.left, client.bottom - client.top});
        fresh.Subtract(
            RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
        PaintManager::Invalidate(w, fresh, true, false);
        // What was client and is now frame keeps stale pixels until the frame paints over it.
    }
    if (sized && w.sizeSent)
        SendMessage(w.handle, WM_SIZE, SizeType(w),
                    PackPoint(client.right - client.left, client.bottom - client.top));
}

namespace {
Backend::HostState HostStateOf(const Window& w) {
    return (w.style & WS_MINIMIZE)   ? Backend::HostState::Minimized
           : (w.style & WS_MAXIMIZE) ? Backend::HostState::Maximized
                                     : Backend::HostState::Normal;
}
// A shown window's new state reaches the host before its new rectangle does: the host keeps the
// normal place and size for restoring (a maximised rectangle asked for first would become it),
// and places a maximised window itself.
void TellHostTheState(const Window& w) {
    // A hidden window is skipped here; Show passes its state on once the host window is shown.
    if (!w.IsChild() && w.hostWindow && w.IsVisibleFlag())
        CurrentBackend().SetHostWindowState(w.hostWindow, HostStateOf(w));
}
} // namespace

// Returns whether the window was visible before, as ShowWindow does. Placement comes first, then
// WM_SHOWWINDOW and the visible bit, then the size messages, and activation last, when the window
// is already in place.
BOOL WindowTree::Show(Window& w, int command) {
    if (command == SW_HIDE)
        return Hide(w);
    HWND h = w.handle;
    bool wasVisible = w.IsVisibleFlag();
    bool wasMinMax = (w.style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    bool wasMinimized = (w.style & WS_MINIMIZE) != 0;
    SIZE sizeBefore{w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    ApplyPlacement(w, command);
    // ApplyPlacement may send WM_SIZE and WM_MOVE through SetRect, so from here on the window is
    // reached by its handle and w is left alone.
    Window* again = User().WindowOf(h);
    if (!again)
        return wasVisible;
    if (!wasVisible) {
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        if (!(again = User().WindowOf(h)))
            return FALSE;
        again->style |= WS_VISIBLE;
        // The visible bit counts in the regions of the window, its children and its siblings, so
        // the records must go stale before the redraw reads them.
        WindowGeometry::TreeChanged();
        if (!again->IsChild() && again->hostWindow) {
            CurrentBackend().ShowHostWindow(again->hostWindow, true);
            CurrentBackend().SetHostWindowState(again->hostWindow, HostStateOf(*again));
        }
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    // The first show sends size and move whatever the command was. Later shows send a size here
    // only on entering the minimised state from normal, or on leaving it.
    if (!again->sizeSent)
        SendSizeAndMove(*again);
    else if (!wasMinMax && (again->style & WS_MINIMIZE))
        SendMessage(h, WM_SIZE, SIZE_MINIMIZED, 0);
    else if (wasMinimized && !(again->style & WS_MINIMIZE))
        SizeBackFromMinimized(*again, sizeBefore);
    // These commands show or minimise a window without making it the active one; SW_SHOWMINIMIZED
    // is not among them and does activate.
    bool activates = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
                     command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    again = User().WindowOf(h);
    if (again && activates && !again->IsChild()) {
        // A window activated while hidden (a dialog setting its focus as it is made) gets the
        // host's keyboard now that its host window is there.
        if (User().Active() == h && !wasVisible && again->hostWindow)
            CurrentBackend().FocusHostWindow(again->hostWindow);
        Activate(h);
    }
    return wasVisible;
}

// A minimised window heard a size of nothing. Back at another size, the new rectangle told it
// so; back at the size it had, it hears that size again, and paints whole.
void WindowTree::SizeBackFromMinimized(Window& w, SIZE sizeBefore) {
    // Minimising leaves the rectangle as it was, so a restore to the same place makes SetRect
    // return early without a message, and this method sends it. At a different size SetRect has
    // already sent WM_SIZE.
    if (w.rect.right - w.rect.left != sizeBefore.cx || w.rect.bottom - w.rect.top != sizeBefore.cy)
        return;
    HWND h = w.handle;
    RECT client = WindowGeometry::ClientArea(w);
    SendMessage(h, WM_SIZE, SizeType(w),
                PackPoint(client.right - client.left, client.bottom - client.top));
    if (IsWindow(h))
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Returns whether the window was visible, so TRUE also when its WM_SHOWWINDOW handler destroyed
// it.
BOOL WindowTree::Hide(Window& w) {
    HWND h = w.handle;
    if (!w.IsVisibleFlag())
        return FALSE;
    SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
    Window* again = User().WindowOf(h);
    if (!again)
        return TRUE;
    // Taken while the window still has WS_VISIBLE; once the bit is gone the region comes out empty
    // and nothing beneath would be repainted.
    Region was = WindowGeometry::VisibleWindowRegion(*again);
    again->style &= ~WS_VISIBLE;
    WindowGeometry::TreeChanged();
    PaintManager::ExposeUnder(*again, was);
    if (!again->IsChild() && again->hostWindow)
        CurrentBackend().ShowHostWindow(again->hostWindow, false);
    UserState& user = User();
    // Focus inside a hidden child passes to its parent. For a top-level window the activation
    // change below takes the focus away instead.
    if (user.Focus() && IsSelfOrAncestor(h, user.Focus()) && again->IsChild())
        Focus(again->parent);
    if (user.Active() == h)
        ActivateNextTopLevel(h);
    return TRUE;
}

// Commands not listed, such as SW_SHOW, leave place and state alone. The style bits are set before
// SetRect, because the WM_SIZE it sends takes its type from them.
void WindowTree::ApplyPlacement(Window& w, int command) {
    bool wasMinMax = (w.style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // Only a normal rectangle is saved. A 300 by 200 window that is maximised and then
        // minimised keeps 300 by 200 in normalRect, not the maximised size.
        if (!wasMinMax)
            w.normalRect = w.rect;
        w.style = (w.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
        TellHostTheState(w);
        break;
    case SW_SHOWMAXIMIZED:
        if (!wasMinMax)
            w.normalRect = w.rect;
        w.style = (w.style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        TellHostTheState(w);
        SetRect(w, MaximizedRect(w), true);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (wasMinMax) {
            w.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            TellHostTheState(w);
            SetRect(w, w.normalRect, true);
        }
        break;
    default:
        break;
    }
}

RECT WindowTree::MaximizedRect(const Window& w) {
    if (w.IsChild()) {
        if (Window* parent = User().WindowOf(w.parent)) {
            RECT pc = WindowGeometry::ClientArea(*parent);
            // Starts at (0, 0) because a child's rectangle is measured from its parent's client
            // area.
            return RECT{0, 0, pc.right - pc.left, pc.bottom - pc.top};
        }
        return w.rect;
    }
    SIZE screen = CurrentBackend().ScreenSize();
    return RECT{0, 0, screen.cx, screen.cy};
}

// Returns the window that was active before. The old window hears of the change first and loses
// the focus if it or a child held it; then the new one is told.
HWND WindowTree::Activate(HWND hwnd) {
    UserState& user = User();
    HWND old = user.Active();
    if (old == hwnd)
        return old;
    // Stored before any message, so handlers that ask see the new window, and a nested call for
    // the same window returns at once.
    user.active_ = hwnd;
    // An Alt pressed before the activation changed (the window manager's Alt+F4, say) opens no
    // menu in the window activated since.
    InputRouter::ForgetAltAlone();
    if (Window* o = user.WindowOf(old)) {
        o->frameDirty = true;
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
        if (user.Focus() && IsSelfOrAncestor(old, user.Focus()))
            Focus(nullptr);
    }
    if (Window* n = user.WindowOf(hwnd)) {
        n->frameDirty = true;
        // The other window's handle does not fit the 16-bit half Windows used; only the
        // minimized flag travels, in the high word.
        LPARAM minimized = (n->style & WS_MINIMIZE) ? MAKELPARAM(0, 1) : 0;
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, minimized);
        // The handlers may have destroyed or hidden this window or activated another, so the
        // host's keyboard goes to it only if it is still the active one.
        if ((n = user.WindowOf(hwnd)) && n->hostWindow && n->IsVisibleFlag() &&
            user.Active() == hwnd)
            CurrentBackend().FocusHostWindow(n->hostWindow);
    }
    return old;
}

// The window a dialog or message box belongs to comes back first; failing that, the topmost.
void WindowTree::ActivateNextTopLevel(HWND leaving) {
    // A window can take over only if it exists, is not the one leaving, is visible and is not
    // disabled.
    auto takes = [leaving](const Window* w) {
        return w && w->handle != leaving && w->IsVisibleFlag() && !(w->style & WS_DISABLED);
    };
    Window* gone = User().WindowOf(leaving);
    if (Window* owner = gone ? User().WindowOf(gone->owner) : nullptr; takes(owner)) {
        Activate(owner->handle);
        return;
    }
    // The list is ordered from the top down, so the first match is the topmost. The loop ends
    // right after Activate, whose handlers may change the list.
    for (HWND h : User().TopLevels()) {
        if (takes(User().WindowOf(h))) {
            Activate(h);
            return;
        }
    }
    if (User().Focus())
        Focus(nullptr);
    Activate(nullptr);
}

// Returns the focus as it was before any activation. Moving from an edit in window A to one in
// window B, Activate first clears A's focus, so WM_SETFOCUS may carry null while the return value
// is still A's edit.
HWND WindowTree::Focus(HWND hwnd) {
    UserState& user = User();
    HWND old = user.Focus();
    if (hwnd) {
        Window* w = user.WindowOf(hwnd);
        if (!w)
            return nullptr;
        Window* top = WindowGeometry::TopLevelOf(w);
        if (top && top->handle != user.Active())
            Activate(top->handle);
        // Activation sends messages, so the window may be gone by now and the focus may have
        // moved; both are read again.
        if (!user.WindowOf(hwnd))
            return nullptr;
    }
    HWND previous = user.Focus();
    if (previous == hwnd)
        return old;
    user.focus_ = hwnd;
    if (user.WindowOf(previous))
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have set the focus elsewhere or destroyed the window; then
    // WM_SETFOCUS is not sent.
    if (hwnd && user.Focus() == hwnd && user.WindowOf(hwnd))
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return old;
}

void WindowTree::SetZOrder(Window& w, HWND insertAfter) {
    std::vector<HWND>& list = SiblingList(w);
    auto it = std::find(list.begin(), list.end(), w.handle);
    if (it == list.end())
        return;
    // Taken out first, so the place is looked up among the others. In A, B, C, moving A after C
    // gives B, C, then B, C, A.
    list.erase(it);
    if (insertAfter == HWND_BOTTOM) {
        list.push_back(w.handle);
    } else {
        auto after = std::find(list.begin(), list.end(), insertAfter);
        // HWND_TOP, or a handle that is not a sibling, is not found and puts the window in front.
        list.insert(after == list.end() ? list.begin() : after + 1, w.handle);
    }
    WindowGeometry::TreeChanged();
    PaintManager::InvalidateAll(w, true);
}

// Returns FALSE for an unknown handle or a window already being destroyed, which stops a
// WM_DESTROY handler from starting the work over.
BOOL WindowTree::Destroy(HWND hwnd) {
    UserState& user = User();
    Window* w = user.WindowOf(hwnd);
    if (!w || w->destroying)
        return FALSE;
    // Windows it owns (its dialogs, say) go first.
    std::vector<HWND> owned;
    // The handles are collected before any window is destroyed, because FreeWindow erases from the
    // list being walked.
    for (HWND top : user.TopLevels())
        if (Window* t = user.WindowOf(top); t && t->owner == hwnd)
            owned.push_back(top);
    for (HWND top : owned)
        Destroy(top);
    if (!(w = user.WindowOf(hwnd)) || w->destroying)
        return FALSE;
    // Hide first, so what lay beneath repaints and focus and activation move on.
    if (w->IsVisibleFlag()) {
        Region was = WindowGeometry::VisibleWindowRegion(*w);
        w->style &= ~WS_VISIBLE;
        WindowGeometry::TreeChanged();
        PaintManager::ExposeUnder(*w, was);
        if (!w->IsChild() && w->hostWindow)
            CurrentBackend().ShowHostWindow(w->hostWindow, false);
    }
    if (user.Focus() && IsSelfOrAncestor(hwnd, user.Focus())) {
        // The dying window gets WM_KILLFOCUS while it is still whole; nothing else is given the
        // focus behind the program's back.
        Focus(nullptr);
    }
    if (user.Active() == hwnd)
        ActivateNextTopLevel(hwnd);
    // Messages go out while the window can still be found by its handle; only then is its record
    // removed.
    SendDestroyMessages(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

// For a parent P with children A and B the order is WM_DESTROY to P, then WM_DESTROY and
// WM_NCDESTROY to A, the same to B, and WM_NCDESTROY to P last. Each child is freed before the
// next one is told.
void WindowTree::SendDestroyMessages(HWND hwnd) {
    UserState& user = User();
    Window* w = user.WindowOf(hwnd);
    if (!w)
        return;
    w->destroying = true;
    ForgetStateOf(hwnd);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Children learn of it after their parent, in z-order.
    std::vector<HWND> children;
    // A copy, since FreeWindow erases each child from the parent's own list.
    if (Window* again = user.WindowOf(hwnd))
        children = again->children;
    for (HWND child : children) {
        if (Window* c = user.WindowOf(child); c && !c->destroying) {
            SendDestroyMessages(child);
            FreeWindow(child);
        }
    }
    if (user.WindowOf(hwnd))
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
}

// Clears the fields directly and sends no focus or activation messages, unlike Focus and Activate.
// It runs before WM_DESTROY, so the handler finds none of this state still naming its window.
void WindowTree::ForgetStateOf(HWND hwnd) {
    UserState& user = User();
    if (user.Focus() == hwnd)
        user.focus_ = nullptr;
    if (user.Active() == hwnd)
        user.active_ = nullptr;
    if (user.Capture() == hwnd)
        user.capture_ = nullptr;
    if (user.caret.Owner() == hwnd)
        user.caret.Forget();
    user.menuTracker->WindowGone(hwnd);
    user.scrollTracker->WindowGone(hwnd);
    user.timers.KillAllFor(hwnd);
    user.clipboard.ForgetWindow(hwnd);
}

void WindowTree::FreeWindow(HWND hwnd) {
    UserState& user = User();
    Window* w = user.WindowOf(hwnd);
    if (!w)
        return;
    // The list is found through the parent, which still exists, as children are freed before it.
    std::vector<HWND>& list = SiblingList(*w);
    std::erase(list, hwnd);
    WindowGeometry::TreeChanged();
    // In Win32 a child's menu handle carries its control id, so only the menu of a window that is
    // not a child is destroyed.
    if (w->menu && !w->IsChild())
        DestroyMenu(w->menu);
    if (w->systemMenu)
        DestroyMenu(w->systemMenu);
    if (!w->IsChild()) {
        if (w->hostWindow)
            CurrentBackend().DestroyHostWindow(w->hostWindow);
        PaintManager::ReleaseSurface(*w);
    }
    // Queued messages go before the record does, so none is left for a handle that finds no
    // window. Removing the record comes last, since the steps above still read it.
    user.queue.DropMessagesFor(hwnd);
    user.windows.Remove(reinterpret_cast<uintptr_t>(hwnd));
}
