// The USER functions of menus, accelerators and the program's resources.
#include "NonClientPainter.h"
#include "UserState.h"
#include "WindowGeometry.h"
#include "WindowTree.h"
#include "winkernel.h"

#include <algorithm>
#include <cstring>

namespace {
// The top byte marks a resource handle and the low 24 bits carry the registry's index, so index 5
// becomes 0x52000005. FindResource puts the two together and LockResourceData takes them apart.
constexpr uintptr_t ResourceHandleTag = 0x52000000;
constexpr int MaxMenuDepth = 8; // deeper resource menus are refused rather than recursed into

Menu* FindMenu(HMENU menu) {
    return User().FindMenu(menu);
}

// A failed allocation comes back as a null handle, so callers of the C-style functions meet no
// exception.
HMENU NewMenu(bool popup) {
    try {
        auto menu = std::make_unique<Menu>();
        menu->isPopup = popup;
        return reinterpret_cast<HMENU>(User().menus.Add(std::move(menu)));
    } catch (...) {
        return nullptr;
    }
}

// The item `position` names: by command id (searching submenus too) or by position.
struct ItemRef {
    // The menu that directly holds the item, which may be a submenu of the one searched. Null
    // means not found, and index then means nothing.
    Menu* menu = nullptr;
    size_t index = 0;
};

// Searches depth first, so the first match in item order wins, submenus included. The depth limit
// also ends the search when a menu contains itself, and a popup handle that no longer names a menu
// just counts as empty.
ItemRef FindByCommand(Menu* menu, UINT id, int depth) {
    if (!menu || depth > MaxMenuDepth)
        return {};
    for (size_t i = 0; i < menu->items.size(); ++i) {
        Menu::Item& item = menu->items[i];
        // Popup items and separators are passed over: their id is no command, and MakeItem leaves
        // it 0 for a popup.
        if (!item.popup && !item.IsSeparator() && item.id == id)
            return ItemRef{menu, i};
        if (item.popup)
            if (ItemRef inner = FindByCommand(FindMenu(item.popup), id, depth + 1); inner.menu)
                return inner;
    }
    return {};
}

// Resolves the item argument of the menu functions. The pointer inside the result holds only until
// the menu is changed or destroyed, so use it before any message goes out.
ItemRef FindItem(HMENU handle, UINT position, UINT flags) {
    Menu* menu = FindMenu(handle);
    if (!menu)
        return {};
    // A position counts in this menu alone; only command ids are looked for in submenus.
    if (flags & MF_BYPOSITION)
        return position < menu->items.size() ? ItemRef{menu, position} : ItemRef{};
    return FindByCommand(menu, position, 0);
}

// Fills an item from the arguments of AppendMenu, InsertMenu and ModifyMenu. Flags outside the
// mask, such as MF_BYPOSITION, say how to find an item and are not stored with it. False means a
// popup handle that names no menu, or no memory for the text.
bool MakeItem(Menu::Item& item, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP |
                          MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    item.popup = nullptr;
    item.id = 0;
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        if (!FindMenu(item.popup))
            return false;
    } else {
        // Command ids are 16 bits wide: 0x12345 is stored as 0x2345.
        item.id = static_cast<UINT>(idOrPopup & 0xFFFF);
    }
    // A separator keeps an empty text whatever was passed, and so does an item given a null text.
    if (!(flags & MF_SEPARATOR) && text) {
        try {
            item.text = text;
        } catch (...) {
            return false;
        }
    }
    return true;
}

// Turns a resource's item tree into live menus, submenus first, since AppendMenu accepts a popup
// only when its handle already names a menu. The result belongs to the caller; submenus already
// appended go with their parent in DestroyMenu.
HMENU BuildMenu(const MenuResourceItem* items, int count, bool popup, int depth) {
    // The top menu has depth 0, so nine levels (0 to 8) are built and a tenth makes the whole load
    // fail.
    if (depth > MaxMenuDepth)
        return nullptr;
    HMENU handle = NewMenu(popup);
    if (!handle)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        const MenuResourceItem& item = items[i];
        UINT_PTR idOrPopup = item.id;
        if (item.flags & MF_POPUP) {
            HMENU sub = BuildMenu(item.items, item.itemCount, true, depth + 1);
            // A submenu that fails takes the menu built so far with it, and the null travels up
            // through every level: a resource loads whole or not at all.
            if (!sub) {
                DestroyMenu(handle);
                return nullptr;
            }
            idOrPopup = reinterpret_cast<UINT_PTR>(sub);
        }
        if (!AppendMenu(handle, item.flags, idOrPopup, item.text)) {
            DestroyMenu(handle);
            return nullptr;
        }
    }
    return handle;
}

// The entry and the keyboard must agree both ways: a modifier the entry does not ask for must be
// up.
bool ModifierMatches(BYTE fVirt, BYTE flag, bool down) {
    return ((fVirt & flag) != 0) == down;
}
} // namespace

// Resources sit in one registry for the whole program; the instance argument plays no part here or
// in FindResource.
BOOL RegisterResource(HINSTANCE, LPCSTR type, LPCSTR name, const void* data, int count) {
    return User().resources.Add(type, name, data, count) ? TRUE : FALSE;
}

HRSRC FindResource(HINSTANCE, LPCSTR name, LPCSTR type) {
    // Find answers 0 for a missing resource, which is why 0 is not turned into a handle.
    size_t found = User().resources.Find(type, name);
    return found ? reinterpret_cast<HRSRC>(ResourceHandleTag | found) : nullptr;
}

const void* LockResourceData(HRSRC resource, int* count) {
    uintptr_t value = reinterpret_cast<uintptr_t>(resource);
    // This also turns away the null that FindResource returns for a missing name, so LoadMenu and
    // LoadAccelerators can chain the two calls without a test between them.
    if ((value & 0xFF000000) != ResourceHandleTag)
        return nullptr;
    const ResourceRegistry::Entry* entry = User().resources.At(value & 0x00FFFFFF);
    if (!entry)
        return nullptr;
    // The count is written only on success; the callers start theirs at 0.
    if (count)
        *count = entry->count;
    return entry->data;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    int count = 0;
    auto* items = static_cast<const MenuResourceItem*>(
        LockResourceData(FindResource(instance, name, RT_MENU), &count));
    return items ? BuildMenu(items, count, false, 0) : nullptr;
}

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

// Destroys the menu and, through recursion, its submenus. A window that still holds the handle is
// not told; its later lookups simply find no menu.
BOOL DestroyMenu(HMENU handle) {
    Menu* menu = FindMenu(handle);
    if (!menu)
        return FALSE;
    // The submenu handles are copied out first because the items go away with the menu. Removing
    // the menu before descending also ends the recursion if a submenu leads back to it.
    std::vector<HMENU> subs;
    for (const Menu::Item& item : menu->items)
        if (item.popup)
            subs.push_back(item.popup);
    User().menus.Remove(reinterpret_cast<uintptr_t>(handle));
    for (HMENU sub : subs)
        DestroyMenu(sub);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return FindMenu(menu) != nullptr;
}

// A child window has no menu bar, so it answers null here and is refused by SetMenu.
HMENU GetMenu(HWND hwnd) {
    Window* w = User().WindowOf(hwnd);
    return w && !w->IsChild() ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = User().WindowOf(hwnd);
    if (!w || w->IsChild() || (menu && !FindMenu(menu)))
        return FALSE;
    // Measured while the old menu is still in place, because FrameChanged needs the client area
    // from before the change.
    RECT oldClient = WindowGeometry::ClientArea(*w);
    w->menu = menu; // the old menu stays the program's to destroy, as in Windows
    WindowGeometry::TreeChanged();
    WindowTree::FrameChanged(*w, oldClient);
    return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position) {
    Menu* menu = FindMenu(handle);
    if (!menu || position < 0 || position >= static_cast<int>(menu->items.size()))
        return nullptr;
    // An item without a submenu also gives null here.
    return menu->items[position].popup;
}

namespace {
// Restore is for a minimised or maximised window; Minimize and Maximize follow the styles and
// the window's state, which changes after the menu is made.
UINT SystemItemState(const Window& w, UINT command) {
    bool minimized = w.style & WS_MINIMIZE, maximized = w.style & WS_MAXIMIZE;
    // Any command other than SC_RESTORE and SC_MINIMIZE is judged by the maximize rule. A
    // maximised window with both boxes thus gets Restore and Minimize enabled and Maximize grey.
    bool enabled = command == SC_RESTORE    ? minimized || maximized
                   : command == SC_MINIMIZE ? (w.style & WS_MINIMIZEBOX) && !minimized
                                            : (w.style & WS_MAXIMIZEBOX) && !maximized;
    return enabled ? MF_ENABLED : MF_GRAYED;
}

void ShowSystemMenuStates(const Window& w, HMENU menu) {
    for (UINT command : {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE})
        EnableMenuItem(menu, command, MF_BYCOMMAND | SystemItemState(w, command));
}
} // namespace

// The system menu is made at the first request and kept in the window; later requests return the
// same handle with its states brought up to date. Reverting destroys the kept menu, so the next
// request builds a fresh one and the program's changes to it are lost.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = User().WindowOf(hwnd);
    if (!w || w->IsChild())
        return nullptr;
    if (revert && w->systemMenu) {
        DestroyMenu(w->systemMenu);
        w->systemMenu = nullptr;
        return nullptr;
    }
    if (w->systemMenu) {
        ShowSystemMenuStates(*w, w->systemMenu);
        return w->systemMenu;
    }
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    bool ok =
        AppendMenu(menu, MF_STRING | SystemItemState(*w, SC_RESTORE), SC_RESTORE, "&Restore") &&
        AppendMenu(menu, MF_STRING | SystemItemState(*w, SC_MINIMIZE), SC_MINIMIZE, "Mi&nimize") &&
        AppendMenu(menu, MF_STRING | SystemItemState(*w, SC_MAXIMIZE), SC_MAXIMIZE, "Ma&ximize") &&
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr) &&
        AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    // The menu is stored in the window only when complete; a half-built one is destroyed here.
    if (!ok) {
        DestroyMenu(menu);
        return nullptr;
    }
    if (Menu* m = FindMenu(menu))
        m->isSystem = true;
    w->systemMenu = menu;
    return menu;
}

BOOL AppendMenu(HMENU handle, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* menu = FindMenu(handle);
    if (!menu)
        return FALSE;
    // The item is built aside first, so a failure leaves the menu as it was.
    Menu::Item item;
    if (!MakeItem(item, flags, idOrPopup, text))
        return FALSE;
    try {
        menu->items.push_back(std::move(item));
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

// The new item goes before the one named. By command that may be inside a submenu, in which case
// the submenu grows and not the menu passed in.
BOOL InsertMenu(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* menu = FindMenu(handle);
    if (!menu)
        return FALSE;
    ItemRef at = FindItem(handle, position, flags);
    if (!at.menu) {
        // Windows appends when the position lies past the end.
        if (!(flags & MF_BYPOSITION))
            return FALSE;
        at = ItemRef{menu, menu->items.size()};
    }
    Menu::Item item;
    if (!MakeItem(item, flags, idOrPopup, text))
        return FALSE;
    try {
        at.menu->items.insert(at.menu->items.begin() + static_cast<long>(at.index),
                              std::move(item));
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

// The item is replaced as a whole: a check mark or grey state stays only if the new flags carry
// it. A failure in MakeItem leaves the old item in place.
BOOL ModifyMenu(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    ItemRef at = FindItem(handle, position, flags);
    if (!at.menu)
        return FALSE;
    Menu::Item item;
    if (!MakeItem(item, flags, idOrPopup, text))
        return FALSE;
    at.menu->items[at.index] = std::move(item);
    return TRUE;
}

// Takes the item out but leaves its submenu alive, so the caller can put it elsewhere or must
// destroy it. DeleteMenu destroys it too.
BOOL RemoveMenu(HMENU handle, UINT position, UINT flags) {
    ItemRef at = FindItem(handle, position, flags);
    if (!at.menu)
        return FALSE;
    at.menu->items.erase(at.menu->items.begin() + static_cast<long>(at.index));
    return TRUE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags) {
    ItemRef at = FindItem(handle, position, flags);
    if (!at.menu)
        return FALSE;
    // Read before the erase, after which the item is gone.
    HMENU sub = at.menu->items[at.index].popup;
    at.menu->items.erase(at.menu->items.begin() + static_cast<long>(at.index));
    if (sub)
        DestroyMenu(sub);
    return TRUE;
}

// Returns the earlier grey and disabled bits, or all ones when there is no such item. MF_ENABLED
// is 0, so passing it clears both bits; the other flags are untouched.
UINT EnableMenuItem(HMENU handle, UINT item, UINT flags) {
    ItemRef at = FindItem(handle, item, flags);
    if (!at.menu)
        return static_cast<UINT>(-1);
    UINT& state = at.menu->items[at.index].flags;
    UINT old = state & (MF_GRAYED | MF_DISABLED);
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

// Works as EnableMenuItem does, for the check mark alone.
DWORD CheckMenuItem(HMENU handle, UINT item, UINT flags) {
    ItemRef at = FindItem(handle, item, flags);
    if (!at.menu)
        return static_cast<DWORD>(-1);
    UINT& state = at.menu->items[at.index].flags;
    DWORD old = state & MF_CHECKED;
    state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

UINT GetMenuState(HMENU handle, UINT item, UINT flags) {
    ItemRef at = FindItem(handle, item, flags);
    if (!at.menu)
        return static_cast<UINT>(-1);
    const Menu::Item& i = at.menu->items[at.index];
    UINT state = i.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    // For a popup the high byte tells how many items it has: MF_POPUP (0x10) with 3 items gives
    // 0x310.
    if (Menu* sub = i.popup ? FindMenu(i.popup) : nullptr)
        state = (state & 0xFF) | (static_cast<UINT>(sub->items.size()) << 8);
    return state;
}

// An empty menu gives 0 and a handle that names no menu gives -1.
int GetMenuItemCount(HMENU handle) {
    Menu* menu = FindMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
    Menu* menu = FindMenu(handle);
    if (!menu || position < 0 || position >= static_cast<int>(menu->items.size()))
        return static_cast<UINT>(-1);
    const Menu::Item& item = menu->items[position];
    // A popup has no command id, so it answers the same -1 as a bad position.
    if (item.popup)
        return static_cast<UINT>(-1);
    return item.id;
}

int GetMenuString(HMENU handle, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    ItemRef at = FindItem(handle, item, flags);
    if (!at.menu)
        return 0;
    const std::string& text = at.menu->items[at.index].text;
    // Without a usable buffer the answer is the full length, so a caller can ask for the size
    // first.
    if (!buffer || maxCount <= 0)
        return static_cast<int>(text.size());
    // The limit is maxCount - 1, which keeps a byte for the closing zero: "Restore" with a
    // maxCount of 5 copies at most 4 bytes.
    int n = WholeCharacterBytes(text.data(), static_cast<int>(text.size()),
                                std::min(static_cast<int>(text.size()), maxCount - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

void DrawMenuBar(HWND hwnd) {
    Window* w = User().WindowOf(hwnd);
    if (w && !w->IsChild())
        NonClientPainter::PaintMenuBar(*w);
}

// The entries are copied, so the caller's array may go away afterwards. A count of 0 makes a
// valid, empty table.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (!entries || count < 0)
        return nullptr;
    try {
        return reinterpret_cast<HACCEL>(
            User().accelerators.Add(std::vector<ACCEL>(entries, entries + count)));
    } catch (...) {
        return nullptr;
    }
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    int count = 0;
    auto* entries = static_cast<const ACCEL*>(
        LockResourceData(FindResource(instance, name, RT_ACCELERATOR), &count));
    return entries ? CreateAcceleratorTable(entries, count) : nullptr;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return User().accelerators.Remove(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE;
}

namespace {
// What one message says about the keyboard, worked out once and then held against each entry of
// the table.
struct KeyContext {
    bool keyDown;
    bool character;
    bool shift;
    bool control;
    bool alt;
};

// Virtual-key entries match key-down messages and need Shift, Ctrl and Alt exactly as stated: an
// entry for Ctrl+S does not take Ctrl+Shift+S. Character entries leave Shift and Ctrl aside, since
// the typed character already reflects them.
bool AcceleratorMatches(const ACCEL& a, const MSG& msg, const KeyContext& k) {
    if (a.fVirt & FVIRTKEY) {
        return k.keyDown && a.key == (msg.wParam & 0xFFFF) &&
               ModifierMatches(a.fVirt, FSHIFT, k.shift) &&
               ModifierMatches(a.fVirt, FCONTROL, k.control) &&
               ModifierMatches(a.fVirt, FALT, k.alt);
    }
    // A character entry: the byte typed, with Alt as the only modifier that counts.
    return k.character && a.key == (msg.wParam & 0xFF) && ModifierMatches(a.fVirt, FALT, k.alt);
}

// Like a menu choice: the owner may bring the menu up to date first, and a grey item swallows
// its key without a command.
void SendAcceleratorCommand(HWND hwnd, UINT command) {
    Window* w = User().WindowOf(hwnd);
    HMENU bar = w && !w->IsChild() ? w->menu : nullptr;
    if (bar && FindByCommand(FindMenu(bar), command, 0).menu) {
        // Both messages run the owner's code, which may change or destroy menus or the window.
        // Everything after them is therefore looked up again from handles, not from pointers kept
        // across the call.
        SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
        Menu* barMenu = FindMenu(bar);
        for (size_t i = 0; barMenu && i < barMenu->items.size(); ++i) {
            HMENU popup = barMenu->items[i].popup;
            // Only the bar's own popup that leads to the command is announced, with its position
            // in the bar, even if the command lies in a deeper submenu.
            if (popup && FindByCommand(FindMenu(popup), command, 0).menu) {
                SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                            MAKELPARAM(static_cast<WORD>(i), 0));
                break;
            }
        }
        ItemRef item = FindByCommand(FindMenu(bar), command, 0);
        // Tested after the owner had its chance to enable or grey the item. A command that is in
        // no menu skips this and is sent regardless.
        if (item.menu && !item.menu->items[item.index].IsSelectable())
            return;
    }
    // The owner may have destroyed the window meanwhile. The 1 in the high word of lParam marks an
    // accelerator; a menu choice posts 0 there.
    if (User().WindowOf(hwnd))
        SendMessage(hwnd, WM_COMMAND, command, MAKELPARAM(0, 1));
}
} // namespace

// Returns 1 when an entry matched, even if a grey item swallowed the command, so the message loop
// does not translate and dispatch the key as well.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
    const std::vector<ACCEL>* entries = User().FindAccelerators(table);
    if (!entries || !User().WindowOf(hwnd) || !msg)
        return 0;
    KeyContext k{};
    k.keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    k.character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!k.keyDown && !k.character)
        return 0;
    // GetKeyState sets the high bit of a short for a held key, so held reads as negative.
    k.shift = GetKeyState(VK_SHIFT) < 0;
    k.control = GetKeyState(VK_CONTROL) < 0;
    // Bit 29 of lParam is the context code of a key message, set when Alt was held as the key was
    // pressed.
    k.alt = GetKeyState(VK_MENU) < 0 || (msg->lParam & (LPARAM(1) << 29));
    for (const ACCEL& a : *entries) {
        if (AcceleratorMatches(a, *msg, k)) {
            SendAcceleratorCommand(hwnd, a.cmd);
            // The first match ends the walk. The command's handler may have destroyed the table,
            // so nothing of it may be read after the call.
            return 1;
        }
    }
    return 0;
}
