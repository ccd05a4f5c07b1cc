/*
 * Drives a child window's vertical scroll bar with simulated mouse input and a test clock, then
 * checks the WM_VSCROLL codes, the positions and the pixels. The fixture's handler moves the thumb
 * for the down arrow and page down only, so a drag shows what the platform does without the
 * program's help. The mouse tests feed input through the driver in screen coordinates, run it
 * until idle and then read the shared log.
 */
#include "UserTestSupport.h"

namespace {
class ScrollBarTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        HWND top = MakeTopLevel();
        child = MakeChild(top, 1, {0, 0, 100, 200});
        // The child has no WS_VSCROLL style; a range whose ends differ is what brings the bar up.
        SetScrollRange(child, SB_VERT, 0, 100, FALSE);
        // Like the editor: arrows and pages move the thumb by themselves.
        Handle(child, [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_VSCROLL)
                return std::nullopt;
            int pos = GetScrollPos(h, SB_VERT);
            if (w == SB_LINEDOWN)
                SetScrollPos(h, SB_VERT, pos + 1, TRUE);
            if (w == SB_PAGEDOWN)
                SetScrollPos(h, SB_VERT, pos + 10, TRUE);
            // Thumb codes and SB_ENDSCROLL end here too, handled without moving anything.
            return 0;
        });
        driver.RunUntilIdle();
        // Drops what creation logged, so a test counts only its own messages.
        ClearLog();
        RECT r = driver.WindowRect(child);
        barX = r.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
        top_ = r.top;
        bottom = r.bottom;
    }

    std::vector<WPARAM> Codes() const {
        std::vector<WPARAM> codes;
        for (const LoggedMessage& m : Logged(WM_VSCROLL))
            codes.push_back(m.wParam);
        return codes;
    }

    HWND child = nullptr;
    int barX = 0, top_ = 0, bottom = 0;
};

TEST_F(ScrollBarTest, ArrowSendsLineAndRepeatsOnTheClockWhileHeld) {
    POINT arrow{barX, bottom - 4};
    driver.MouseDownScreen(arrow);
    driver.RunUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEDOWN}));
    // One millisecond short of the first delay of 400; the next step of 1 reaches it, and 50 more
    // bring the second repeat.
    driver.AdvanceClock(399);
    driver.RunUntilIdle();
    EXPECT_EQ(Codes().size(), 1u) << "no repeat before the first delay";
    driver.AdvanceClock(1);
    driver.RunUntilIdle();
    driver.AdvanceClock(50);
    driver.RunUntilIdle();
    EXPECT_EQ(Codes().size(), 3u);
    driver.MouseUpScreen(arrow);
    driver.RunUntilIdle();
    // Time for 20 more repeats at 50 ms each, had the release not stopped them.
    driver.AdvanceClock(1000);
    driver.RunUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 3);
}

TEST_F(ScrollBarTest, PageAreaBelowTheThumbPagesDown) {
    // At position 0 the thumb sits at the top, so the middle of the bar is page area.
    driver.ClickScreen(POINT{barX, (top_ + bottom) / 2});
    driver.RunUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_PAGEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, ThumbDragTracksAndEndsWithItsPosition) {
    SetScrollRange(child, SB_VERT, 0, 3000000, TRUE);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    POINT grab{barX, top_ + arrow + 3};
    driver.MouseDownScreen(grab);
    driver.MouseMoveScreen(POINT{barX, bottom}); // past the end of the track
    driver.RunUntilIdle();
    // Read while the button is still down, since the track position belongs to the running drag.
    EXPECT_EQ(GetScrollTrackPos(child, SB_VERT), 3000000) << "the full 32-bit position";
    driver.MouseUpScreen(POINT{barX, bottom});
    driver.RunUntilIdle();
    auto messages = Logged(WM_VSCROLL);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(SB_THUMBTRACK));
    // 3000000 is 45 * 65536 + 50880, so the message can carry just the 50880.
    EXPECT_EQ(LOWORD(messages[0].lParam), 3000000 & 0xFFFF)
        << "the message keeps its 16-bit packing";
    EXPECT_EQ(messages[1].wParam, static_cast<WPARAM>(SB_THUMBPOSITION));
    EXPECT_EQ(messages[2].wParam, static_cast<WPARAM>(SB_ENDSCROLL));
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 0) << "the program moves the thumb, not the platform";
}

// A new position repaints the bar only when the thumb would move on screen; whatever was set
// without a repaint before, the bar then looks exactly as a repaint of the whole frame draws it.
TEST_F(ScrollBarTest, BarLooksAsAFreshPaintAfterEveryPositionChange) {
    RECT client = driver.ClientRect(child);
    auto bar = [&] {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = client.right; x < client.right + GetSystemMetrics(SM_CXVSCROLL); ++x)
                pixels.push_back(driver.PixelAt(child, {x, y}));
        return pixels;
    };
    struct Case {
        const char* what;
        std::function<void()> calls;
    };
    // The cases run in order on one child and build on what the one before left: the last starts
    // from position 81.
    const Case cases[] = {
        {"a step too small to move the thumb",
         [&] {
             SetScrollRange(child, SB_VERT, 0, 1000000, TRUE);
             SetScrollPos(child, SB_VERT, 1, TRUE);
         }},
        {"a range changed without a repaint",
         [&] {
             SetScrollRange(child, SB_VERT, 0, 100, TRUE);
             SetScrollPos(child, SB_VERT, 50, TRUE);
             // The screen still shows the thumb half way down, while 51 in a million belongs at
             // the top; comparing 50 with 51 in the new range alone would miss that move.
             SetScrollRange(child, SB_VERT, 0, 1000000, FALSE);
             SetScrollPos(child, SB_VERT, 51, TRUE);
         }},
        {"a position set without a repaint",
         [&] {
             SetScrollRange(child, SB_VERT, 0, 100, TRUE);
             SetScrollPos(child, SB_VERT, 80, FALSE);
             SetScrollPos(child, SB_VERT, 81, TRUE);
         }},
        {"a whole range apart", [&] { SetScrollPos(child, SB_VERT, 0, TRUE); }},
    };
    for (const Case& c : cases) {
        c.calls();
        driver.RunUntilIdle();
        // Taken before the forced redraw, which would hide a stale thumb.
        std::vector<uint32_t> shown = bar();
        RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        EXPECT_EQ(shown, bar()) << c.what;
    }
}
} // namespace
