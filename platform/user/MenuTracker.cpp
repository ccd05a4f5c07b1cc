/*
 * Runs the menu bar, its popups and the system menu as a state machine fed with single key and
 * mouse events, without a message loop of its own. Begin takes an owner window, popups_ then holds
 * the open popups from outermost to innermost, and End or WindowGone lets the owner go. Popups are
 * not windows: they are drawn on the owner's surface, with rectangles in its window coordinates.
 * Messages to the owner can change menus or end the tracking, so state has to be looked up again
 * after each one.
 */
#include "MenuTracker.h"
#include "Menu.h"
#include "NonClientPainter.h"
#include "UiPaint.h"
#include "UserState.h"
#include "WindowGeometry.h"
#include "gdi/SurfaceDC.h"

#include <algorithm>
#include <cctype>

namespace {
// A tab splits an item's text: "&Close\tAlt+F4" has the label "&Close" and the shortcut "Alt+F4".
// Without a tab, all of it is the label.
std::string LabelOf(const std::string& text) {
    return text.substr(0, text.find('\t'));
}
std::string ShortcutOf(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

Window* OwnerWindow(HWND owner) {
    return User().WindowOf(owner);
}

// Mouse events come in screen coordinates while popups are kept in window coordinates: (110, 70)
// over a window at (100, 50) becomes (10, 20).
POINT ToWindow(const Window& w, POINT screen) {
    POINT origin = WindowGeometry::WindowOriginScreen(w);
    return POINT{screen.x - origin.x, screen.y - origin.y};
}
} // namespace

// Asked of the window each time, since the owner may replace its menu while it is being tracked.
HMENU MenuTracker::BarMenu() const {
    Window* w = OwnerWindow(owner_);
    return w ? w->menu : nullptr;
}

// Starts tracking for a window that exists and is not disabled, ending any tracking under way. The
// state is set up before WM_INITMENU goes out, because the handler may already call back into the
// tracker.
bool MenuTracker::Begin(HWND owner) {
    if (IsActive())
        End();
    Window* w = OwnerWindow(owner);
    if (!w || (w->style & WS_DISABLED))
        return false;
    owner_ = owner;
    system_ = false;
    barSelected_ = -1;
    mouseDownSeen_ = false;
    popups_.clear();
    SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(w->menu), 0);
    // False when the owner's handler ended the tracking; callers must then go no further.
    return IsActive();
}

void MenuTracker::StartWithMouse(HWND owner, POINT screen) {
    Window* w = OwnerWindow(owner);
    if (!w || !User().FindMenu(w->menu) || !Begin(owner))
        return;
    // Marks the press that starts the menu, so that HandleMouse does not take it for a second
    // click on an open title.
    mouseDownSeen_ = true;
    HandleMouse(screen, true, false);
    // The press hit no title, so there is nothing to track.
    if (IsActive() && barSelected_ < 0)
        End();
}

// A mnemonic of 0 means the menu was asked for without a letter: the first title lights up with no
// popup, or the system menu opens if the window has no menu bar.
void MenuTracker::StartWithKey(HWND owner, char mnemonic) {
    Window* w = OwnerWindow(owner);
    if (!w)
        return;
    Menu* bar = User().FindMenu(w->menu);
    if (!bar) {
        if (mnemonic == 0)
            StartSystemMenu(owner);
        return;
    }
    if (mnemonic) {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonic)));
        auto it = std::find_if(bar->items.begin(), bar->items.end(),
                               [&](const Menu::Item& item) { return item.Mnemonic() == letter; });
        // Checked before Begin, so a letter that fits no title beeps without the owner hearing of
        // a menu.
        if (it == bar->items.end()) {
            MessageBeep(0);
            return;
        }
        if (!Begin(owner))
            return;
        SelectBarItem(static_cast<int>(it - bar->items.begin()), true);
        // The popup may have failed to open or been closed by the owner. If it is there, this
        // lights its first item that is no separator.
        if (!popups_.empty())
            Step(1);
        return;
    }
    if (Begin(owner))
        SelectBarItem(0, false);
}

void MenuTracker::StartSystemMenu(HWND owner) {
    Window* w = OwnerWindow(owner);
    if (!w || !(w->style & WS_SYSMENU) || !Begin(owner))
        return;
    // From here on the bar shows no highlight, selections carry MF_SYSMENU and a choice is posted
    // as WM_SYSCOMMAND.
    system_ = true;
    HMENU menu = GetSystemMenu(owner, FALSE);
    RECT caption = WindowGeometry::CaptionRect(*w);
    OpenPopupMenu(menu, POINT{caption.left, caption.bottom}, 0, true);
}

// Gives -1, no title, for any window but the owner and while the system menu is open.
int MenuTracker::HighlightedBarItem(HWND owner) const {
    return owner == owner_ && !system_ ? barSelected_ : -1;
}

// Levels count from 0 for the outermost popup; null tells the caller that there is none at that
// depth.
HMENU MenuTracker::OpenPopup(int level) const {
    return level >= 0 && level < OpenPopupCount() ? popups_[level].menu : nullptr;
}

bool MenuTracker::PopupItemRect(int level, int index, RECT& screenRect) const {
    Window* w = OwnerWindow(owner_);
    if (!w || level < 0 || level >= OpenPopupCount())
        return false;
    const Popup& p = popups_[level];
    if (index < 0 || index >= static_cast<int>(p.items.size()))
        return false;
    POINT origin = WindowGeometry::WindowOriginScreen(*w);
    screenRect = WindowGeometry::Offset(p.items[index], origin.x, origin.y);
    return true;
}

// Moves the highlight to a title and opens its popup if asked. The old popups close first, so the
// new one becomes level 0, and the owner hears of the title before its popup is announced.
void MenuTracker::SelectBarItem(int index, bool openPopup) {
    Menu* bar = User().FindMenu(BarMenu());
    if (!bar || index < 0 || index >= static_cast<int>(bar->items.size()))
        return;
    ClosePopupsFrom(0);
    barSelected_ = index;
    RedrawBar();
    NotifySelect(BarMenu(), index);
    // The owner heard of the selection and may have changed or replaced its menu bar.
    bar = IsActive() ? User().FindMenu(BarMenu()) : nullptr;
    Window* w = OwnerWindow(owner_);
    if (!openPopup || !bar || !w || index >= static_cast<int>(bar->items.size()))
        return;
    // A title without a submenu is only highlighted.
    if (HMENU popup = bar->items[index].popup) {
        std::vector<RECT> rects = NonClientPainter::MenuBarItemRects(*w);
        RECT r = index < static_cast<int>(rects.size()) ? rects[index] : RECT{};
        OpenPopupMenu(popup, POINT{r.left, WindowGeometry::MenuBarRect(*w).bottom}, index, false);
    }
}

// Adds a popup to the stack as the new innermost one. False means that none was added: the menu is
// gone, the owner ended the tracking or memory ran out.
bool MenuTracker::OpenPopupMenu(HMENU menu, POINT at, int indexInParent, bool system) {
    if (!User().FindMenu(menu))
        return false;
    // The owner fills the popup in before it shows (enables, greys, checks, appends).
    SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                MAKELPARAM(static_cast<WORD>(indexInParent), system ? 1 : 0));
    // The handler may have ended the tracking or destroyed this very menu.
    if (!IsActive() || !User().FindMenu(menu))
        return false;
    Popup popup;
    popup.menu = menu;
    // Measured only now, so that items the owner has just added or renamed count.
    LayoutPopup(popup, at);
    // The button may still be down from the press that opened this popup; HandleMouse arms it
    // again at the first event over a popup that is not a release.
    armed_ = false;
    try {
        popups_.push_back(std::move(popup));
    } catch (...) {
        return false;
    }
    DrawPopup(popups_.size() - 1);
    return true;
}

// Places the items relative to the popup's own corner, then settles where the popup goes and
// shifts the items there. The menu must exist, which OpenPopupMenu has just checked.
void MenuTracker::LayoutPopup(Popup& popup, POINT at) {
    Menu* menu = User().FindMenu(popup.menu);
    Window* w = OwnerWindow(owner_);
    HDC dc = GetDC(nullptr);
    int textHeight = dc ? UiPaint::TextHeight(dc) : 16;
    int labelWidth = 0, shortcutWidth = 0;
    for (const Menu::Item& item : menu->items) {
        if (item.IsSeparator() || !dc)
            continue;
        labelWidth = std::max(labelWidth, UiPaint::MenuTextWidth(dc, LabelOf(item.text)));
        shortcutWidth = std::max(shortcutWidth, UiPaint::MenuTextWidth(dc, ShortcutOf(item.text)));
    }
    if (dc)
        ReleaseDC(nullptr, dc);
    // The 2 is for the frame, one pixel on either side; PlaceItems insets the rows to match.
    int width = CheckColumn + labelWidth + (shortcutWidth ? AcceleratorGap + shortcutWidth : 0) +
                RightMargin + 2;
    // Items run down in columns: a popup taller than the room below its place continues in a
    // further column to the right, as Windows breaks a popup taller than the screen. When those
    // columns are wider than the owner's image, the whole height is used instead.
    int maxX = w ? w->Width() : 0;
    int maxY = w ? w->Height() : 0;
    int itemHeight = textHeight + 2 * ItemPadding;
    // Room for at least two items is granted even near the bottom edge: with a height of 200, a
    // top of 190 and items of 20, room is 40 and the popup is moved up later. 0 means no limit.
    int room = maxY > 0 ? std::max(maxY - at.y, 2 * itemHeight) : 0;
    int columns = PlaceItems(popup, *menu, width, itemHeight, room);
    if (maxX > 0 && columns * width > maxX && room < maxY)
        columns = PlaceItems(popup, *menu, width, itemHeight, maxY);
    int height = 0;
    // The tallest column sets the height, with one more pixel for the bottom frame line.
    for (const RECT& r : popup.items)
        height = std::max(height, static_cast<int>(r.bottom) + 1);
    popup.columnWidth = width;
    width *= columns;
    // Keep the popup on the owner's image: move it left or up when it would run off.
    if (maxX == 0)
        maxX = width;
    // A window without a size sets no limit, so the popup's own size is used and the popup ends up
    // at 0.
    if (maxY == 0)
        maxY = height;
    // In a window 300 wide, a popup 120 wide asked for at 250 moves to 180. The outer max comes
    // last so that a popup too large for the window starts at 0 and loses its far end instead of
    // its first items.
    at.x = std::max(0, std::min(at.x, maxX - width));
    at.y = std::max(0, std::min(at.y, maxY - height));
    popup.rect = RECT{at.x, at.y, at.x + width, at.y + height};
    for (RECT& r : popup.items)
        r = WindowGeometry::Offset(r, at.x, at.y);
}

// Lays the items out from the popup's corner and returns the number of columns. It clears earlier
// rectangles, so LayoutPopup can run it a second time with more room.
int MenuTracker::PlaceItems(Popup& popup, const Menu& menu, int columnWidth, int itemHeight,
                            int room) {
    int y = 1, column = 0;
    popup.items.clear();
    for (const Menu::Item& item : menu.items) {
        int h = item.IsSeparator() ? SeparatorHeight : itemHeight;
        // With a room of 50 and items of 20, two fit (21 + 20 + 1 = 42) and the third starts a new
        // column (41 + 20 + 1 = 62). The test for y > 1 keeps an item taller than the room from
        // leaving an empty column before it.
        if (room > 0 && y > 1 && y + h + 1 > room) {
            ++column;
            y = 1;
        }
        int left = 1 + column * columnWidth;
        popup.items.push_back(RECT{left, y, left + columnWidth - 2, y + h});
        y += h;
    }
    return column + 1;
}

// Draws one popup whole, including its highlight; a changed selection is shown by calling this
// again.
void MenuTracker::DrawPopup(size_t level) {
    Window* w = OwnerWindow(owner_);
    if (!w || level >= popups_.size())
        return;
    Popup& p = popups_[level];
    Menu* menu = User().FindMenu(p.menu);
    if (!menu || !w->surface)
        return;
    // The overlay records which part of the image popups cover; ClosePopupsFrom takes the
    // rectangle out again.
    w->overlay.Union(p.rect);
    WindowGeometry::TreeChanged();
    // Straight on the owner's image, above every window of it.
    HDC dc = CreateSurfaceDC(w->surface, POINT{0, 0}, Region(p.rect));
    if (!dc)
        return;
    UiPaint::Fill(dc, p.rect, GetSysColor(COLOR_MENU));
    UiPaint::Frame(dc, p.rect, GetSysColor(COLOR_WINDOWFRAME));
    // Columns stand apart by a line, like a bar break.
    for (int x = p.rect.left + p.columnWidth; p.columnWidth > 0 && x < p.rect.right - 1;
         x += p.columnWidth)
        UiPaint::Fill(dc, RECT{x - 1, p.rect.top, x, p.rect.bottom},
                      GetSysColor(COLOR_WINDOWFRAME));
    // The owner may have added or removed items since the layout, so both lists bound the loop.
    for (size_t i = 0; i < menu->items.size() && i < p.items.size(); ++i)
        DrawPopupItem(dc, menu->items[i], p.items[i], static_cast<int>(i) == p.selected);
    DeleteSurfaceDC(dc);
    w->presentPending.Union(p.rect);
}

void MenuTracker::DrawPopupItem(HDC dc, const Menu::Item& item, const RECT& r, bool lit) {
    if (item.IsSeparator()) {
        int mid = (r.top + r.bottom) / 2;
        UiPaint::Fill(dc, RECT{r.left, mid, r.right, mid + 1}, GetSysColor(COLOR_WINDOWFRAME));
        return;
    }
    if (lit)
        UiPaint::Fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    // Grey comes before lit: an unavailable item under the highlight keeps its grey text.
    COLORREF color = (item.flags & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT)
                     : lit                                    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                              : GetSysColor(COLOR_MENUTEXT);
    int textHeight = UiPaint::TextHeight(dc);
    // Centres the text in its row: text 16 high in a row of 20 starts 2 pixels down.
    int ty = r.top + (r.bottom - r.top - textHeight) / 2;
    if (item.flags & MF_CHECKED)
        DrawCheckMark(dc, r.left + 5, ty + textHeight / 2, color);
    UiPaint::MenuText(dc, r.left + CheckColumn, ty, LabelOf(item.text), color);
    std::string shortcut = ShortcutOf(item.text);
    if (!shortcut.empty()) {
        int sw = UiPaint::MenuTextWidth(dc, shortcut);
        // Shortcuts are set flush right, clear of the margin where a submenu's arrow goes.
        UiPaint::MenuText(dc, r.right - RightMargin - sw, ty, shortcut, color);
    }
    if (item.flags & MF_POPUP)
        UiPaint::ArrowGlyph(dc, RECT{r.right - RightMargin, r.top, r.right, r.bottom},
                            UiPaint::Arrow::Right, color);
}

void MenuTracker::DrawCheckMark(HDC dc, int x, int y, COLORREF color) {
    // Two strokes of small squares: a short one down to the right, a long one up to the right.
    for (int k = 0; k < 3; ++k)
        UiPaint::Fill(dc, RECT{x + k, y + k - 1, x + k + 2, y + k + 1}, color);
    // Starts at x + 3, y + 1, next to the last square of the short stroke, and climbs to x + 8, y
    // - 4.
    for (int k = 0; k < 6; ++k)
        UiPaint::Fill(dc, RECT{x + 3 + k, y + 1 - k, x + 5 + k, y + 3 - k}, color);
}

void MenuTracker::RedrawBar() {
    if (Window* w = OwnerWindow(owner_))
        NonClientPainter::PaintMenuBar(*w);
}

// Closes the popups from the innermost outwards until `level` of them remain; 0 closes all. owner_
// must still be set, or the area beneath them is not repainted.
void MenuTracker::ClosePopupsFrom(size_t level) {
    Window* w = OwnerWindow(owner_);
    while (popups_.size() > level) {
        // Copied because pop_back destroys the popup it belongs to.
        RECT r = popups_.back().rect;
        popups_.pop_back();
        if (!w)
            continue;
        w->overlay.Subtract(r);
        WindowGeometry::TreeChanged();
        // What lay under the popup paints again through the normal WM_PAINT path.
        RECT client = WindowGeometry::ClientArea(*w);
        // RedrawWindow expects client coordinates: with the client area at (4, 40), a popup at
        // (10, 60) becomes (6, 20).
        RECT area = WindowGeometry::Offset(r, -client.left, -client.top);
        RedrawWindow(owner_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        // Above the client area lie the menu bar and caption, which invalidating the client area
        // does not reach.
        if (r.top < client.top)
            w->frameDirty = true;
    }
    // A popup may have covered part of an outer one; draw those again.
    for (size_t i = 0; i < popups_.size(); ++i)
        DrawPopup(i);
}

// Sends WM_MENUSELECT for an item. A popup item is named by its menu handle in place of a command
// id, and the flags tell the owner which of the two it got.
void MenuTracker::NotifySelect(HMENU menuHandle, int index) {
    Menu* menu = User().FindMenu(menuHandle);
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size()))
        return;
    const Menu::Item& item = menu->items[index];
    WPARAM id = item.popup ? reinterpret_cast<WPARAM>(item.popup) : item.id;
    UINT flags = (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP)) | MF_HILITE;
    if (system_)
        flags |= MF_SYSMENU;
    SendMessage(owner_, WM_MENUSELECT, id, MAKELPARAM(static_cast<WORD>(flags), 0));
}

void MenuTracker::SelectInPopup(size_t level, int index) {
    // Mouse moves within one item end here, so the owner is not told again and a submenu open
    // beside the item stays open.
    if (level >= popups_.size() || popups_[level].selected == index)
        return;
    // Deeper popups belong to the item selected before, so they close first.
    ClosePopupsFrom(level + 1);
    popups_[level].selected = index;
    DrawPopup(level);
    NotifySelect(popups_[level].menu, index);
}

// Acts on an item: a submenu opens beside it, a command ends the menu and is posted to the owner.
// Grey items and separators do nothing and leave the menu open.
void MenuTracker::Choose(size_t level, int index) {
    Menu* menu = level < popups_.size() ? User().FindMenu(popups_[level].menu) : nullptr;
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size()))
        return;
    const Menu::Item& item = menu->items[index];
    if (!item.IsSelectable())
        return;
    if (HMENU popup = item.popup) {
        // Selecting tells the owner, who may change the menu: nothing of it is read afterwards.
        SelectInPopup(level, index);
        if (!IsActive() || level >= popups_.size() ||
            index >= static_cast<int>(popups_[level].items.size()))
            return;
        RECT r = popups_[level].items[index];
        // The submenu overlaps its parent's right edge by 4 pixels, its top level with the item.
        OpenPopupMenu(popup, POINT{popups_[level].rect.right - 4, r.top}, index, system_);
        // True only if the submenu really opened; its first item is then lit.
        if (popups_.size() > level + 1)
            SelectInPopup(level + 1, 0);
        return;
    }
    // End resets owner_ and system_ and sends the owner a message that may change the menu, so all
    // that is needed afterwards is copied first.
    HWND owner = owner_;
    bool system = system_;
    UINT id = item.id;
    End();
    // Posted and not sent, so the command runs from the message loop once the menu is closed.
    PostMessage(owner, system ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

// Moves the highlight of the innermost popup by one, passing over separators. Grey items can be
// lit, though Choose refuses them.
void MenuTracker::Step(int direction) {
    if (popups_.empty())
        return;
    Popup& p = popups_.back();
    Menu* menu = User().FindMenu(p.menu);
    if (!menu || menu->items.empty())
        return;
    int n = static_cast<int>(menu->items.size());
    int i = p.selected;
    for (int tries = 0; tries < n; ++tries) {
        // Wraps at both ends: with 5 items, down from 4 gives (4 + 1 + 5) % 5 = 0, and up with
        // nothing lit gives 4. The count of tries ends the loop in a menu made of separators
        // alone.
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        if (!menu->items[i].IsSeparator()) {
            SelectInPopup(popups_.size() - 1, i);
            return;
        }
    }
}

// Moves to the neighbouring title, wrapping at the ends. The system menu has no neighbours, so it
// stays as it is.
void MenuTracker::StepBar(int direction) {
    Menu* bar = User().FindMenu(BarMenu());
    if (!bar || bar->items.empty() || system_)
        return;
    int n = static_cast<int>(bar->items.size());
    int i = barSelected_;
    for (int tries = 0; tries < n; ++tries) {
        i = (i + direction + n) % n;
        if (!bar->items[i].IsSeparator())
            break;
    }
    // Noted before SelectBarItem closes the popups: the next title opens only if one was open
    // already.
    bool reopen = !popups_.empty();
    SelectBarItem(i, reopen);
    if (reopen && !popups_.empty())
        Step(1);
}

// Looks in the innermost popup, or in the bar when none is open. True means that the letter was
// found, even if the item is grey, so HandleKey beeps only for an unknown letter.
bool MenuTracker::ChooseByMnemonic(char letter) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (!popups_.empty()) {
        size_t level = popups_.size() - 1;
        Menu* menu = User().FindMenu(popups_[level].menu);
        for (size_t i = 0; menu && i < menu->items.size(); ++i) {
            if (menu->items[i].Mnemonic() == letter) {
                Choose(level, static_cast<int>(i));
                return true;
            }
        }
        // An open popup takes the letter for itself; the bar is not tried.
        return false;
    }
    Menu* bar = User().FindMenu(BarMenu());
    for (size_t i = 0; bar && i < bar->items.size(); ++i) {
        if (bar->items[i].Mnemonic() == letter) {
            SelectBarItem(static_cast<int>(i), true);
            if (!popups_.empty())
                Step(1);
            return true;
        }
    }
    return false;
}

void MenuTracker::HandleKey(UINT vk) {
    if (!IsActive())
        return;
    switch (vk) {
    case VK_ESCAPE:
        // Escape goes back one step at a time: submenu, then popup, leaving the bar's title lit,
        // and the next Escape ends the menu. The system menu has no title to go back to, so
        // closing its outermost popup ends it at once.
        if (popups_.size() > 1 || (popups_.size() == 1 && !system_)) {
            ClosePopupsFrom(popups_.size() - 1);
            if (popups_.empty())
                RedrawBar();
        } else {
            End();
        }
        return;
    case VK_MENU:
    case VK_F10:
        End();
        return;
    case VK_LEFT:
        // In a submenu Left returns to the parent popup; otherwise it moves along the bar.
        if (popups_.size() > 1)
            ClosePopupsFrom(popups_.size() - 1);
        else
            StepBar(-1);
        return;
    case VK_RIGHT: {
        if (!popups_.empty()) {
            Popup& p = popups_.back();
            Menu* menu = User().FindMenu(p.menu);
            // Right enters the submenu of the lit item; with none to enter it moves on to the next
            // title, from a nested popup too.
            if (menu && p.selected >= 0 && menu->items[p.selected].popup) {
                Choose(popups_.size() - 1, p.selected);
                return;
            }
        }
        StepBar(1);
        return;
    }
    case VK_UP:
    case VK_DOWN:
        // With just a title lit, either arrow opens its popup at the first item.
        if (popups_.empty() && barSelected_ >= 0) {
            SelectBarItem(barSelected_, true);
            if (!popups_.empty())
                Step(1);
            return;
        }
        Step(vk == VK_DOWN ? 1 : -1);
        return;
    case VK_RETURN:
        if (popups_.empty()) {
            SelectBarItem(barSelected_, true);
            if (!popups_.empty())
                Step(1);
        } else if (popups_.back().selected >= 0) {
            Choose(popups_.size() - 1, popups_.back().selected);
        }
        return;
    default:
        break;
    }
    // The virtual-key codes of letters and digits equal their ASCII capitals, so vk can serve as
    // the character.
    bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    if (letter && !ChooseByMnemonic(static_cast<char>(vk)))
        MessageBeep(0);
}

// Takes one mouse event in screen coordinates: down for a press, up for a release, neither for a
// move. An open popup is tried first, then the bar, and a press elsewhere ends the menu.
void MenuTracker::HandleMouse(POINT screen, bool down, bool up) {
    Window* w = OwnerWindow(owner_);
    if (!w) {
        Cancel();
        return;
    }
    POINT p = ToWindow(*w, screen);
    // Innermost popup first: it lies above the others.
    for (size_t level = popups_.size(); level-- > 0;) {
        Popup& popup = popups_[level];
        if (!WindowGeometry::Contains(popup.rect, p))
            continue;
        int hit = -1;
        for (size_t i = 0; i < popup.items.size(); ++i)
            if (WindowGeometry::Contains(popup.items[i], p))
                hit = static_cast<int>(i);
        Menu* menu = User().FindMenu(popup.menu);
        // The release of the press that opened a popup over its own title chooses nothing.
        if (!up)
            armed_ = true;
        if (hit >= 0 && menu && !menu->items[hit].IsSeparator()) {
            bool opensPopup = menu->items[hit].popup != nullptr;
            SelectInPopup(level, hit); // the owner hears of it and may change the menu
            // A release chooses the item, so both click and press-drag-release work, while a
            // submenu opens as soon as its item is pressed. Choose checks level and index again,
            // as the owner may have closed the popup meanwhile.
            if ((up && armed_) || (down && opensPopup))
                Choose(level, hit);
        }
        return;
    }
    if (!system_ && WindowGeometry::Contains(WindowGeometry::MenuBarRect(*w), p)) {
        std::vector<RECT> rects = NonClientPainter::MenuBarItemRects(*w);
        for (size_t i = 0; i < rects.size(); ++i) {
            if (!WindowGeometry::Contains(rects[i], p))
                continue;
            if (down && static_cast<int>(i) == barSelected_ && !popups_.empty() &&
                !mouseDownSeen_) {
                End(); // a second click on the open title closes the menu
                return;
            }
            // A press opens a title; merely moving onto another one switches to it only while a
            // popup is open.
            if (down || (static_cast<int>(i) != barSelected_ && !popups_.empty()))
                SelectBarItem(static_cast<int>(i), true);
            break;
        }
        mouseDownSeen_ = false;
        return;
    }
    mouseDownSeen_ = false;
    if (down)
        End(); // a click anywhere else leaves the menu
}

// The order matters: popups close and the bar is redrawn while owner_ still names the window, with
// the title already unlit. owner_ is cleared before the last message, so its handler finds no menu
// active and may start a new one.
void MenuTracker::End() {
    if (!IsActive())
        return;
    HWND owner = owner_;
    ClosePopupsFrom(0);
    barSelected_ = -1;
    RedrawBar();
    owner_ = nullptr;
    system_ = false;
    // Windows says the menu closed with an item of 0 and flags of all ones.
    SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
}

void MenuTracker::Cancel() {
    End();
}

// Drops the state without painting or sending anything, as End would, because the window is going
// away. Begin resets the remaining fields.
void MenuTracker::WindowGone(HWND hwnd) {
    if (hwnd == owner_) {
        popups_.clear();
        owner_ = nullptr;
        barSelected_ = -1;
    }
}
