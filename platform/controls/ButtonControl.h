// The "Button" control: push and default push buttons, check boxes (also three-state), radio
// buttons and group boxes; clicked by the mouse, the Space key or BM_CLICK.
#pragma once

#include "ControlBase.h"

class ButtonControl : public ControlBase {
public:
    explicit ButtonControl(HWND hwnd) : ControlBase(hwnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum class Kind { Push, CheckBox, Radio, GroupBox };

    DWORD Type() const { return Style() & 0x0F; }
    Kind KindOf() const;
    bool IsAuto() const;
    bool IsDefault() const { return Type() == BS_DEFPUSHBUTTON; }
    LRESULT DialogCode() const;

    void SetCheck(int check);
    void SetPushed(bool pushed);
    void SetStyle(WPARAM style, LPARAM redraw);
    void OnButtonDown();
    void OnMouseMove(LPARAM point);
    void OnButtonUp(LPARAM point);
    // Changes the auto states and tells the parent BN_CLICKED.
    void Click();
    void UncheckOtherRadios();

    void OnPaint();
    void PaintPush(HDC dc, const RECT& client);
    void PaintCheck(HDC dc, const RECT& client);
    void PaintGroupBox(HDC dc, const RECT& client);
    void DrawCheckBox(HDC dc, const RECT& box) const;
    void DrawRadio(HDC dc, const RECT& box) const;
    bool PointInside(LPARAM point) const;

    int check_ = BST_UNCHECKED;
    bool pushed_ = false;
    bool mouseDown_ = false;
    bool spaceDown_ = false;
};
