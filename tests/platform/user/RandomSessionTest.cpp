/*
 * Throws a long run of random actions at one top-level window and its growing tree of children,
 * and checks after each step that the handles the API reports are still live. The test seeds the
 * generator, builds the window with its menu, then alternates Act and CheckHandles until the steps
 * run out or a check fails. All random choices come from the one generator, so the seed decides
 * the session. The list of windows may hold dead handles between steps; Pick drops them before it
 * chooses.
 */
#include "UserTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {
// A random session of windows, input, painting, scrolling, carets and menus. Whatever happens,
// every handle the platform gives back is a live window or null, and nothing touches freed
// memory (the sanitizer build checks that). One fixed session by default, so that a failure
// replays; TAVRIN_SEED picks another (CI draws a fresh one), and the seed is printed.
class RandomSessionTest : public UserTest {
protected:
    static constexpr unsigned DefaultSeed = 20261218;
    unsigned Seed() const {
        // An unset or empty variable selects the default. Text that is not a number is read by
        // strtoul as 0, which is then used as the seed.
        const char* chosen = std::getenv("TAVRIN_SEED");
        return chosen && *chosen ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))
                                 : DefaultSeed;
    }

    HWND Pick() {
        // Destroying a window takes its children along, so handles other than the one passed to
        // DestroyWindow may have died since the last pick.
        std::erase_if(windows, [](HWND h) { return !IsWindow(h); });
        if (windows.empty())
            return nullptr;
        // Needs a non-empty list, because size() - 1 would wrap around at zero.
        return windows[std::uniform_int_distribution<size_t>(0, windows.size() - 1)(random)];
    }

    // Both ends are included, so Number(0, 1) is a coin toss.
    int Number(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    void Act() {
        HWND w = Pick();
        POINT p{Number(-20, 300), Number(-20, 300)};
        // Sixteen equally likely values; 15 has no case of its own and falls to the default,
        // SetCapture.
        switch (Number(0, 15)) {
        case 0:
            // Pick has just removed dead handles, so the limit of 25 counts live windows, the top
            // one included.
            if (w && windows.size() < 25) {
                HWND child = MakeChild(w, static_cast<UINT>(Number(1, 9)),
                                       {p.x, p.y, p.x + Number(0, 150), p.y + Number(0, 150)},
                                       WS_CHILD | WS_VISIBLE | (Number(0, 1) ? WS_BORDER : 0) |
                                           (Number(0, 1) ? WS_CLIPCHILDREN : 0));
                if (child) {
                    windows.push_back(child);
                    Handle(child, SolidPainter{RGB(Number(0, 255), 0, 0), nullptr});
                }
            }
            break;
        case 1:
            // The top window is never destroyed here, because the test expects it to be alive at
            // the end.
            if (w && w != top && Number(0, 3) == 0) // rarer than creation, so the tree grows
                DestroyWindow(w);
            break;
        case 2:
            ShowWindow(w, Number(0, 1) ? SW_HIDE : SW_SHOW);
            break;
        case 3:
            MoveWindow(w, p.x, p.y, Number(0, 200), Number(0, 200), Number(0, 1));
            break;
        case 4:
            SetFocus(w);
            break;
        case 5: {
            RECT r{p.x, p.y, p.x + Number(0, 100), p.y + Number(0, 100)};
            InvalidateRect(w, &r, Number(0, 1));
            break;
        }
        case 6:
            ScrollWindow(w, Number(-30, 30), Number(-30, 30), nullptr, nullptr);
            break;
        case 7: {
            static const UINT keys[] = {'A',     'F',     'X',    VK_RETURN, VK_ESCAPE,
                                        VK_LEFT, VK_DOWN, VK_F10, VK_MENU};
            // The upper bound 8 is the last index of the nine keys and has to change with the
            // table.
            driver.PressKey(keys[Number(0, 8)], static_cast<unsigned>(Number(0, 7)));
            break;
        }
        case 8:
            if (w)
                driver.Click(w, p);
            break;
        case 9:
            driver.AdvanceClock(static_cast<uint32_t>(Number(0, 700)));
            break;
        case 10:
            if (w) {
                CreateCaret(w, nullptr, 2, Number(1, 20));
                SetCaretPos(p.x, p.y);
                ShowCaret(w);
            }
            break;
        case 11:
            Number(0, 1) ? DestroyCaret() : HideCaret(nullptr);
            break;
        case 12:
            SetScrollRange(w, Number(0, 1) ? SB_VERT : SB_HORZ, 0, Number(0, 50), Number(0, 1));
            // The range ends at 50 at most and may belong to the other bar, so positions from -5
            // to 60 can fall below or above it.
            SetScrollPos(w, SB_VERT, Number(-5, 60), TRUE);
            break;
        case 13:
            if (w) {
                POINT screen = p;
                // The point can lie outside the window, so the press may land on a frame, on
                // another window or on nothing.
                ClientToScreen(w, &screen);
                driver.MouseDownScreen(screen);
                driver.MouseMoveScreen(
                    POINT{screen.x + Number(-40, 40), screen.y + Number(-40, 40)});
                driver.MouseUpScreen(screen);
            }
            break;
        case 14:
            // With just three ids, a window often gets one it already uses, which replaces the
            // running timer.
            SetTimer(w, static_cast<UINT>(Number(1, 3)), static_cast<UINT>(Number(1, 500)),
                     nullptr);
            break;
        default:
            SetCapture(w);
            break;
        }
        // Queued messages and paints are worked off before the handles are checked, so each check
        // sees a settled state.
        driver.RunUntilIdle(nullptr, nullptr, 1000);
    }

    void CheckHandles() {
        HWND focus = GetFocus(), capture = GetCapture(), active = GetActiveWindow();
        EXPECT_TRUE(!focus || IsWindow(focus));
        EXPECT_TRUE(!capture || IsWindow(capture));
        EXPECT_TRUE(!active || IsWindow(active));
        POINT caret;
        // GetCaretPos succeeds while a caret exists, and its owner must then be a live window; a
        // caret may not outlive it.
        if (GetCaretPos(&caret)) {
            EXPECT_TRUE(IsWindow(driver.CaretOwner()));
        }
    }

    std::mt19937 random;
    std::vector<HWND> windows;
    HWND top = nullptr;
};

TEST_F(RandomSessionTest, HandlesStayLiveOrNullWhateverHappens) {
    unsigned seed = Seed();
    std::printf("replay with TAVRIN_SEED=%u\n", seed);
    SCOPED_TRACE("TAVRIN_SEED=" + std::to_string(seed));
    // Must come before the first Number or Pick, or the generator would run from its built-in seed
    // whatever was printed.
    random.seed(seed);
    top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, {0, 0, 400, 400});
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "&New");
    AppendMenu(file, MF_STRING | MF_GRAYED, 2, "E&xit");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    // The popup belongs to the bar and the bar now belongs to the window, so neither menu is
    // destroyed separately.
    SetMenu(top, bar);
    windows.push_back(top);
    Handle(top, SolidPainter{RGB(0, 0, 255), nullptr});
    // Stops at the first failing step, so the report points at the action that broke a handle.
    for (int step = 0; step < 1500 && !HasFailure(); ++step) {
        Act();
        CheckHandles();
    }
    EXPECT_TRUE(IsWindow(top));
}
} // namespace
