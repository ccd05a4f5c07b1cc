// The "ListBox" control: a list of strings (kept sorted with LBS_SORT) with one selected item,
// chosen by mouse or keys, scrolled with a vertical scroll bar or the wheel, TABs in items at tab
// stops.
#pragma once

#include "ControlBase.h"
#include "user/WheelSteps.h"

#include <string>
#include <vector>

class ListBoxControl : public ControlBase {
public:
    // Tab stops fall every this many dialog units until LB_SETTABSTOPS says otherwise.
    static constexpr int DefaultTabStop = 32;
    static constexpr int WheelItemsPerNotch = 3;

    explicit ListBoxControl(HWND hwnd) : ControlBase(hwnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT AddString(LPCSTR text);
    LRESULT InsertString(int index, LPCSTR text);
    LRESULT DeleteString(int index);
    void ResetContent();
    LRESULT SetCurSel(int index);
    LRESULT GetText(int index, LPSTR buffer) const;
    LRESULT FindString(int start, LPCSTR prefix) const;
    LRESULT SelectString(int start, LPCSTR prefix);
    LRESULT SetTabStops(int count, const int* stops);

    void OnKeyDown(UINT key);
    void OnChar(unsigned char ch);
    bool TypedCharacter(unsigned char ch, std::string& prefix);
    void OnButtonDown(LPARAM point, bool doubleClick);
    void OnMouseMove(LPARAM point);
    void TrackStep();
    void EndTracking();
    void OnVScroll(int code, int position);
    void OnPaint();

    int Count() const { return static_cast<int>(items_.size()); }
    int ItemHeight() const;
    // Items that fit whole in the client area; at least one.
    int PageSize() const;
    int ItemAt(int y) const;
    // Makes `index` the selection, scrolled into view; notifies the parent when asked and changed.
    // False when the control's window did not survive the notification.
    bool Select(int index, bool notify);
    void ScrollIntoView(int index);
    void SetTop(int top);
    // Trims the height to a whole number of items, unless LBS_NOINTEGRALHEIGHT.
    void FitWholeItems();
    void UpdateScrollBar();
    void DrawItem(HDC dc, int index, const RECT& rect, bool selected) const;
    void DrawTabbed(HDC dc, int x, int y, const std::string& text) const;
    // The next tab stop right of x (x measured from the item's left edge), in pixels.
    int NextTabStop(HDC dc, int x) const;

    std::vector<std::string> items_;
    int selection_ = -1;
    int top_ = 0;
    std::vector<int> tabStops_; // dialog units; empty: every DefaultTabStop
    std::string typed_;         // the bytes of a UTF-8 character typed so far
    bool tracking_ = false;
    bool trackTimer_ = false;
    int trackY_ = 0; // the mouse's last y while the button is held
    bool wantsScrollBar_ = false;
    mutable int itemHeight_ = 0; // 0: not measured for the current font
    WheelSteps wheel_{WheelItemsPerNotch};
};
