// The single-line "EDIT" control: a line of bytes with a caret and a selection, edited by keys,
// the mouse and the clipboard, scrolled sideways so that the caret stays in view. In the UTF-8
// code page the caret and the selection move over whole characters.
#pragma once

#include "ControlBase.h"

#include <string>

class EditControl : public ControlBase {
public:
    // The most bytes the control takes until EM_LIMITTEXT says otherwise.
    static constexpr size_t DefaultLimit = 30000;
    // EM_LIMITTEXT with 0 lifts the limit to this.
    static constexpr size_t LargestLimit = 65535;

    explicit EditControl(HWND hwnd) : ControlBase(hwnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnNcCreate(LPARAM lParam);
    LRESULT OnSetText(LPCSTR text);
    LRESULT OnGetText(WPARAM maxCount, LPARAM buffer) const;
    void OnKeyDown(UINT key);
    void OnChar(unsigned char ch);
    bool CollectCharacter(unsigned char ch);
    void InsertTyped();
    void OnButtonDown(LPARAM point, bool doubleClick);
    void OnMouseMove(LPARAM point);
    void DragStep();
    void EndDrag();
    void OnFocus(bool gained);
    void MakeCaret();
    void OnPaint();
    void PaintText(HDC dc, const RECT& client);
    LRESULT OnSetSel(LPARAM range);

    size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    void Select(size_t anchor, size_t caret);
    void MoveCaret(size_t position, bool extend);
    // The boundaries of the characters after and before a boundary.
    size_t Next(size_t position) const;
    size_t Previous(size_t position) const;
    size_t WordStart(size_t position) const;
    size_t WordEnd(size_t position) const;
    // Replaces the selection by bytes, as much as the limit allows; false when nothing changed.
    bool ReplaceSelection(std::string bytes);
    void DeleteSelection();
    void Copy() const;
    void Cut();
    void Paste();
    void ApplyCase(std::string& bytes) const;

    std::string Shown() const;
    RECT TextArea() const;
    int TextTop(HDC dc) const;
    // x of the boundary before `index` in client coordinates.
    int BoundaryX(HDC dc, const std::string& shown, size_t index) const;
    size_t IndexAt(int x) const;
    void ScrollToCaret();
    void PlaceCaret();
    // After every change of the text: the window text, the view, and EN_CHANGE to the parent.
    void TextChanged();

    std::string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t limit_ = DefaultLimit;
    size_t firstVisible_ = 0;
    std::string typed_; // the bytes of a UTF-8 character typed so far
    bool dragging_ = false;
    bool dragTimer_ = false;
    int dragX_ = 0; // the mouse's last x while dragging
    bool caretMade_ = false;
    // A click is giving the focus; an EM_SETSEL meanwhile chose the selection to keep.
    bool focusing_ = false;
    bool selectedWhileFocusing_ = false;
};
