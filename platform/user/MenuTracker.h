// The menu loop: the menu bar and its popups while the user is in them, driven by the keyboard
// (Alt or F10, Alt+mnemonic, arrows, Enter, Esc) and the mouse. It sends WM_INITMENU,
// WM_INITMENUPOPUP and WM_MENUSELECT to the owner and posts WM_COMMAND (WM_SYSCOMMAND for the
// system menu) for the item chosen. Popups are drawn over the owner's image and the area under
// them repaints when they close. It runs inside the normal message loop, not a loop of its own.
#pragma once

#include "Menu.h"
#include "windows.h"

#include <vector>

class MenuTracker {
public:
    static constexpr int CheckColumn = 18;
    static constexpr int RightMargin = 18;
    static constexpr int AcceleratorGap = 16;
    static constexpr int ItemPadding = 4;
    static constexpr int SeparatorHeight = 8;

    bool IsActive() const { return owner_ != nullptr; }
    HWND Owner() const { return owner_; }
    void StartWithMouse(HWND owner, POINT screen);
    // mnemonic 0: select the first bar item (Alt or F10 alone).
    void StartWithKey(HWND owner, char mnemonic);
    void StartSystemMenu(HWND owner);
    void HandleKey(UINT virtualKey);
    void HandleMouse(POINT screen, bool down, bool up);
    void Cancel();
    void WindowGone(HWND hwnd);

    int HighlightedBarItem(HWND owner) const;
    // The open popups, outermost first, and where their items lie (screen coordinates).
    int OpenPopupCount() const { return static_cast<int>(popups_.size()); }
    HMENU OpenPopup(int level) const;
    bool PopupItemRect(int level, int index, RECT& screenRect) const;

private:
    struct Popup {
        HMENU menu = nullptr;
        RECT rect{}; // on the owner's image
        int selected = -1;
        int columnWidth = 0;
        std::vector<RECT> items;
    };

    bool Begin(HWND owner);
    void End();
    void SelectBarItem(int index, bool openPopup);
    bool OpenPopupMenu(HMENU menu, POINT at, int indexInParent, bool system);
    void ClosePopupsFrom(size_t level);
    void SelectInPopup(size_t level, int index);
    void Choose(size_t level, int index);
    void Step(int direction);    // Up/Down within the innermost popup
    void StepBar(int direction); // Left/Right along the bar
    bool ChooseByMnemonic(char letter);
    void DrawPopup(size_t level);
    static void DrawPopupItem(HDC dc, const Menu::Item& item, const RECT& r, bool lit);
    static void DrawCheckMark(HDC dc, int x, int y, COLORREF color);
    void RedrawBar();
    void NotifySelect(HMENU menu, int index);
    void LayoutPopup(Popup& popup, POINT at);
    // Lays the items out in columns no taller than `room` (0: one column); returns the count.
    static int PlaceItems(Popup& popup, const Menu& menu, int columnWidth, int itemHeight,
                          int room);
    HMENU BarMenu() const;

    HWND owner_ = nullptr;
    bool system_ = false; // the system menu is open instead of the bar
    int barSelected_ = -1;
    bool mouseDownSeen_ = false;
    bool armed_ = false; // the mouse moved or pressed in a popup since the last one opened
    std::vector<Popup> popups_;
};
