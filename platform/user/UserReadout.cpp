/*
 * Gives outside callers a view of the USER state: windows, their images, menus, the caret and
 * recorded beeps. Each call reads the live state through User() and keeps nothing itself. Lookups
 * by handle report an unknown window with false or 0, and Reset is the one call here that is there
 * to change the state.
 */
#include "user/UserReadout.h"

#include "MenuTracker.h"
#include "NonClientPainter.h"
#include "UserState.h"
#include "WindowGeometry.h"
#include "gdi/Region.h"

std::vector<HWND> UserReadout::TopLevels() {
    return User().TopLevels();
}

int UserReadout::HostWindowOf(HWND topLevel) {
    Window* w = User().WindowOf(topLevel);
    return w ? w->hostWindow : 0;
}

bool UserReadout::ScreenRect(HWND hwnd, RECT& screen, bool& visible) {
    Window* w = User().WindowOf(hwnd);
    if (!w)
        return false;
    screen = w->rect;
    visible = w->IsVisibleFlag();
    return true;
}

// A child has no image of its own: it shares its top-level window's surface, and the two origins
// tell where in it the child lies.
bool UserReadout::ImageOf(HWND hwnd, Image& image) {
    Window* w = User().WindowOf(hwnd);
    Window* top = w ? WindowGeometry::TopLevelOf(w) : nullptr;
    if (!top || !top->surface)
        return false;
    image.surface = top->surface;
    image.windowOrigin = WindowGeometry::WindowOriginInSurface(*w);
    image.clientOrigin = WindowGeometry::ClientOriginInSurface(*w);
    image.windowSize = SIZE{w->Width(), w->Height()};
    return true;
}

bool UserReadout::MenuBarItemRect(HWND topLevel, int barIndex, RECT& screen) {
    Window* w = User().WindowOf(topLevel);
    if (!w)
        return false;
    // These rectangles count from the window's corner, so the window's screen origin is added
    // below.
    std::vector<RECT> rects = NonClientPainter::MenuBarItemRects(*w);
    if (barIndex < 0 || barIndex >= static_cast<int>(rects.size()) ||
        Region::IsEmptyRect(rects[barIndex]))
        return false;
    POINT origin = WindowGeometry::WindowOriginScreen(*w);
    screen = WindowGeometry::Offset(rects[barIndex], origin.x, origin.y);
    return true;
}

bool UserReadout::OpenPopupItemRect(int level, int itemIndex, RECT& screen) {
    return User().menuTracker->PopupItemRect(level, itemIndex, screen);
}

bool UserReadout::IsMenuOpen() {
    return User().menuTracker->IsActive();
}

HWND UserReadout::CaretOwner() {
    return User().caret.Owner();
}

SIZE UserReadout::CaretSize() {
    return User().caret.Owner() ? User().caret.Size() : SIZE{0, 0};
}

bool UserReadout::CaretShown() {
    return User().caret.IsShown();
}

bool UserReadout::CaretDrawn() {
    return User().caret.IsDrawn();
}

// This is the live list, not a copy: MessageBeep appends to it and Reset empties it.
const std::vector<UINT>& UserReadout::Beeps() {
    return User().beeps;
}

size_t UserReadout::LiveWindows() {
    return User().windows.Count();
}

size_t UserReadout::LiveMenus() {
    return User().menus.Count();
}

void UserReadout::Reset() {
    ResetUserState();
}
