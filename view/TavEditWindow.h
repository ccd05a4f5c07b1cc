// The editing window: a view onto one document, with its own first line and first column, a
// caret at the document's cursor while it has the focus, and the window's two scroll bars.
// Several windows may show one document; the text, cursor and selection are the document's.
#pragma once

#include "ClickCounter.h"
#include "DocumentWindow.h"
#include "TextBuffer.h"
#include "user/WheelSteps.h"

#include <cstdint>

class WindowScrollBar;

class TavEditWindow : public DocumentWindow {
public:
    static constexpr uint16_t MaxLeftColumn = 200; // limit of one-column scrolling only
    static constexpr int HorizontalRange = 1024;   // the horizontal bar's range, whatever the text
    static constexpr int CaretWidth = 2;
    static constexpr int OffScreen = -50;  // where the caret goes when the cursor is above or left
    static constexpr int BandRight = 3000; // beyond the right edge of any window
    static constexpr int FarEdge = 10000;  // beyond the right and bottom edges of any window
    static constexpr int FirstLineRight = 9000;      // where a highlight's first line stops
    static constexpr LineNumber MaxWholeLines = 500; // whole highlighted lines inverted at once

    TavEditWindow(YWindow* parent, UINT id);
    ~TavEditWindow() override;

    void SetBuffer(TavEditBuffer* buffer) override;
    void FontChanged() override;
    virtual void ResetView();

    void UpdateCaret();
    void UpdateScrollBars();
    void MakeCursorVisible();
    // Shows a screen column (a cell) of a line.
    void ShowPosition(uint32_t column, LineNumber lineNo);
    // 1 when the view moved, 0 when the move was refused.
    int ScrollUpOneLine();
    int ScrollDownOneLine();
    int ScrollLeftOneColumn();
    int ScrollRightOneColumn();
    void SetTopLine(LineNumber n);
    void SetLeftColumn(uint16_t n);
    void PageUp(bool moveCursor);
    void PageDown(bool moveCursor);
    void PageLeft();
    void PageRight();
    // Inverts the character cells from one screen position (a cell of a line) up to the other, in
    // either order.
    void InvertRange(HDC dc, uint32_t column1, LineNumber line1, uint32_t column2,
                     LineNumber line2);
    // The text position under a client point: the row's line (the last line below the text) and
    // the column, cut to the line's end. Walks only the rows shown.
    TextPosition HitTest(int x, int y) const;

    // What the document asks of each of its windows when its text or selection changed.
    void CursorLineChanged(bool fromCursorOn);
    void CursorLineSplit();
    void CursorLinesJoined();
    void InvertSelectionChange(const TextPosition& from, const TextPosition& to);
    void TextReplaced();
    // The program's code page changed: the same bytes make other characters.
    void CharactersChanged();

    int16_t Rows() const { return RowCount; }
    int16_t Columns() const { return ColumnCount; }
    int16_t TopMargin() const { return TopMarginPixels; }
    int16_t LeftMargin() const { return LeftMarginPixels; }
    bool HasFocus() const { return Focused != 0; }
    // The main window's font metrics, read on every use so that a font change shows at once.
    static int16_t CharWidth();
    static int16_t CharHeight();

    int16_t OnSetFocus() override;
    int16_t OnKillFocus() override;
    int16_t OnKey(YMessage& message) override;
    int16_t OnMouse(UINT message, POINT point, UINT keys) override;
    int16_t OnPaint() override;
    int16_t OnSize(RECT& rect, UINT sizeType) override;
    int16_t OnVScroll(UINT code, int pos) override;
    int16_t OnHScroll(UINT code, int pos) override;
    int16_t OnOtherMessage(YMessage& message) override;

    int16_t TopMarginPixels = 3;
    int16_t LeftMarginPixels = 3;
    int16_t RowCount = 0;
    int16_t ColumnCount = 0;
    WindowScrollBar* VertBar = nullptr;
    WindowScrollBar* HorzBar = nullptr;
    TextLine* TopLine = nullptr;
    LineNumber TopLineNo = 0;
    uint16_t LeftColumn = 0;
    int16_t Focused = 0;
    int16_t ButtonDown = 0;

private:
    ClickCounter Clicks;
    bool SelectedByClicks = false; // the selection is a word or line that clicks made
    // The bytes of a UTF-8 character typed so far: a character arrives one byte per WM_CHAR.
    static constexpr int LongestCharacter = 4;
    char Typed[LongestCharacter] = {};
    int TypedCount = 0;
    int TypedNeeded = 0;

    WindowScrollBar* MakeBar(int bar);
    void FullRepaint();
    void FinishPage(TextLine* top, TextLine* cursorLine, LineNumber cursorLineNo, bool moveCursor);
    void ScrollView(int dx, int dy);
    void MoveThumb(WindowScrollBar* bar, int delta);
    void RefreshTopLine();
    int BeyondRight(int edge) const;
    int BeyondBottom(int edge) const;
    int64_t CursorRow() const;
    int ClampedRowY(int64_t row) const;
    void InvalidateBelowRow(int64_t row);
    void PaintLines(HDC dc, const RECT& area);
    void PaintCells(HDC dc, int y, const TextLine* line);
    uint32_t CellAt(const TextPosition& at) const;
    bool ShowsCharacters() const;
    int FullThumbPosition(int bar, int pos) const;

    // Keyboard and mouse (TavEditWindowInput.cpp).
    enum class DragDirection { Up, Down, Left, Right };
    int16_t OnKeyDown(UINT virtualKey);
    int16_t OnChar(unsigned char c);
    bool CollectTyped(unsigned char c);
    void InsertTyped();
    void MoveCursorByKey(UINT virtualKey, bool control);
    void MoveByWord(bool forward);
    uint16_t OnCharacterStart(const TextLine* line, uint16_t column, bool forward) const;
    void DeleteWord(bool forward);
    void ApplySelectionRule(bool shift, bool startedEmpty, const TextPosition& old);
    bool DeleteSelectionFirst();
    void InsertTab();
    void ButtonPressed(POINT point, UINT keys);
    void SelectByClicks(int clicks, const TextPosition& hit);
    bool IsInsideClickSelection(const TextPosition& at) const;
    void ButtonReleased();
    void MouseMoved(POINT point, UINT keys);
    void DragInside(POINT point);
    void SelectTo(const TextPosition& to);
    void AutoScroll(DragDirection direction);
    int AutoScrollStep(DragDirection direction);

    // The wheel and the middle button (TavEditWindowWheel.cpp).
    static constexpr int WheelLinesPerNotch = 3;
    WheelSteps LineTurns{WheelLinesPerNotch};
    WheelSteps ColumnTurns{WheelLinesPerNotch};
    void TurnWheel(int delta, UINT keys, bool horizontal);
    void ScrollLines(int lines);
    void ScrollColumns(int columns);
    void PastePrimaryAt(POINT point);
};
