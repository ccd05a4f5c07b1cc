/*
 * Drives the window manager through Win32 calls and checks the outcome in the pixels it leaves,
 * the messages it logs and the rectangles it presents. A test typically creates windows, installs
 * a painter with Handle, and calls driver.RunUntilIdle to let the first paint finish, so that
 * later counts and pixels belong to the step under test. It then changes something and reads back
 * through the driver or the API. Update regions have to be read before the next idle run, because
 * painting validates them. Rectangles are half-open throughout, so many checks look at the last
 * pixel inside an edge and the first one outside it.
 */
#include "UserTestSupport.h"
#include "user/PaintManager.h"
#include "user/UserState.h"

#include <vector>

namespace {
using PaintingTest = UserTest;

constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 160, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

TEST_F(PaintingTest, PaintIsClippedToWhatWasInvalidated) {
    HWND top = MakeTopLevel();
    int paints = 0;
    Handle(top, SolidPainter{Blue, &paints});
    driver.RunUntilIdle();
    ASSERT_EQ(paints, 1);
    ASSERT_EQ(driver.PixelAt(top, {15, 15}), Blue);

    RECT paintRect{};
    // The update rectangle is read before SolidPainter gets the message, since painting validates
    // the window and would leave nothing to read.
    Handle(top, [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_PAINT) {
            RECT update{};
            GetUpdateRect(h, &update, FALSE);
            paintRect = update;
        }
        return SolidPainter{Red, &paints}(h, m, w, l);
    });
    RECT area{10, 10, 30, 20};
    InvalidateRect(top, &area, FALSE);
    InvalidateRect(top, &area, FALSE); // twice is still one paint
    driver.RunUntilIdle();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(paintRect.left, 10);
    EXPECT_EQ(paintRect.bottom, 20);
    // The area {10, 10, 30, 20} covers columns 10 to 29 and rows 10 to 19. So (10, 10) and (29,
    // 19) are its opposite corners, while x = 30, x = 9 and y = 20 each lie one pixel outside and
    // keep the first paint's blue.
    EXPECT_EQ(driver.PixelAt(top, {10, 10}), Red);
    EXPECT_EQ(driver.PixelAt(top, {29, 19}), Red);
    EXPECT_EQ(driver.PixelAt(top, {30, 19}), Blue);
    EXPECT_EQ(driver.PixelAt(top, {9, 10}), Blue);
    EXPECT_EQ(driver.PixelAt(top, {15, 20}), Blue);
    EXPECT_GT(driver.PresentCount(top), 0) << "painted pixels reach the host";
}

TEST_F(PaintingTest, UpdateWindowPaintsAtOnceAndEraseFollowsTheRequest) {
    HWND top = MakeTopLevel();
    int paints = 0;
    Handle(top, SolidPainter{Blue, &paints});
    driver.RunUntilIdle();
    // The first paint may have logged an erase of its own; clearing the log leaves just those
    // caused by the calls below.
    ClearLog();
    InvalidateRect(top, nullptr, FALSE);
    UpdateWindow(top);
    EXPECT_EQ(paints, 2);
    EXPECT_TRUE(Logged(WM_ERASEBKGND).empty());
    // The last argument asks for an erase before the paint. The log still holds nothing from the
    // FALSE request above, so a size of 1 belongs to this one.
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    EXPECT_EQ(Logged(WM_ERASEBKGND).size(), 1u);
    UpdateWindow(top);
    EXPECT_EQ(paints, 3) << "nothing invalid, nothing painted";
}

TEST_F(PaintingTest, ParentThatClipsChildrenNeverPaintsOverThem) {
    HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = MakeChild(top, 1, {20, 20, 60, 60});
    Handle(top, SolidPainter{Red, nullptr});
    Handle(child, SolidPainter{Green, nullptr});
    driver.RunUntilIdle();
    // Both windows are already painted here. If the parent's erase or red fill ignored the
    // clipping, it would cover the child's green, and (30, 30) lies inside the child at 20 to 60.
    InvalidateRect(top, nullptr, TRUE);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.PixelAt(top, {30, 30}), Green);
    EXPECT_EQ(driver.PixelAt(top, {10, 10}), Red);
}

TEST_F(PaintingTest, ShowingAScrollBarSendsSizeAndShrinksTheClientArea) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {0, 0, 200, 100});
    ASSERT_EQ(driver.ClientRect(child).right, 200);
    ClearLog();

    ShowScrollBar(child, SB_VERT, TRUE);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(driver.ClientRect(child).right, 200 - bar);
    ASSERT_EQ(Logged(WM_SIZE).size(), 1u);
    // The low word of WM_SIZE's lParam carries the new client width, so the message must be sent
    // with the strip already taken off.
    EXPECT_EQ(LOWORD(Logged(WM_SIZE)[0].lParam), 200 - bar);
    EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_VSCROLL);

    ShowScrollBar(child, SB_VERT, TRUE);
    EXPECT_EQ(Logged(WM_SIZE).size(), 1u) << "no change, no message";

    // A bar whose range is empty disappears; a range brings it back.
    SetScrollRange(child, SB_VERT, 1, 1, TRUE);
    // Minimum and maximum are both 1, so the vertical bar gives its strip back: the client is 200
    // wide again and a second WM_SIZE reports it.
    EXPECT_EQ(driver.ClientRect(child).right, 200);
    EXPECT_EQ(Logged(WM_SIZE).size(), 2u);
    // The horizontal bar was not shown before; setting a non-empty range is enough to bring it in,
    // and it costs height instead of width.
    SetScrollRange(child, SB_HORZ, 0, 3000000, FALSE);
    EXPECT_EQ(driver.ClientRect(child).bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
    // 2999999 is inside the range, so it is not clamped, and it is far above 65535, so storage cut
    // to 16 bits would return another number.
    SetScrollPos(child, SB_HORZ, 2999999, TRUE);
    EXPECT_EQ(GetScrollPos(child, SB_HORZ), 2999999) << "positions are 32-bit";
    int lo = 0, hi = 0;
    GetScrollRange(child, SB_HORZ, &lo, &hi);
    EXPECT_EQ(hi, 3000000);
}

// Paints horizontal bands: row y gets a grey level that names y / 10.
struct BandPainter {
    // Borrowed from the test, which must keep the vector alive for as long as the window can still
    // paint.
    std::vector<RECT>* paintRects;
    std::optional<LRESULT> operator()(HWND hwnd, UINT message, WPARAM, LPARAM) const {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        // BeginPaint clips the DC to the update region. The loop below therefore fills each band
        // of the client, yet just the invalid part changes on screen, and rcPaint records which
        // part that was.
        HDC dc = BeginPaint(hwnd, &ps);
        paintRects->push_back(ps.rcPaint);
        RECT client;
        GetClientRect(hwnd, &client);
        // In a client 100 high the bands start at 0, 10 and so on up to 90, so row 45 reads
        // RGB(40, 40, 40). A client taller than 260 would pass 255 and the levels would repeat.
        for (int y = 0; y < client.bottom; y += 10) {
            RECT band{0, y, client.right, y + 10};
            HBRUSH brush = CreateSolidBrush(RGB(y, y, y));
            FillRect(dc, &band, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
};

TEST_F(PaintingTest, ScrollWindowMovesPixelsAndRepaintsOnlyTheExposedStrip) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {0, 0, 100, 100});
    std::vector<RECT> paints;
    Handle(child, BandPainter{&paints});
    driver.RunUntilIdle();
    ASSERT_EQ(paints.size(), 1u);
    // Mark a pixel the band painter would never paint, to see it travel.
    HDC dc = GetDC(child);
    // A single pixel at (50, 55), inside the band of level 50. Scrolling up by 10 must bring it to
    // (50, 45).
    RECT mark{50, 55, 51, 56};
    HBRUSH red = CreateSolidBrush(Red);
    FillRect(dc, &mark, red);
    DeleteObject(red);
    ReleaseDC(child, dc);

    ScrollWindow(child, 0, -10, nullptr, nullptr);
    EXPECT_EQ(driver.PixelAt(child, {50, 45}), Red) << "pixels moved up by 10";
    // Row 0 now shows what stood in row 10, the first row of the band with level 10.
    EXPECT_EQ(driver.PixelAt(child, {5, 0}), RGB(10, 10, 10));
    RECT update{};
    // Read before the idle run, while the exposed strip is still invalid. Moving up by 10 leaves
    // rows 90 to 99 without a source, across the full width.
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update.top, 90);
    EXPECT_EQ(update.bottom, 100);
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 100);
    driver.RunUntilIdle();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[1].top, 90);
    // The painter fills the band at 40 again during this paint. Without clipping to the strip,
    // that grey would have replaced the red pixel.
    EXPECT_EQ(driver.PixelAt(child, {50, 45}), Red) << "the repaint stayed in the strip";
    EXPECT_EQ(driver.PixelAt(child, {5, 95}), RGB(90, 90, 90));
}

TEST_F(PaintingTest, ScrollWindowKeepsPixelsOutsideTheClipRectangle) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {0, 0, 100, 100});
    std::vector<RECT> paints;
    Handle(child, BandPainter{&paints});
    driver.RunUntilIdle();
    // The editor's one-line scroll: the whole client moves, but the 3-pixel margins stay.
    RECT clip{3, 3, 103, 103};
    // The scroll goes down by 10, and the clip limits which pixels may change. At (5, 25) the
    // content of row 15 arrives, level 10; at (1, 25), left of the clip, level 20 stays.
    ScrollWindow(child, 0, 10, nullptr, &clip);
    EXPECT_EQ(driver.PixelAt(child, {1, 25}), RGB(20, 20, 20)) << "left margin kept";
    EXPECT_EQ(driver.PixelAt(child, {5, 25}), RGB(10, 10, 10));
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    // The moved image starts at row 10, so rows 0 to 9 are exposed, and the clip cuts that to 3 to
    // 9. Rows 10 to 12 are filled from rows 0 to 2, which lie outside the clip but still serve as
    // source, so they need no repaint.
    EXPECT_EQ(update.top, 3);
    EXPECT_EQ(update.bottom, 10);
    EXPECT_EQ(update.left, 3);
}

TEST_F(PaintingTest, FixedFontTextIsCountTimesAverageWidthWide) {
    HWND top = MakeTopLevel();
    Handle(top, SolidPainter{White, nullptr});
    driver.RunUntilIdle();
    HDC dc = GetDC(top);
    ASSERT_NE(dc, nullptr);
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    ASSERT_GT(tm.tmAveCharWidth, 0);
    // Wide and narrow letters are mixed, so a proportional font would not come out at ten average
    // widths. The count of 10 leaves out the terminating null.
    const char text[] = "MiWil.0123";
    const int n = 10;
    // With an opaque background TextOut fills the cells behind the glyphs in red, which makes the
    // width of the text visible as pixels.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, Red);
    TextOut(dc, 0, 0, text, n);
    SIZE extent{};
    GetTextExtentPoint(dc, text, n, &extent);
    ReleaseDC(top, dc);
    EXPECT_EQ(extent.cx, n * tm.tmAveCharWidth);
    int y = tm.tmHeight - 1; // the bottom row: background in every cell, below any glyph's ink
    EXPECT_EQ(driver.PixelAt(top, {0, y}), Red);
    // The last column of the tenth cell is red and the next column is still white, so the drawn
    // width agrees with the measured extent.
    EXPECT_EQ(driver.PixelAt(top, {n * tm.tmAveCharWidth - 1, y}), Red);
    EXPECT_EQ(driver.PixelAt(top, {n * tm.tmAveCharWidth, y}), White);
}

// The host is told where a shown caret is, in its top-level window's own coordinates, so an
// input method composes beside it; a hidden caret tells nothing.
TEST_F(PaintingTest, TheHostHearsWhereTheShownCaretIs) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {10, 20, 200, 120});
    driver.RunUntilIdle();
    ASSERT_TRUE(CreateCaret(child, nullptr, 2, 16));
    SetCaretPos(30, 40);
    // Turns the rectangle into a vector, which EXPECT_EQ can compare and print as a whole.
    auto place = [&] {
        RECT r = driver.TextInputPlace(top);
        return std::vector<LONG>{r.left, r.top, r.right, r.bottom};
    };
    EXPECT_EQ(place(), (std::vector<LONG>{0, 0, 0, 0})) << "a hidden caret";
    ShowCaret(child);
    POINT origin{0, 0};
    // The child's client origin goes to screen coordinates, and subtracting the top window's
    // corner makes it relative to that window, frame included. Adding the caret position 30, 40
    // gives the expected corner.
    ClientToScreen(child, &origin);
    RECT frame = driver.WindowRect(top);
    LONG x = origin.x - frame.left + 30, y = origin.y - frame.top + 40;
    EXPECT_EQ(place(), (std::vector<LONG>{x, y, x + 2, y + 16}));
    // Moving from 30 to 50 shifts both vertical edges by 20; the host must hear this without
    // another ShowCaret.
    SetCaretPos(50, 40);
    EXPECT_EQ(place(), (std::vector<LONG>{x + 20, y, x + 22, y + 16})) << "moved";
}

TEST_F(PaintingTest, CaretInvertsItsCellAndNeverLeavesMarks) {
    HWND top = MakeTopLevel();
    Handle(top, SolidPainter{White, nullptr});
    driver.RunUntilIdle();
    ASSERT_TRUE(CreateCaret(top, nullptr, 2, 16));
    // The caret is 2 by 16 at (20, 10), so it covers columns 20 and 21 and rows 10 to 25. The
    // pixel (21, 25) read below is its far corner, and inverting white gives black.
    SetCaretPos(20, 10);
    EXPECT_EQ(driver.PixelAt(top, {20, 10}), White) << "a new caret is hidden";
    ShowCaret(top);
    EXPECT_EQ(driver.PixelAt(top, {21, 25}), Black);
    // One blink time toggles the caret. The clock is advanced by hand and the idle run lets the
    // blink happen, so the test does not wait in real time.
    driver.AdvanceClock(GetCaretBlinkTime());
    driver.RunUntilIdle();
    EXPECT_EQ(driver.PixelAt(top, {21, 25}), White) << "blinked off";
    driver.AdvanceClock(GetCaretBlinkTime());
    driver.RunUntilIdle();
    EXPECT_EQ(driver.PixelAt(top, {21, 25}), Black) << "blinked on";

    // Painting over the caret, and scrolling, keep exactly one caret on screen.
    InvalidateRect(top, nullptr, TRUE);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.PixelAt(top, {21, 25}), Black);
    // Had the caret been on the image during the scroll, its corner would have been copied from
    // row 25 to row 45. It stays at its client position while the content moves.
    ScrollWindow(top, 0, 20, nullptr, nullptr);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.PixelAt(top, {21, 45}), White) << "the caret's pixels did not travel";
    EXPECT_EQ(driver.PixelAt(top, {21, 25}), Black);

    // The move has to restore the old cell and draw the new one, which covers columns 40 and 41.
    SetCaretPos(40, 10);
    EXPECT_EQ(driver.PixelAt(top, {21, 25}), White);
    EXPECT_EQ(driver.PixelAt(top, {41, 25}), Black);
    // Two hides need two shows: after the first ShowCaret one hide is still outstanding, so the
    // caret stays off until the second.
    HideCaret(top);
    HideCaret(top);
    ShowCaret(top);
    EXPECT_EQ(driver.PixelAt(top, {41, 25}), White) << "hides nest";
    ShowCaret(top);
    EXPECT_EQ(driver.PixelAt(top, {41, 25}), Black);
    DestroyCaret();
    EXPECT_EQ(driver.PixelAt(top, {41, 25}), White);
    POINT p;
    EXPECT_FALSE(GetCaretPos(&p));
}
} // namespace

namespace {
TEST_F(PaintingTest, DefaultEraseFillsWithTheClassBrushIncludingSystemColours) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = reinterpret_cast<HINSTANCE>(1);
    // A class background may be a system colour index plus one in place of a brush handle; the one
    // added keeps colour 0 distinct from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = "Workspace";
    ASSERT_TRUE(RegisterClass(&wc));
    // No painter is installed for this window, so the erase and the validation come from the
    // default handling.
    HWND top = CreateWindow("Workspace", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                            nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.PixelAt(top, {5, 5}), GetSysColor(COLOR_APPWORKSPACE));
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE)) << "the default WM_PAINT validated";
}

TEST_F(PaintingTest, RedrawWindowWithChildrenPaintsThemAllAtOnce) {
    HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND a = MakeChild(top, 1, {0, 0, 50, 50});
    HWND b = MakeChild(top, 2, {60, 0, 110, 50});
    int paints = 0;
    Handle(top, SolidPainter{Blue, &paints});
    Handle(a, SolidPainter{Red, &paints});
    Handle(b, SolidPainter{Green, &paints});
    driver.RunUntilIdle();
    paints = 0;
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in both children, so
    // the shared counter reaches 3 with no idle run.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(paints, 3) << "without a message loop";
    // The counter goes from 3 to 4, which leaves room for the parent's paint and none for its
    // children.
    InvalidateRect(top, nullptr, TRUE);
    driver.RunUntilIdle();
    EXPECT_EQ(paints, 4) << "a parent that clips its children repaints alone";
}
} // namespace

namespace {
// What a window may draw on follows every change of the tree at once: a lower sibling gains what
// an upper one left and loses what it covers again, and a parent that clips its children keeps
// off a child's new place. Each step fills the lower sibling through GetDC and looks at a pixel
// the upper one covered and one it never did.
TEST_F(PaintingTest, DrawingFollowsEveryChangeOfTheWindowTree) {
    HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND upper = MakeChild(top, 1, {0, 0, 100, 100});
    // The sibling created first stands above this one, and WS_CLIPSIBLINGS keeps this one's
    // drawing off it. They overlap from 50 to 100 in both directions.
    HWND lower = MakeChild(top, 2, {50, 50, 150, 150}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    Handle(top, SolidPainter{White, nullptr});
    Handle(upper, SolidPainter{Red, nullptr});
    Handle(lower, SolidPainter{Green, nullptr});
    driver.RunUntilIdle();
    // (70, 70) lies in the overlap, and (120, 120) in the lower window alone.
    const POINT shared{70, 70}, own{120, 120}; // in the top window's client area
    auto fillLower = [&](COLORREF color) {
        HDC dc = GetDC(lower);
        // Far larger than the window on each side, so clipping alone decides which pixels the fill
        // reaches.
        RECT all{-1000, -1000, 1000, 1000};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(lower, dc);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        // Whether the fill of the lower window reaches the shared point after this change; if not,
        // the upper window's red must be there.
        bool lowerShowsAtShared;
    };
    // The order matters, since each step starts from the tree the previous one left. Shrinking the
    // upper window to 60 by 60, for example, uncovers (70, 70) although it is still on top.
    const Step steps[] = {
        {"as created", [] {}, false},
        {"upper moved away", [&] { MoveWindow(upper, 200, 0, 100, 100, TRUE); }, true},
        {"upper moved back", [&] { MoveWindow(upper, 0, 0, 100, 100, TRUE); }, false},
        {"upper hidden", [&] { ShowWindow(upper, SW_HIDE); }, true},
        {"upper shown", [&] { ShowWindow(upper, SW_SHOWNA); }, false},
        {"lower brought to the top",
         [&] { SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, true},
        {"upper brought to the top",
         [&] { SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, false},
        {"upper shrunk", [&] { MoveWindow(upper, 0, 0, 60, 60, TRUE); }, true},
        {"upper destroyed", [&] { DestroyWindow(upper); }, true},
    };
    // The colours alternate, so a pixel left over from the previous step cannot pass for this
    // step's fill.
    COLORREF colors[] = {Blue, Black};
    int n = 0;
    for (const Step& step : steps) {
        step.change();
        // Lets the windows repaint after the change first, so the upper one shows red again before
        // the fill is tried.
        driver.RunUntilIdle();
        COLORREF fill = colors[n++ % 2];
        fillLower(fill);
        EXPECT_EQ(driver.PixelAt(top, own), fill) << step.what;
        if (step.lowerShowsAtShared)
            EXPECT_EQ(driver.PixelAt(top, shared), fill) << step.what;
        else
            EXPECT_EQ(driver.PixelAt(top, shared), Red) << step.what;
    }

    // The parent draws around the child's new place, and on its old one.
    MoveWindow(lower, 200, 150, 100, 100, TRUE);
    driver.RunUntilIdle();
    HDC dc = GetDC(top);
    RECT all{0, 0, 1000, 1000};
    HBRUSH brush = CreateSolidBrush(Blue);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(top, dc);
    // The lower child now occupies 200 to 300 by 150 to 250. Its old place at (120, 120) belongs
    // to the parent again, while (250, 200) must keep the child's green under the parent's blue
    // fill.
    EXPECT_EQ(driver.PixelAt(top, own), Blue);
    EXPECT_EQ(driver.PixelAt(top, {250, 200}), Green);

    // A scroll bar shown takes its strip from what the child's client area may draw on.
    ShowScrollBar(lower, SB_VERT, TRUE);
    driver.RunUntilIdle();
    HDC childDC = GetDC(lower);
    FillRect(childDC, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(lower, childDC);
    // The middle of the bar's width, halfway down the child. The black fill went through the
    // client DC and must have stopped before this strip.
    EXPECT_EQ(driver.PixelAt(top, {200 + 100 - GetSystemMetrics(SM_CXVSCROLL) / 2, 200}),
              GetSysColor(COLOR_SCROLLBAR));
}

// Painting takes the caret away; it is back on the image by the time the pixels are presented,
// not only when a test reads them.
TEST_F(PaintingTest, CaretTakenAwayByPaintingIsBackWhenPresented) {
    HWND top = MakeTopLevel();
    Handle(top, SolidPainter{White, nullptr});
    driver.RunUntilIdle();
    ASSERT_TRUE(CreateCaret(top, nullptr, 2, 16));
    SetCaretPos(20, 10);
    ShowCaret(top);
    driver.RunUntilIdle();
    // Asks the caret's own state, before any pixel is read in this test.
    EXPECT_TRUE(User().caret.IsDrawn()) << "a caret just shown is presented";
    for (int round = 0; round < 3; ++round) {
        HDC dc = GetDC(top);
        RECT over{0, 0, 100, 100};
        // The fill covers the caret's cell at columns 20 and 21, rows 10 to 25, so drawing has to
        // take the caret off the image first.
        FillRect(dc, &over, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(top, dc);
    }
    // Sampled after the fills and before the idle run, so a higher count afterwards comes from
    // that run.
    int presented = driver.PresentCount(top);
    driver.RunUntilIdle();
    EXPECT_GT(driver.PresentCount(top), presented);
    EXPECT_TRUE(User().caret.IsDrawn()) << "presented without the caret";
    EXPECT_EQ(driver.PixelAt(top, {21, 25}), Black);
}

// A caret shown just before its window grows, where the old image ended, shows whole on the new
// image and leaves no mark when it goes.
TEST_F(PaintingTest, CaretShownAsItsWindowGrowsShowsWholeAndLeavesNoMark) {
    HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 30, 440, 330});
    Handle(top, SolidPainter{White, nullptr});
    driver.RunUntilIdle();
    RECT client = driver.ClientRect(top);
    // With a width of 8 the caret lies wholly beyond the right edge until the window grows from
    // 400 to 600 wide.
    POINT caret{client.right + 2, 40}; // beyond the client area, and the image, for now
    ASSERT_TRUE(CreateCaret(top, nullptr, 8, 16));
    SetCaretPos(caret.x, caret.y);
    ShowCaret(top);
    MoveWindow(top, 40, 30, 600, 300, TRUE);
    driver.RunUntilIdle();
    // Offsets 0 and 7 are the first and last columns of the caret, so one cut off at either side
    // would fail.
    for (int dx : {0, 7})
        EXPECT_EQ(driver.PixelAt(top, {caret.x + dx, caret.y + 8}), Black) << dx;
    HideCaret(top);
    driver.RunUntilIdle();
    RECT grown = driver.ClientRect(top);
    // Each column is read but just every second row, which is enough to catch a leftover of a
    // caret 16 rows high.
    for (int y = 0; y < grown.bottom; y += 2)
        for (int x = 0; x < grown.right; ++x)
            ASSERT_EQ(driver.PixelAt(top, {x, y}), White) << x << "," << y;
}

// Windows repainted far apart reach the host as their own rectangles, not the one that bounds
// them and what lies between; past the limit of rectangles kept apart, as that bounding one.
TEST_F(PaintingTest, ChangesFarApartArePresentedApartUpToALimit) {
    // Squares of 4 pixels stand 12 apart, leaving gaps of 8. A row of 30 ends at 29 * 12 + 4 = 352
    // and fits the window's 400.
    constexpr int Side = 4, Step = 12, PerRow = 30;
    // One more than the limit, the smallest count that has to collapse into a single rectangle.
    const int many = int(PaintManager::MaxPresentedRects) + 1;
    for (int count : {2, many}) {
        SCOPED_TRACE(count);
        // A popup without caption or border, so the children's coordinates and the presented
        // rectangles share one origin.
        HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
        std::vector<HWND> children;
        for (int i = 0; i < count; ++i) {
            int x = (i % PerRow) * Step, y = (i / PerRow) * Step;
            children.push_back(MakeChild(top, UINT(i + 1), {x, y, x + Side, y + Side}));
            Handle(children.back(), SolidPainter{Blue, nullptr});
        }
        // Gets the initial painting of the whole window out of the way; the next idle run then
        // presents just the children invalidated below.
        driver.RunUntilIdle();
        for (HWND child : children)
            InvalidateRect(child, nullptr, FALSE);
        driver.RunUntilIdle();

        std::vector<RECT> presented = driver.LastPresented(top);
        long long area = 0;
        for (const RECT& r : presented)
            area += (long long)(r.right - r.left) * (r.bottom - r.top);
        if (count < many) {
            EXPECT_EQ(presented.size(), size_t(count));
            // For two windows this is 2 * 4 * 4 = 32; a bounding rectangle would also count the
            // gap between them.
            EXPECT_EQ(area, count * Side * Side) << "only the windows' pixels";
        } else {
            ASSERT_EQ(presented.size(), 1u);
            const RECT& all = presented[0];
            EXPECT_EQ(all.left, 0);
            EXPECT_EQ(all.top, 0);
            // This edge assumes a full first row, so the limit must be at least 29. The bottom
            // follows the last row in use: 31 windows, for instance, would end at 12 + 4 = 16.
            EXPECT_EQ(all.right, (PerRow - 1) * Step + Side);
            EXPECT_EQ(all.bottom, ((count - 1) / PerRow) * Step + Side);
        }
        EXPECT_EQ(driver.PixelAt(children.back(), {1, 1}), Blue);
        DestroyWindow(top);
    }
}
} // namespace
