#include "TavEditWindow.h"

#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "WindowScrollBar.h"
#include "YError.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// Scroll ranges and pixel coordinates are ints; line numbers may not fit one.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

TavEditWindow::TavEditWindow(YWindow* parent, UINT id) : DocumentWindow(parent, id) {
    CreateInfo.Style |= WS_BORDER | WS_VSCROLL | WS_HSCROLL;
    CreateInfo.ClassStyle = 0; // no double clicks, no repaint of the whole window on resizing
    CreateInfo.SetPosition(-100, -100, 50, 50);
    Create();
    VertBar = MakeBar(SB_VERT);
    HorzBar = MakeBar(SB_HORZ);
}

TavEditWindow::~TavEditWindow() {
    delete VertBar;
    delete HorzBar;
}

// An empty range hides a standard bar, so the window starts without visible bars.
WindowScrollBar* TavEditWindow::MakeBar(int bar) {
    WindowScrollBar* made = new (std::nothrow) WindowScrollBar(HWindow, bar);
    if (!made) {
        ReportError("TavEditWindow::TavEditWindow() - Could not allocate a scroll bar");
        return nullptr;
    }
    made->SetRange(1, 1, true);
    made->SetPosition(50, true);
    return made;
}

int16_t TavEditWindow::CharWidth() {
    return TheMainWindow ? TheMainWindow->CharWidth : 0;
}

int16_t TavEditWindow::CharHeight() {
    return TheMainWindow ? TheMainWindow->CharHeight : 0;
}

// ---- The view -------------------------------------------------------------------------------

void TavEditWindow::SetBuffer(TavEditBuffer* buffer) {
    Buffer = buffer;
    ResetView();
}

void TavEditWindow::ResetView() {
    if (!Buffer)
        return;
    TopLine = Buffer->FirstLine;
    TopLineNo = 0;
    LeftColumn = 0;
    FullRepaint();
    UpdateScrollBars();
    UpdateCaret();
}

void TavEditWindow::FontChanged() {
    if (Focused) {
        DestroyCaret();
        CreateCaret(HWindow, nullptr, CaretWidth, CharHeight());
        ShowCaret(HWindow);
    }
    RECT client;
    ClientRect(client);
    RowCount = CharHeight() > 0 ? static_cast<int16_t>(client.bottom / CharHeight()) : 0;
    ColumnCount = CharWidth() > 0 ? static_cast<int16_t>(client.right / CharWidth()) : 0;
    UpdateCaret();
}

void TavEditWindow::FullRepaint() {
    InvalidateRect(HWindow, nullptr, TRUE);
    Update();
}

void TavEditWindow::UpdateCaret() {
    if (!Buffer || !Focused)
        return;
    int64_t dy = int64_t(Buffer->LineNo) - TopLineNo;
    int64_t dx = int64_t(Buffer->CursorCell()) - LeftColumn;
    if (dx < 0 || dy < 0) {
        SetCaretPos(OffScreen, OffScreen);
    } else {
        // A cursor below or right of the window falls outside it; one cell beyond is enough.
        dy = std::min<int64_t>(dy, RowCount + 1);
        dx = std::min<int64_t>(dx, ColumnCount + 1);
        SetCaretPos(ClampToInt(LeftMarginPixels + dx * CharWidth()),
                    ClampToInt(TopMarginPixels + dy * CharHeight()));
    }
    if (TheMainWindow)
        TheMainWindow->SetShellFlag(TavrinEdit::InfoBarDirty);
}

void TavEditWindow::UpdateScrollBars() {
    if (!VertBar || !HorzBar)
        return;
    if (!Buffer || !Focused) {
        VertBar->Hide();
        HorzBar->Hide();
        return;
    }
    LineNumber n = Buffer->LineCount;
    if (Settings.VertScrollBar() && n > 1) {
        VertBar->SetRange(0, ClampToInt(int64_t(n) - 1), false);
        VertBar->SetPosition(ClampToInt(TopLineNo), true);
        VertBar->Show();
    } else {
        VertBar->Hide();
    }
    if (Settings.HorizScrollBar() && n > 1) {
        HorzBar->SetRange(0, HorizontalRange, false);
        HorzBar->SetPosition(LeftColumn, true);
        HorzBar->Show();
    } else {
        HorzBar->Hide();
    }
}

// ---- Scrolling ------------------------------------------------------------------------------

// Only the text area scrolls: the margin strips neither move nor are carried into the cells of
// the first row or column, which they would otherwise overwrite.
void TavEditWindow::ScrollView(int dx, int dy) {
    RECT client;
    ClientRect(client);
    RECT text{client.left + LeftMarginPixels, client.top + TopMarginPixels, client.right,
              client.bottom};
    ScrollWindow(HWindow, dx, dy, &text, &text);
    Update();
    UpdateCaret();
}

void TavEditWindow::MoveThumb(WindowScrollBar* bar, int delta) {
    if (bar)
        bar->SetPosition(bar->Position() + delta, true);
}

int TavEditWindow::ScrollUpOneLine() {
    if (!Buffer || !TopLine || !TopLine->Prev)
        return 0;
    TopLine = TopLine->Prev;
    --TopLineNo;
    MoveThumb(VertBar, -1);
    ScrollView(0, CharHeight());
    return 1;
}

int TavEditWindow::ScrollDownOneLine() {
    if (!Buffer || !TopLine || !TopLine->Next)
        return 0;
    TopLine = TopLine->Next;
    ++TopLineNo;
    MoveThumb(VertBar, 1);
    ScrollView(0, -CharHeight());
    return 1;
}

int TavEditWindow::ScrollLeftOneColumn() {
    if (!Buffer || LeftColumn == 0)
        return 0;
    --LeftColumn;
    MoveThumb(HorzBar, -1);
    ScrollView(CharWidth(), 0);
    return 1;
}

int TavEditWindow::ScrollRightOneColumn() {
    if (!Buffer || LeftColumn >= MaxLeftColumn)
        return 0;
    ++LeftColumn;
    MoveThumb(HorzBar, 1);
    ScrollView(-CharWidth(), 0);
    return 1;
}

// A tile lower than one row (or narrower than one column) still shows the row (column) at its
// top (left), or every key would scroll it back and forth. A one-step scroll that is refused
// (one column at a time stops at MaxLeftColumn) falls back to placing the view.
void TavEditWindow::MakeCursorVisible() {
    if (!Buffer)
        return;
    int64_t n = Buffer->LineNo;
    uint32_t c = Buffer->CursorCell();
    int64_t last = int64_t(TopLineNo) + std::max<int>(RowCount, 1) - 1;
    if (n < TopLineNo || n > last) {
        int scrolled = n + 1 == TopLineNo ? ScrollUpOneLine()
                       : n == last + 1    ? ScrollDownOneLine()
                                          : 0;
        if (!scrolled) {
            ShowPosition(c, Buffer->LineNo);
            return;
        }
    }
    int64_t lastColumn = LeftColumn + std::max<int>(ColumnCount, 1) - 1;
    if (c < LeftColumn || c > lastColumn) {
        int scrolled = c + 1 == LeftColumn   ? ScrollLeftOneColumn()
                       : c == lastColumn + 1 ? ScrollRightOneColumn()
                                             : 0;
        if (!scrolled) {
            ShowPosition(c, Buffer->LineNo);
            return;
        }
    }
    UpdateScrollBars();
    UpdateCaret();
}

void TavEditWindow::ShowPosition(uint32_t column, LineNumber lineNo) {
    if (!Buffer)
        return;
    if (lineNo >= Buffer->LineCount)
        lineNo = Buffer->LineCount - 1;
    if (lineNo < TopLineNo ||
        int64_t(lineNo) > int64_t(TopLineNo) + std::max<int>(RowCount, 1) - 1) {
        TopLineNo = lineNo;
        TopLine = Buffer->LineAt(lineNo);
    }
    // The smallest offset that shows the column as the last visible one.
    uint32_t columns = std::max<int>(ColumnCount, 1);
    LeftColumn = column < columns
                     ? 0
                     : static_cast<uint16_t>(std::min<uint32_t>(column - columns + 1, UINT16_MAX));
    FullRepaint();
    UpdateScrollBars();
    UpdateCaret();
}

void TavEditWindow::SetTopLine(LineNumber n) {
    if (!Buffer)
        return;
    if (n >= Buffer->LineCount)
        n = Buffer->LineCount - 1;
    // The view's own top line is the nearest known line while the thumb is dragged.
    TopLine = Buffer->LineAt(n, TopLine, TopLineNo);
    TopLineNo = n;
    FullRepaint();
    UpdateScrollBars();
    UpdateCaret();
}

void TavEditWindow::SetLeftColumn(uint16_t n) {
    LeftColumn = n;
    FullRepaint();
    UpdateScrollBars();
    UpdateCaret();
}

// The view and the cursor move back by the same number of lines, at most a window's height.
void TavEditWindow::PageUp(bool moveCursor) {
    if (!Buffer || TopLineNo == 0)
        return;
    int k = RowCount;
    TextLine* top = TopLine;
    TextLine* cursorLine = Buffer->CurLine;
    LineNumber cursorLineNo = Buffer->LineNo;
    while (top->Prev && k > 0) {
        if (cursorLine->Prev) {
            cursorLine = cursorLine->Prev;
            --cursorLineNo;
        }
        --TopLineNo;
        top = top->Prev;
        --k;
    }
    FinishPage(top, cursorLine, cursorLineNo, moveCursor);
}

// A page move has found the new top line and the cursor's line: show them.
void TavEditWindow::FinishPage(TextLine* top, TextLine* cursorLine, LineNumber cursorLineNo,
                               bool moveCursor) {
    TopLine = top;
    FullRepaint();
    uint32_t cell = 0;
    if (moveCursor)
        Buffer->SetPosition(Buffer->ColumnAtCell(cursorLine, Buffer->CursorCell(), &cell),
                            cursorLine, cursorLineNo);
    else
        UpdateCaret();
    UpdateScrollBars();
}

void TavEditWindow::PageDown(bool moveCursor) {
    if (!Buffer || int64_t(Buffer->LineCount) <= int64_t(TopLineNo) + RowCount)
        return;
    int k = RowCount;
    TextLine* top = TopLine;
    TextLine* cursorLine = Buffer->CurLine;
    LineNumber cursorLineNo = Buffer->LineNo;
    while (top->Next && k > 0) {
        if (cursorLine->Next) {
            cursorLine = cursorLine->Next;
            ++cursorLineNo;
        }
        ++TopLineNo;
        top = top->Next;
        --k;
    }
    FinishPage(top, cursorLine, cursorLineNo, moveCursor);
}

void TavEditWindow::PageLeft() {
    if (!Buffer)
        return;
    SetLeftColumn(LeftColumn < ColumnCount ? 0 : static_cast<uint16_t>(LeftColumn - ColumnCount));
}

void TavEditWindow::PageRight() {
    if (!Buffer)
        return;
    // No limit of its own; the column offset only has to stay a column.
    SetLeftColumn(static_cast<uint16_t>(std::min(LeftColumn + ColumnCount, int(UINT16_MAX))));
}

// ---- What the document asks -----------------------------------------------------------------

// The fixed edges lie beyond any window of a small screen; a wider window is covered to its edge,
// so that repainting and highlighting never stop short of it.
int TavEditWindow::BeyondRight(int edge) const {
    RECT client;
    GetClientRect(HWindow, &client);
    return std::max<int>(edge, client.right);
}

int TavEditWindow::BeyondBottom(int edge) const {
    RECT client;
    GetClientRect(HWindow, &client);
    return std::max<int>(edge, client.bottom);
}

int64_t TavEditWindow::CursorRow() const {
    return int64_t(Buffer->LineNo) - TopLineNo;
}

// Rows far below the window are placed just below it, so no coordinate overflows.
int TavEditWindow::ClampedRowY(int64_t row) const {
    row = std::clamp<int64_t>(row, -1, RowCount + 1);
    return ClampToInt(TopMarginPixels + row * CharHeight());
}

void TavEditWindow::InvalidateBelowRow(int64_t row) {
    RECT below{LeftMarginPixels, ClampedRowY(row), BeyondRight(FarEdge), BeyondBottom(FarEdge)};
    InvalidateRect(HWindow, &below, TRUE);
    Update();
}

void TavEditWindow::CursorLineChanged(bool fromCursorOn) {
    int64_t row = CursorRow();
    if (row >= 0 && row <= RowCount) {
        int y = ClampedRowY(row);
        RECT band{LeftMarginPixels, y, BeyondRight(BandRight), y + CharHeight()};
        // Characters before the change may change with what follows them (a mark joins the one
        // before it, a byte completes a character): the whole row is drawn again. A byte is a
        // cell otherwise, so the row is drawn from the change on; typed at the end of a line,
        // that is the new cell alone, and nothing in a window that shows other columns.
        if (!ShowsCharacters()) {
            uint16_t from = fromCursorOn ? Buffer->Column : Buffer->ChangedFrom;
            int64_t x = LeftMarginPixels + (int64_t(from) - LeftColumn) * CharWidth();
            band.left = ClampToInt(std::max<int64_t>(x, LeftMarginPixels));
        }
        // The row's text covers what it held before, but a highlight right of its end would be
        // inverted a second time: with a selection the band is erased first. Characters may
        // take fewer cells than their bytes did before.
        bool erase = fromCursorOn || Buffer->HasSelection() || ShowsCharacters();
        if (band.left < band.right) {
            InvalidateRect(HWindow, &band, erase ? TRUE : FALSE);
            Update();
        }
    }
    UpdateCaret();
}

void TavEditWindow::CursorLineSplit() {
    if (Buffer->LineNo > TopLineNo) {
        InvalidateBelowRow(CursorRow() - 1);
        UpdateScrollBars();
        UpdateCaret();
        return;
    }
    // The new line came above the view: the top line's number grew by one.
    ++TopLineNo;
    ScrollUpOneLine();
}

void TavEditWindow::CursorLinesJoined() {
    if (Buffer->LineNo < TopLineNo) {
        // The line below the cursor's is gone. When that was this window's top line it must not
        // be read again: the joined line, now numbered one above, takes its place.
        if (TopLineNo == Buffer->LineNo + 1)
            TopLine = Buffer->CurLine;
        --TopLineNo;
        ScrollDownOneLine();
        return;
    }
    InvalidateBelowRow(CursorRow());
    UpdateScrollBars();
    UpdateCaret();
}

void TavEditWindow::InvertSelectionChange(const TextPosition& from, const TextPosition& to) {
    // A change wholly above or below the view touches no pixel, so it needs no device context.
    LineNumber first = std::min(from.LineNo, to.LineNo);
    LineNumber last = std::max(from.LineNo, to.LineNo);
    if (last < TopLineNo || int64_t(first) > int64_t(TopLineNo) + RowCount)
        return;
    HDC dc = GetDC(HWindow);
    if (!dc)
        return;
    InvertRange(dc, CellAt(from), from.LineNo, CellAt(to), to.LineNo);
    ReleaseDC(HWindow, dc);
}

void TavEditWindow::CharactersChanged() {
    TypedCount = TypedNeeded = 0;
    InvalidateRect(HWindow, nullptr, TRUE);
    MakeCursorVisible();
    UpdateScrollBars();
    UpdateCaret();
}

void TavEditWindow::TextReplaced() {
    RefreshTopLine();
    InvalidateRect(HWindow, nullptr, TRUE);
    MakeCursorVisible();
    UpdateScrollBars();
    UpdateCaret();
}

// Lines came or went in bulk, and the top line may be among those released: take the line that
// now carries the window's top line number (the last line when the text got shorter).
void TavEditWindow::RefreshTopLine() {
    if (TopLineNo >= Buffer->LineCount)
        TopLineNo = Buffer->LineCount - 1;
    TopLine = Buffer->LineAt(TopLineNo);
}

// ---- Painting -------------------------------------------------------------------------------

int16_t TavEditWindow::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(HWindow, &paint);
    if (!dc)
        return 1;
    if (!Buffer) {
        TextOut(dc, 0, 0, "NO BUFFER", 9);
    } else {
        HGDIOBJ oldFont = TheMainWindow ? SelectObject(dc, TheMainWindow->Font) : nullptr;
        PaintLines(dc, paint.rcPaint);
        if (Buffer->HasSelection())
            InvertRange(dc, CellAt(Buffer->Anchor), Buffer->Anchor.LineNo, CellAt(Buffer->Extent),
                        Buffer->Extent.LineNo);
        if (oldFont)
            SelectObject(dc, oldFont);
    }
    EndPaint(HWindow, &paint);
    return 1;
}

bool TavEditWindow::ShowsCharacters() const {
    return Buffer && Buffer->GetCharacterRules();
}

// Where a text position is on screen: its cell.
uint32_t TavEditWindow::CellAt(const TextPosition& at) const {
    return at.Line ? Buffer->CellOf(at.Line, at.Column) : at.Column;
}

// Every row is drawn, the partly visible one below the last included; the update region clips.
// Characters are only looked for on the rows that are to be painted.
void TavEditWindow::PaintLines(HDC dc, const RECT& area) {
    int y = TopMarginPixels;
    const TextLine* line = TopLine;
    for (int row = 0; row <= RowCount && line; ++row, line = line->Next) {
        if (ShowsCharacters()) {
            if (y < area.bottom && y + CharHeight() > area.top)
                PaintCells(dc, y, line);
        } else if (line->Length > LeftColumn)
            TextOut(dc, LeftMarginPixels, y, line->Text + LeftColumn, line->Length - LeftColumn);
        y += CharHeight();
    }
}

// A line of characters from the first one that starts in the view up to the first beyond its
// right edge; a wide character cut by the left edge leaves its visible cell blank.
void TavEditWindow::PaintCells(HDC dc, int y, const TextLine* line) {
    uint32_t cell = 0;
    uint16_t from = Buffer->ColumnAtCell(line, LeftColumn, &cell);
    if (from < line->Length && cell < LeftColumn) {
        from = Buffer->NextColumn(line, from);
        cell = Buffer->CellOf(line, from);
    }
    if (from >= line->Length)
        return;
    uint32_t endCell = 0;
    uint16_t to = Buffer->ColumnAtCell(line, uint32_t(LeftColumn) + ColumnCount + 1, &endCell);
    to = Buffer->NextColumn(line, to);
    int x = LeftMarginPixels + static_cast<int>(cell - LeftColumn) * CharWidth();
    TextOut(dc, x, y, line->Text + from, to - from);
}

void TavEditWindow::InvertRange(HDC dc, uint32_t c1, LineNumber l1, uint32_t c2, LineNumber l2) {
    if (l1 > l2 || (l1 == l2 && c1 > c2)) {
        std::swap(c1, c2);
        std::swap(l1, l2);
    }
    if (l2 < TopLineNo || int64_t(l1) > int64_t(TopLineNo) + RowCount)
        return;
    if (l1 < TopLineNo) {
        l1 = TopLineNo;
        c1 = 0;
    }
    const int cw = CharWidth();
    const int ch = CharHeight();
    uint32_t start = std::max<uint32_t>(c1, LeftColumn);
    int x1 = std::max<int>(LeftMarginPixels + int(start - LeftColumn) * cw, LeftMarginPixels);
    int y = std::max<int>(ClampedRowY(int64_t(l1) - TopLineNo), TopMarginPixels);
    if (l1 == l2) {
        if (c2 > start) {
            RECT cells{x1, y, x1 + int(c2 - start) * cw, y + ch};
            InvertRect(dc, &cells);
        }
        return;
    }
    RECT first{x1, y, BeyondRight(FirstLineRight), y + ch};
    InvertRect(dc, &first);
    y += ch;
    LineNumber whole = std::min<LineNumber>(l2 - l1 - 1, MaxWholeLines);
    if (whole > 0) {
        RECT middle{LeftMarginPixels, y, BeyondRight(BandRight),
                    ClampToInt(y + int64_t(whole) * ch)};
        InvertRect(dc, &middle);
        y = middle.bottom;
    }
    if (c2 < LeftColumn)
        return;
    RECT last{LeftMarginPixels, y, LeftMarginPixels + int(c2 - LeftColumn) * cw, y + ch};
    InvertRect(dc, &last);
}

// ---- Messages -------------------------------------------------------------------------------

int16_t TavEditWindow::OnSetFocus() {
    Focused = 1;
    CreateCaret(HWindow, nullptr, CaretWidth, CharHeight());
    UpdateCaret();
    UpdateScrollBars();
    ShowCaret(HWindow);
    return 1;
}

int16_t TavEditWindow::OnKillFocus() {
    if (TypedCount > 0 && Buffer)
        InsertTyped(); // a character cut short keeps the bytes that came
    DestroyCaret();
    Focused = 0;
    ButtonDown = 0;
    UpdateScrollBars();
    Update();
    return 1;
}

int16_t TavEditWindow::OnSize(RECT& rect, UINT) {
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    RowCount = CharHeight() > 0 ? static_cast<int16_t>(height / CharHeight()) : 0;
    ColumnCount = CharWidth() > 0 ? static_cast<int16_t>(width / CharWidth()) : 0;
    UpdateCaret();
    if (VertBar && HorzBar)
        UpdateScrollBars();
    return 1;
}

// The message carries 16 bits of the thumb; the bar itself knows the whole position.
int TavEditWindow::FullThumbPosition(int bar, int pos) const {
    int tracked = GetScrollTrackPos(HWindow, bar);
    return uint16_t(tracked) == uint16_t(pos) ? tracked : pos;
}

int16_t TavEditWindow::OnVScroll(UINT code, int pos) {
    switch (code) {
    case SB_LINEUP:
        ScrollUpOneLine();
        break;
    case SB_LINEDOWN:
        ScrollDownOneLine();
        break;
    case SB_PAGEUP:
        PageUp(false);
        break;
    case SB_PAGEDOWN:
        PageDown(false);
        break;
    case SB_THUMBTRACK: {
        int64_t p = FullThumbPosition(SB_VERT, pos);
        if (p < 0)
            break;
        if (p + 1 == TopLineNo)
            ScrollUpOneLine();
        else if (p == int64_t(TopLineNo) + 1)
            ScrollDownOneLine();
        else
            SetTopLine(static_cast<LineNumber>(p));
        break;
    }
    default:
        break;
    }
    return 1;
}

int16_t TavEditWindow::OnHScroll(UINT code, int pos) {
    switch (code) {
    case SB_LINEUP:
        ScrollLeftOneColumn();
        break;
    case SB_LINEDOWN:
        ScrollRightOneColumn();
        break;
    case SB_PAGEUP:
        PageLeft();
        break;
    case SB_PAGEDOWN:
        PageRight();
        break;
    case SB_THUMBTRACK: {
        int p = FullThumbPosition(SB_HORZ, pos);
        if (p < 0 || p > UINT16_MAX)
            break;
        if (p + 1 == LeftColumn)
            ScrollLeftOneColumn();
        else if (p == LeftColumn + 1)
            ScrollRightOneColumn();
        else
            SetLeftColumn(static_cast<uint16_t>(p));
        break;
    }
    default:
        break;
    }
    return 1;
}
