/*
 * Checks what an editing window shows of its document: scroll bars, caret, first visible line and
 * column, paging and the pixels left by scrolling. A test has the fixture make a document, shows
 * it in a rectangle and gives the window the focus, then moves the view by direct calls or scroll
 * messages and the cursor through the document. The cursor belongs to the document, but TopLineNo,
 * TopLine and LeftColumn belong to the window, so the two can part until MakeCursorVisible brings
 * the view back. Line and column numbers start at 0, and text starts 3 pixels inside the client
 * area.
 */
#include "ViewFixture.h"

#include "SettingsRecord.h"
#include "TavrinEdit.h"

#include <algorithm>

namespace {

std::string Lines(int count, const std::string& prefix = "line ") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "\r\n" : "") + prefix + std::to_string(i);
    return text;
}

// Reads the style bit, so it tells whether the window has the bar at this moment, whatever the
// settings ask for.
bool BarShown(const TavEditWindow* window, DWORD bar) {
    return (GetWindowLong(window->GetHandle(), GWL_STYLE) & bar) != 0;
}

struct Range {
    int min, max;
    bool operator==(const Range&) const = default;
};
Range RangeOf(const TavEditWindow* window, int bar) {
    Range r{};
    GetScrollRange(window->GetHandle(), bar, &r.min, &r.max);
    return r;
}

} // namespace

TEST_F(ViewTest, ScrollBarsBelongToTheFocusedWindowOnly) {
    TavEditBuffer* document = Document("one\r\ntwo\r\nthree");
    TavEditWindow* left = Show(document, {0, 0, 300, 300});
    TavEditWindow* right = Show(document, {300, 0, 600, 300});
    EXPECT_FALSE(BarShown(left, WS_VSCROLL) || BarShown(left, WS_HSCROLL));
    // Taken before the focus arrives, as the horizontal bar will then take height from the client
    // area.
    int16_t rowsWithoutBars = left->Rows();

    Focus(left);
    EXPECT_TRUE(BarShown(left, WS_VSCROLL));
    EXPECT_TRUE(BarShown(left, WS_HSCROLL));
    // The range ends at the number of the last line, 2 of 0 to 2, because the view may scroll
    // until that line is at the top.
    EXPECT_EQ(RangeOf(left, SB_VERT), (Range{0, 2}));
    // The horizontal range does not depend on the text; the longest line here has five characters.
    EXPECT_EQ(RangeOf(left, SB_HORZ), (Range{0, 1024}));
    EXPECT_LT(left->Rows(), rowsWithoutBars) << "the rows follow the client area the bars leave";
    EXPECT_FALSE(BarShown(right, WS_VSCROLL) || BarShown(right, WS_HSCROLL));

    right->SetTopLine(1);
    document->GotoLine(2);
    Focus(right);
    EXPECT_EQ(driver.CaretOwner(), right->GetHandle());
    EXPECT_EQ(driver.CaretPos().y, 3 + TavEditWindow::CharHeight()) << "at its own view";
    EXPECT_FALSE(BarShown(left, WS_VSCROLL) || BarShown(left, WS_HSCROLL));
    EXPECT_EQ(left->Rows(), rowsWithoutBars);
    EXPECT_TRUE(BarShown(right, WS_VSCROLL) && BarShown(right, WS_HSCROLL));

    Settings.ClearVertScrollBar();
    right->UpdateScrollBars();
    EXPECT_FALSE(BarShown(right, WS_VSCROLL));
    EXPECT_TRUE(BarShown(right, WS_HSCROLL));
}

TEST_F(ViewTest, AOneLineDocumentShowsNoScrollBar) {
    TavEditWindow* window = Show(Document("only line"), {0, 0, 300, 300});
    Focus(window);
    EXPECT_FALSE(BarShown(window, WS_VSCROLL) || BarShown(window, WS_HSCROLL));
}

TEST_F(ViewTest, TheCaretSitsAtTheCursorOrOffTheWindow) {
    TavEditBuffer* document = Document(Lines(40));
    TavEditWindow* window = Show(document, {0, 0, 400, 300});
    Focus(window);
    const int cw = TavEditWindow::CharWidth(), ch = TavEditWindow::CharHeight();
    EXPECT_EQ(driver.CaretOwner(), window->GetHandle());
    EXPECT_EQ(driver.CaretPos().x, 3);
    EXPECT_EQ(driver.CaretPos().y, 3);

    document->GotoLine(2);
    document->SetColumn(4);
    EXPECT_EQ(driver.CaretPos().x, 3 + 4 * cw);
    EXPECT_EQ(driver.CaretPos().y, 3 + 2 * ch);

    // The cursor in column 4 is now left of the view. The caret is then moved to -50, -50, outside
    // the client area, instead of being drawn at a wrong place.
    window->SetLeftColumn(5);
    EXPECT_EQ(driver.CaretPos().x, -50);
    EXPECT_EQ(driver.CaretPos().y, -50);
    window->SetLeftColumn(0);
    window->SetTopLine(3);
    EXPECT_EQ(driver.CaretPos().y, -50) << "cursor above the view";

    // Cleared first, so that finding it set afterwards can only be the work of SetTopLine.
    Main->ClearShellFlag(TavrinEdit::InfoBarDirty);
    window->SetTopLine(0);
    EXPECT_TRUE(Main->TestShellFlag(TavrinEdit::InfoBarDirty));

    window->OnKillFocus();
    EXPECT_NE(driver.CaretOwner(), window->GetHandle());
}

TEST_F(ViewTest, LineScrollingStopsAtTheEndsAndMovesTheThumb) {
    TavEditBuffer* document = Document(Lines(30));
    TavEditWindow* window = Show(document, {0, 0, 400, 200});
    Focus(window);
    HWND hwnd = window->GetHandle();
    EXPECT_EQ(window->ScrollUpOneLine(), 0);
    for (int i = 0; i < 40; ++i)
        SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(window->TopLineNo, 29u) << "the last line at the top";
    EXPECT_EQ(window->TopLine, document->LineAt(29));
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 29);
    SendMessage(hwnd, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(window->TopLineNo, 28u);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 28);

    // Steps of one column stop at MaxLeftColumn, which is 200, so the last 50 messages have no
    // effect.
    for (int i = 0; i < 250; ++i)
        SendMessage(hwnd, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(window->LeftColumn, TavEditWindow::MaxLeftColumn);
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 200);
    // The thumb is not held to that limit and reaches the end of the bar's range.
    SendMessage(hwnd, WM_HSCROLL, SB_THUMBTRACK, 1024);
    EXPECT_EQ(window->LeftColumn, 1024);
    SendMessage(hwnd, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(window->LeftColumn, 1024 + window->Columns());
    SendMessage(hwnd, WM_HSCROLL, SB_PAGEUP, 0);
    // The page up has returned the view to 1024. The view follows the thumb while it is tracked,
    // so the closing position message is ignored and the 3 must not show up in LeftColumn.
    SendMessage(hwnd, WM_HSCROLL, SB_THUMBPOSITION, 3);
    EXPECT_EQ(window->LeftColumn, 1024);
    SendMessage(hwnd, WM_VSCROLL, SB_THUMBTRACK, 7);
    EXPECT_EQ(window->TopLineNo, 7u);
    EXPECT_EQ(window->TopLine, document->LineAt(7));
}

// Scrolling moves pixels instead of drawing them: the result must be what a full repaint draws,
// the highlight of a selection included.
TEST_F(ViewTest, ScrolledPixelsMatchAFullRepaint) {
    // Descenders reach the bottom of a cell, where the top margin would land.
    TavEditBuffer* document = Document(Lines(30, "gypsy jumping quietly "));
    TavEditWindow* window = Show(document, {0, 0, 400, 200});
    Focus(window);
    document->SetSelection(3, document->LineAt(1), 6, document->LineAt(9));
    // UpdateWindow paints before it returns, so the pixels read next are those of the finished
    // repaint.
    auto repainted = [&] {
        InvalidateRect(window->GetHandle(), nullptr, TRUE);
        UpdateWindow(window->GetHandle());
        return Pixels(window->GetHandle());
    };
    using Step = int (TavEditWindow::*)();
    // The order matters: up and left can move only because down and right went before them, and
    // each step must return 1 to show that it really scrolled.
    for (Step step : {&TavEditWindow::ScrollDownOneLine, &TavEditWindow::ScrollRightOneColumn,
                      &TavEditWindow::ScrollUpOneLine, &TavEditWindow::ScrollLeftOneColumn}) {
        ASSERT_EQ((window->*step)(), 1);
        // Must be read before repainted() runs, which draws over the scrolled picture.
        std::vector<uint32_t> scrolled = Pixels(window->GetHandle());
        EXPECT_EQ(scrolled, repainted());
    }
}

TEST_F(ViewTest, PagingMovesViewAndCursorTogether) {
    TavEditBuffer* document = Document(Lines(50));
    TavEditWindow* window = Show(document, {0, 0, 400, 200});
    Focus(window);
    const LineNumber rows = window->Rows();
    ASSERT_GT(rows, 2u);
    document->GotoLine(1);
    document->SetColumn(3);
    // The argument true takes the cursor along with the view; false, as used further down, moves
    // the view alone.
    window->PageUp(true);
    EXPECT_EQ(document->LineNo, 1u) << "PageUp at the top leaves the cursor";

    window->PageDown(true);
    EXPECT_EQ(window->TopLineNo, rows);
    // The cursor keeps its row: it was one line below the top, and the top is now line number
    // rows.
    EXPECT_EQ(document->LineNo, 1 + rows);
    EXPECT_EQ(document->Column, 3);
    EXPECT_EQ(document->CurLine, document->LineAt(1 + rows));
    window->PageDown(false);
    EXPECT_EQ(window->TopLineNo, 2 * rows);
    EXPECT_EQ(document->LineNo, 1 + rows) << "the bar's page moves only the view";

    window->SetTopLine(50 - rows);
    window->PageDown(true);
    EXPECT_EQ(window->TopLineNo, 50 - rows) << "nothing lies below the window";
    window->PageUp(true);
    EXPECT_EQ(window->TopLineNo, 50 - 2 * rows);
    EXPECT_EQ(window->TopLine, document->LineAt(50 - 2 * rows));
}

TEST_F(ViewTest, TheViewFollowsTheCursor) {
    // The numbered lines are 0 to 59, which makes the long line number 60.
    TavEditBuffer* document = Document(Lines(60) + "\r\n" + std::string(150, 'w'));
    TavEditWindow* window = Show(document, {0, 0, 400, 200});
    Focus(window);
    const LineNumber rows = window->Rows();
    document->GotoLine(rows);
    window->MakeCursorVisible();
    EXPECT_EQ(window->TopLineNo, 1u) << "one line below: scroll by one";
    document->GotoLine(rows + 11);
    window->MakeCursorVisible();
    EXPECT_EQ(window->TopLineNo, rows + 11) << "a jump: the cursor's line goes to the top";
    EXPECT_EQ(window->TopLine, document->CurLine);

    document->GotoLine(60);
    document->EndOfLine();
    window->MakeCursorVisible();
    // Column 150 has to be the last visible one. In a window of 40 columns, for example, the left
    // column becomes 111, and 111 to 150 are shown.
    EXPECT_EQ(window->LeftColumn, 150 - window->Columns() + 1);
    document->SetColumn(0);
    window->MakeCursorVisible();
    EXPECT_EQ(window->LeftColumn, 0);
    document->SetColumn(static_cast<uint16_t>(window->Columns()));
    window->MakeCursorVisible();
    EXPECT_EQ(window->LeftColumn, 1) << "one column right: scroll by one";
    EXPECT_EQ(driver.CaretPos().x, 3 + (window->Columns() - 1) * TavEditWindow::CharWidth());
}

// One-column scrolling stops at column 200; the cursor must stay in view beyond it. A tile lower
// than one row, or narrower than one column, shows the cursor's position without flipping.
TEST_F(ViewTest, TheCursorStaysInViewPastColumnTwoHundredAndInATinyTile) {
    TavEditBuffer* document = Document(Lines(10) + "\r\n" + std::string(400, 'w'));
    TavEditWindow* window = Show(document, {0, 0, 300, 200});
    Focus(window);
    document->GotoLine(10);
    // Runs up to and including 400, the position after the last character, where the cursor may
    // also stand.
    for (uint16_t c = 0; c <= 400; ++c) {
        document->SetColumn(c);
        window->MakeCursorVisible();
        ASSERT_GE(c, window->LeftColumn) << "column " << c;
        ASSERT_LT(c, window->LeftColumn + window->Columns()) << "column " << c;
    }

    const struct {
        RECT at;
        const char* tile;
    } tiny[] = {
        {{0, 0, 300, TavEditWindow::CharHeight() - 1}, "lower than a row"},
        {{0, 0, TavEditWindow::CharWidth() - 1, 200}, "narrower than a column"},
    };
    for (const auto& t : tiny) {
        SCOPED_TRACE(t.tile);
        TavEditWindow* small = Show(document, t.at);
        document->GotoLine(5);
        document->SetColumn(3);
        small->MakeCursorVisible();
        const LineNumber top = small->TopLineNo;
        const uint16_t left = small->LeftColumn;
        // Rows() is a whole-number division and gives 0 for a tile this low. Counting at least one
        // row means that the line at the top passes as shown.
        EXPECT_TRUE(top <= 5 && 5 < top + std::max<int>(small->Rows(), 1)) << "top " << top;
        EXPECT_TRUE(left <= 3 && 3 < left + std::max<int>(small->Columns(), 1)) << "left " << left;
        // Nothing moves the cursor between these calls, so the view must already have settled; a
        // view that found neither position good enough would jump to and fro.
        for (int key = 0; key < 3; ++key) {
            small->MakeCursorVisible();
            EXPECT_EQ(small->TopLineNo, top) << "after key " << key;
            EXPECT_EQ(small->LeftColumn, left) << "after key " << key;
        }
    }
}

// Line numbers and scroll positions are 32-bit: dragging the thumb to the end of a document of
// more than 65536 lines shows its last line, though the message carries only 16 bits.
TEST_F(ViewTest, TheThumbReachesEveryLineOfALongDocument) {
    // The last line is 69999; cut to 16 bits that would be 4463.
    const LineNumber count = 70000;
    std::string text;
    for (LineNumber i = 0; i + 1 < count; ++i)
        text += "L\r\n";
    text += "last";
    TavEditBuffer* document = Document(text);
    ASSERT_EQ(document->LineCount, count);
    TavEditWindow* window = Show(document, {0, 0, 400, 300});
    Focus(window);
    EXPECT_EQ(RangeOf(window, SB_VERT), (Range{0, int(count - 1)}));

    RECT frame = driver.WindowRect(window->GetHandle());
    int barX = frame.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    POINT grab{barX, frame.top + 1 + GetSystemMetrics(SM_CYVSCROLL) + 3};
    driver.MouseDownScreen(grab);
    // Far below the bar's end, so the thumb is pushed to the end of its range.
    driver.MouseMoveScreen(POINT{barX, frame.bottom + 50});
    driver.RunUntilIdle();
    EXPECT_EQ(window->TopLineNo, count - 1);
    EXPECT_EQ(window->TopLine, document->LineAt(count - 1));
    // Letting go sends one more thumb message, whose 16 bits cannot hold the line number; obeying
    // it would throw the view back.
    driver.MouseUpScreen(POINT{barX, frame.bottom + 50});
    driver.RunUntilIdle();
    EXPECT_EQ(window->TopLineNo, count - 1) << "the final thumb position changes nothing";
    EXPECT_EQ(GetScrollPos(window->GetHandle(), SB_VERT), int(count - 1));
    // Looks for drawn pixels in the four cells where the word "last" must stand, since right
    // numbers alone do not prove that the line was painted.
    EXPECT_GT(InkIn(window->GetHandle(), Cells(window, 0, 0, 4)), 0);
}

TEST_F(ViewTest, AFontChangeTakesEffectAtOnce) {
    TavEditBuffer* document = Document(Lines(40));
    TavEditWindow* window = Show(document, {0, 0, 400, 300});
    Focus(window);
    document->GotoLine(1);
    document->SetColumn(2);
    // Doubles the sizes the main window holds; FontChanged then has to bring rows, columns and
    // caret in line with them.
    Main->CharWidth = static_cast<int16_t>(Main->CharWidth * 2);
    Main->CharHeight = static_cast<int16_t>(Main->CharHeight * 2);
    window->FontChanged();
    RECT client = driver.ClientRect(window->GetHandle());
    EXPECT_EQ(window->Rows(), client.bottom / Main->CharHeight);
    EXPECT_EQ(window->Columns(), client.right / Main->CharWidth);
    // Only the cell size doubles, while the margin of 3 pixels stays.
    EXPECT_EQ(driver.CaretPos().x, 3 + 2 * Main->CharWidth);
    EXPECT_EQ(driver.CaretPos().y, 3 + Main->CharHeight);
    EXPECT_TRUE(driver.CaretShown());
}
