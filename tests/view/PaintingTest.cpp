#include "ViewFixture.h"

#include "TavrinEdit.h"

#include <cstdlib>

namespace {

std::string Numbered(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "\r\n" : "") + std::string("row ") + std::to_string(i) + " of the text";
    return text;
}

} // namespace

TEST_F(ViewTest, ADocumentDrawsItsLinesAndNothingElse) {
    TavEditBuffer* document = Document("Hello\r\n\r\nWorld wide\r\nxy");
    TavEditWindow* window = Show(document, {0, 0, 400, 200});
    HWND hwnd = window->GetHandle();
    driver.SavePng(Main->GetHandle(), "view-lines.png");
    EXPECT_GT(InkIn(hwnd, Cells(window, 0, 0, 5)), 0);
    EXPECT_EQ(InkIn(hwnd, Cells(window, 0, 5, 40)), 0) << "nothing right of a line's end";
    EXPECT_EQ(InkIn(hwnd, Cells(window, 1, 0, 40)), 0) << "an empty line";
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(InkIn(hwnd, Cells(window, 2, c, c + 1)) > 0, c != 5) << "column " << c;
    EXPECT_EQ(InkIn(hwnd, Cells(window, 4, 0, 40)), 0) << "below the last line";
    const int width = driver.ClientRect(hwnd).right;
    EXPECT_EQ(InkIn(hwnd, {0, 0, width, window->TopMargin()}), 0) << "the top margin";

    window->SetLeftColumn(6);
    EXPECT_EQ(InkIn(hwnd, Cells(window, 0, 0, 40)), 0) << "a line shorter than the left column";
    EXPECT_GT(InkIn(hwnd, Cells(window, 2, 0, 4)), 0) << "\"wide\" from the left margin";
    EXPECT_EQ(InkIn(hwnd, Cells(window, 2, 4, 40)), 0);
}

TEST_F(ViewTest, AWindowWithoutADocumentSaysSo) {
    Focus(Show(Document("x"), {0, 0, 200, 100}));
    TavEditWindow* bare = new TavEditWindow(Main, 999);
    MoveWindow(bare->GetHandle(), 200, 0, 200, 100, TRUE);
    driver.RunUntilIdle();
    EXPECT_GT(InkIn(bare->GetHandle(), {0, 0, 60, 14}), 0);
    bare->ResetView();
    bare->UpdateScrollBars();
    EXPECT_EQ(bare->TopLine, nullptr);
    EXPECT_EQ(bare->ScrollDownOneLine(), 0);
}

// What the screen holds is the text plus one inversion of every selected cell: a selection made,
// extended, shrunk and removed leaves exactly those pixels inverted, and removing it restores
// every pixel.
TEST_F(ViewTest, TheSelectionIsAnExactInversion) {
    TavEditBuffer* document = Document(Numbered(12));
    TavEditWindow* window = Show(document, {0, 0, 400, 240});
    Focus(window);
    HWND hwnd = window->GetHandle();
    const std::vector<uint32_t> plain = Pixels(hwnd);
    const int width = driver.ClientRect(hwnd).right;
    const int cw = TavEditWindow::CharWidth(), ch = TavEditWindow::CharHeight();
    auto inverted = [&](int x, int y) {
        int row = (y - 3) / ch, x0 = 3 + 3 * cw, x1 = 3 + 2 * cw;
        if (y < 3 || x < 3)
            return false;
        return (row == 5 && x >= x0) || row == 6 || (row == 7 && x < x1);
    };

    document->SetSelection(3, document->LineAt(5), 2, document->LineAt(6));
    document->ExtendSelection(2, document->LineAt(7));
    std::vector<uint32_t> shown = Pixels(hwnd);
    int wrong = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        int x = int(i) % width, y = int(i) / width;
        uint32_t expected = inverted(x, y) ? plain[i] ^ 0xFFFFFF : plain[i];
        wrong += shown[i] != expected;
    }
    EXPECT_EQ(wrong, 0);
    driver.SavePng(hwnd, "view-selection.png");

    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    EXPECT_EQ(Pixels(hwnd), shown) << "a repaint puts the highlight back once";

    document->ClearSelection();
    EXPECT_EQ(Pixels(hwnd), plain);
}

TEST_F(ViewTest, SelectionEdgesAboveAndLeftOfTheView) {
    TavEditBuffer* document = Document(Numbered(20));
    TavEditWindow* window = Show(document, {0, 0, 400, 240});
    HWND hwnd = window->GetHandle();
    window->SetTopLine(4);
    window->SetLeftColumn(5);
    const std::vector<uint32_t> plain = Pixels(hwnd);
    const int width = driver.ClientRect(hwnd).right;
    const int ch = TavEditWindow::CharHeight();
    HDC dc = GetDC(hwnd);
    window->InvertRange(dc, 9, 2, 3, 5); // starts above the view, ends left of it
    std::vector<uint32_t> shown = Pixels(hwnd);
    for (POINT p : {POINT{3, 3}, POINT{width - 1, 3 + ch - 1}})
        EXPECT_EQ(shown[p.y * width + p.x], plain[p.y * width + p.x] ^ 0xFFFFFF)
            << "the top row, from column 0, to the edge: " << p.x << "," << p.y;
    for (POINT p : {POINT{2, 3}, POINT{3, 2}, POINT{3, 3 + ch}, POINT{width - 1, 3 + ch}})
        EXPECT_EQ(shown[p.y * width + p.x], plain[p.y * width + p.x])
            << "margins and the last line, which ends left of the view: " << p.x << "," << p.y;
    window->InvertRange(dc, 9, 2, 3, 5);
    EXPECT_EQ(Pixels(hwnd), plain);
    window->InvertRange(dc, 4, 6, 4, 6);
    EXPECT_EQ(Pixels(hwnd), plain) << "an empty range";
    ReleaseDC(hwnd, dc);
}

TEST_F(ViewTest, AChangeShowsAtOnceInEveryWindowOfTheDocument) {
    TavEditBuffer* document = Document("ab\r\ncd\r\nef");
    TavEditWindow* first = Show(document, {0, 0, 300, 200});
    TavEditWindow* second = Show(document, {300, 0, 600, 200});
    Focus(first);
    document->GotoLine(1);
    document->EndOfLine();
    // No message is run between the change and the look.
    ASSERT_EQ(document->InsertBytes("WXYZ", 4), 0);
    for (TavEditWindow* w : {first, second})
        EXPECT_GT(InkIn(w->GetHandle(), Cells(w, 1, 2, 6)), 0);
    document->SplitLine(true);
    for (TavEditWindow* w : {first, second})
        EXPECT_GT(InkIn(w->GetHandle(), Cells(w, 3, 0, 2)), 0) << "\"ef\" moved down a row";
    document->DeleteBack();
    document->DeleteBack();
    for (TavEditWindow* w : {first, second}) {
        RECT afterY = Cells(w, 1, 5, 20);
        afterY.left += TavEditWindow::CaretWidth; // the focused window's caret stands there
        EXPECT_EQ(InkIn(w->GetHandle(), afterY), 0) << "the Z is gone";
        EXPECT_EQ(InkIn(w->GetHandle(), Cells(w, 3, 0, 20)), 0);
    }
    EXPECT_EQ(driver.CaretOwner(), first->GetHandle());
    EXPECT_EQ(driver.CaretPos().x, 3 + 5 * TavEditWindow::CharWidth());
}

// A window whose top line the buffer releases takes the line that now has its number; under
// AddressSanitizer any read of the released line fails the test.
TEST_F(ViewTest, AWindowNeverReadsAReleasedTopLine) {
    TavEditBuffer* document = Document(Numbered(30));
    TavEditWindow* editing = Show(document, {0, 0, 300, 200});
    TavEditWindow* below = Show(document, {300, 0, 600, 200});
    Focus(editing);
    // A bulk change leaves the repaint to the window's next update; a join repaints at once.
    auto consistent = [&](TavEditWindow* w, bool bulk = false) {
        if (bulk)
            driver.RunUntilIdle();
        EXPECT_LT(w->TopLineNo, document->LineCount);
        EXPECT_EQ(w->TopLine, document->LineAt(w->TopLineNo));
        std::vector<uint32_t> drawn = Pixels(w->GetHandle());
        InvalidateRect(w->GetHandle(), nullptr, TRUE);
        UpdateWindow(w->GetHandle());
        EXPECT_EQ(Pixels(w->GetHandle()), drawn) << "what is shown is what a repaint draws";
    };

    below->SetTopLine(5);
    document->GotoLine(4);
    document->EndOfLine();
    ASSERT_EQ(document->DeleteForward(), 1); // line 5 joins line 4 and is released
    EXPECT_EQ(below->TopLineNo, 5u);
    consistent(below);

    below->SetTopLine(6);
    document->GotoLine(6);
    document->SetColumn(0);
    ASSERT_EQ(document->DeleteBack(), 1); // the top line itself joins the line above
    consistent(below);

    below->SetTopLine(12);
    document->SetSelection(2, document->LineAt(11), 1, document->LineAt(15));
    document->DeleteSelection(); // the cursor ends one line above the view, which scrolls back
    EXPECT_EQ(below->TopLineNo, 11u);
    consistent(below, true);
    consistent(editing, true);

    below->SetTopLine(20);
    document->SetSelection(0, document->LineAt(3), 0, document->LineAt(document->LineCount - 1));
    document->DeleteSelection();
    EXPECT_EQ(document->LineCount, 4u);
    consistent(below, true);
}

// Lines split or joined above a window change the number of its top line; the window keeps its
// top line and number in step and shows what a repaint would.
TEST_F(ViewTest, EditsAboveAWindowKeepItsTopLineInStep) {
    TavEditBuffer* document = Document(Numbered(40));
    TavEditWindow* editing = Show(document, {0, 0, 300, 120});
    TavEditWindow* below = Show(document, {300, 0, 600, 200});
    Focus(editing);
    struct Case {
        const char* what;
        LineNumber cursorLine;
        std::function<void()> edit;
    } cases[] = {
        {"split above", 3, [&] { document->SplitLine(true); }},
        {"split just above", 19, [&] { document->SplitLine(true); }},
        {"join above", 3, [&] { document->DeleteForward(); }},
    };
    for (const Case& c : cases) {
        below->SetTopLine(20);
        document->GotoLine(c.cursorLine);
        document->EndOfLine();
        c.edit();
        EXPECT_EQ(below->TopLine, document->LineAt(below->TopLineNo)) << c.what;
        std::vector<uint32_t> drawn = Pixels(below->GetHandle());
        InvalidateRect(below->GetHandle(), nullptr, TRUE);
        UpdateWindow(below->GetHandle());
        EXPECT_EQ(Pixels(below->GetHandle()), drawn) << c.what;
    }
}

// A window wider than the fixed edges of the highlight and of the repainted bands is covered to
// its own edge.
TEST_F(ViewTest, AVeryWideWindowIsHighlightedAndRepaintedToItsEdge) {
    MoveWindow(Main->GetHandle(), 0, 0, 3600, 300, TRUE);
    const int cw = TavEditWindow::CharWidth();
    const int columns = 3400 / cw;
    TavEditBuffer* document = Document("a" + std::string(columns, 'l') + "\r\nb\r\nc\r\nd");
    TavEditWindow* window = Show(document, {0, 0, 3500, 200});
    Focus(window);
    HWND hwnd = window->GetHandle();
    const int far = 3 + (columns - 1) * cw; // the line's last cell, right of x = 3000
    ASSERT_GT(far, 3000);
    RECT lastCell = Cells(window, 0, columns, columns + 1);
    EXPECT_GT(InkIn(hwnd, lastCell), 0);
    document->SetColumn(0);
    document->DeleteForward();
    EXPECT_EQ(InkIn(hwnd, lastCell), 0) << "the line's tail moved left, right of x = 3000 too";

    const std::vector<uint32_t> plain = Pixels(hwnd);
    const int width = driver.ClientRect(hwnd).right;
    document->SetSelection(0, document->LineAt(0), 1, document->LineAt(3));
    std::vector<uint32_t> shown = Pixels(hwnd);
    int y = 3 + TavEditWindow::CharHeight() + 1; // a whole line of the selection
    EXPECT_EQ(shown[y * width + width - 1], plain[y * width + width - 1] ^ 0xFFFFFF);
    document->ClearSelection();
    EXPECT_EQ(Pixels(hwnd), plain);
}

// Bytes put into a line move only what stands from their column on: the cells before it keep
// their pixels (here a mark painted over them, which a repaint of the whole row would wipe), and
// from the column on the row shows what a full repaint shows.
TEST_F(ViewTest, BytesPutIntoALineRepaintTheRowFromTheirColumnOn) {
    int top = 0;
    for (int column : {0, 3, 6}) {
        SCOPED_TRACE(column);
        TavEditBuffer* document = Document("abcdef\r\nnext");
        TavEditWindow* window = Show(document, {0, top, 300, top + 80});
        top += 80;
        HWND hwnd = window->GetHandle();
        document->SetColumn(uint16_t(column));
        RECT before = Cells(window, 0, 0, column);
        HDC dc = GetDC(hwnd);
        HBRUSH mark = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &before, mark);
        DeleteObject(mark);
        ReleaseDC(hwnd, dc);

        ASSERT_EQ(document->InsertBytes("XY", 2), 0);
        int marked = 0;
        for (int y = before.top; y < before.bottom; ++y)
            for (int x = before.left; x < before.right; ++x)
                marked += (driver.PixelAt(hwnd, {x, y}) & 0xFFFFFF) == RGB(255, 0, 0);
        EXPECT_EQ(marked, (before.right - before.left) * (before.bottom - before.top));

        RECT after = Cells(window, 0, column, 20);
        std::vector<uint32_t> shown;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint32_t> pixels;
            for (int y = after.top; y < after.bottom; ++y)
                for (int x = after.left; x < after.right; ++x)
                    pixels.push_back(driver.PixelAt(hwnd, {x, y}));
            if (pass == 1) {
                EXPECT_EQ(pixels, shown) << "from the column on, as a full repaint draws it";
            }
            shown = pixels;
            InvalidateRect(hwnd, nullptr, TRUE);
            UpdateWindow(hwnd);
        }
        EXPECT_GT(InkIn(hwnd, Cells(window, 0, column, column + 2)), 0) << "XY";
        EXPECT_GT(InkIn(hwnd, Cells(window, 0, 7, 8)), 0) << "the row is 8 cells long";
    }
}
