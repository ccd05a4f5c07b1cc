// The Window popup driven as a person would: which items are grey, the numbered list of windows
// with its check mark, choosing from the list, and the chooser for the windows past the ninth.
#include "ScriptedProgram.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using Step = std::function<void()>;

// Both numbers are positions, counted from 0 in the menu bar and in the popup. With seven fixed
// items the separator sits at position 7 and the list of windows begins at 8.
constexpr int WindowPopupIndex = 4;
constexpr int FixedItems = 7;

// What the Window popup showed.
struct Popup {
    std::vector<bool> enabled;       // Split Width, Split Height, Close, Next, Previous
    std::vector<std::string> labels; // the items behind the fixed ones and their separator
    std::vector<UINT> ids;
    // This holds the ids of the checked items rather than one id, so that a second check mark
    // would make the comparison fail.
    std::vector<UINT> checked;
    bool separator = false;
};

// Each test builds a list of steps, hands it to Run and compares the collected values afterwards.
// The steps write into local variables of the test by reference, so those variables have to live
// until Run returns.
class WindowMenuTest : public ::testing::Test {
protected:
    // One call is one whole run of the program. The callback receives the main window, stores it
    // for the steps and gives the driver the script, whose steps are carried out in order when the
    // program is idle.
    void Run(std::vector<Step> steps) {
        program.RunToEnd(driver, [this, steps = std::move(steps)](TavrinEdit& window) {
            main = &window;
            driver.SetIdleScript(steps);
        });
        // The pointer is good for the length of the run only, so steps made with Do must not be
        // called outside it.
        main = nullptr;
    }
    // Steps are built before the program runs, when main is still null. The lambda therefore
    // captures the fixture and reads main at the moment the step is carried out.
    Step Do(std::function<void(TavrinEdit&)> action) {
        return [this, action] { action(*main); };
    }

    // Fills the main window with `count` tiles, each on a document of its own named `stem`N, and
    // makes the window at `current` (in window order) current.
    // The tiles are split breadth first, so that none is split too often.
    static void Tiles(TavrinEdit& m, int count, const std::string& stem, int current) {
        // The front of the queue is the window to split next. After a split both halves go to the
        // back, so with four tiles the first window is split for the second and third, and the
        // second window for the fourth.
        std::deque<TavEditWindow*> toSplit;
        for (int i = 1; i <= count; ++i) {
            // This stays null for the first tile, which needs no split because its document simply
            // gets the first window.
            TavEditWindow* split = nullptr;
            if (i > 1) {
                split = toSplit.front();
                toSplit.pop_front();
                // The type alternates between 3 for even and 1 for odd tiles. The added window
                // comes first in window order for both types, so window order differs from the
                // order in which the documents were numbered.
                m.SplitWindow(split, i % 2 ? 1 : 3);
            }
            TavEditBuffer* document = m.CreateBuffer();
            document->SetName((stem + std::to_string(i)).c_str());
            m.CreateBufferWin(document); // in place of the window the split added
            if (split)
                toSplit.push_back(split);
            // CreateBufferWin leaves its window current, which is how the new tile is found here.
            toSplit.push_back(m.CurrentWindow);
        }
        // The index refers to the finished layout, so it can be looked up only after the last
        // split. It must be less than `count`.
        m.SetCurrentWindow(Order(m)[current]);
    }
    // The windows in window order.
    static std::vector<TavEditWindow*> Order(TavrinEdit& m) {
        // NextBufferWin goes round in a circle, so the walk ends when it meets the first window
        // again. The limit of 70 keeps a broken circle from hanging the test, and with no window
        // at all the result is empty.
        std::vector<TavEditWindow*> windows;
        TavEditWindow* first = m.FirstBufferWin();
        for (TavEditWindow* w = first; w && windows.size() < 70;) {
            windows.push_back(w);
            w = m.NextBufferWin(w);
            if (w == first)
                break;
        }
        return windows;
    }
    static int IndexOf(TavrinEdit& m, TavEditWindow* window) {
        std::vector<TavEditWindow*> order = Order(m);
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == window)
                return static_cast<int>(i);
        // A window outside the order, or a null one, gives -1, which matches no expected index.
        return -1;
    }

    // Opens the Window popup with Alt+W, reads it and closes it with Esc.
    std::vector<Step> LookAtPopup(Popup& popup) {
        // Opening and reading are separate steps, because the popup has to be open and filled
        // before its items are read.
        return {[this] { driver.PressKey('W', TestDriver::Alt); },
                Do([this, &popup](TavrinEdit& m) {
                    popup = Read(GetSubMenu(GetMenu(m.GetHandle()), WindowPopupIndex));
                    // The first Esc closes the popup but leaves the menu bar active, and the
                    // second leaves the menu bar, so that later keys reach the program again.
                    driver.PressKey(VK_ESCAPE);
                    driver.PressKey(VK_ESCAPE);
                })};
    }
    static Popup Read(HMENU menu) {
        Popup popup;
        // The ids 500 to 504 are in the order of the `enabled` field. An id the menu lacks makes
        // GetMenuState return -1, which has the grey bit set and so reads as not enabled.
        for (UINT id = 500; id <= 504; ++id)
            popup.enabled.push_back(!(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED));
        int count = GetMenuItemCount(menu);
        // The count is tested first because GetMenuState returns -1 for a position that does not
        // exist, and that value would look like a separator.
        popup.separator =
            count > FixedItems && (GetMenuState(menu, FixedItems, MF_BYPOSITION) & MF_SEPARATOR);
        // The loop starts one past the separator, so labels and ids share indices: entry 0 is the
        // first window, and More, when present, comes last.
        for (int i = FixedItems + 1; i < count; ++i) {
            char label[128] = {};
            GetMenuString(menu, i, label, sizeof label, MF_BYPOSITION);
            popup.labels.push_back(label);
            popup.ids.push_back(GetMenuItemID(menu, i));
            if (GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED)
                popup.checked.push_back(GetMenuItemID(menu, i));
        }
        return popup;
    }
    // The chooser's list: its entries and the selected one.
    static std::vector<std::string> Entries(HWND list) {
        std::vector<std::string> entries;
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXTLEN leaves out the closing zero that LB_GETTEXT writes. That zero falls on
            // the string's own terminator.
            std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            entries.push_back(text);
        }
        return entries;
    }

    // Double-clicks the middle of the list's entry `index`.
    void DoubleClickEntry(HWND list, int index) {
        HDC dc = GetDC(list);
        // The list's own font has to be selected, since the metrics of the default font would give
        // a different row height.
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        // The old font goes back before the device context is released, so the list's font is not
        // left selected in it.
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        // With rows 16 pixels high, entry 2 is clicked at 2 * 16 + 8 = 40, the middle of the third
        // row. This holds while the list is not scrolled.
        POINT entry{10, index * metrics.tmHeight + metrics.tmHeight / 2};
        driver.Click(list, entry);
        driver.Click(list, entry);
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A6)};
    TavrinEdit* main = nullptr;
};

} // namespace

// A single window can be split but not closed, and Next and Previous need a second window to go
// to.
TEST_F(WindowMenuTest, ItemsAreGreyUntilThereIsAWindowToWorkOn) {
    struct Case {
        int windows;
        std::vector<bool> enabled;
    } cases[] = {
        {0, {false, false, false, false, false}},
        {1, {true, true, false, false, false}},
        {2, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        Popup popup;
        // With no windows Tiles must not be called, because it would look up index 0 in an empty
        // window order.
        std::vector<Step> steps{Do([&](TavrinEdit& m) {
            if (c.windows)
                Tiles(m, c.windows, "d", 0);
        })};
        for (Step& step : LookAtPopup(popup))
            steps.push_back(step);
        Run(steps);
        EXPECT_EQ(popup.enabled, c.enabled) << c.windows << " windows";
        // The separator belongs to the list, so it has to be absent when there are no windows to
        // list.
        EXPECT_EQ(popup.separator, c.windows > 0) << c.windows << " windows";
        EXPECT_EQ(popup.labels.size(), size_t(c.windows)) << c.windows << " windows";
    }
}

TEST_F(WindowMenuTest, TheListShowsNineWindowsThenMoreAndFollowsTheTiles) {
    // The popup is read three times in one run, with nine, ten and two windows, so that items left
    // over from an earlier opening would show.
    Popup nine, ten, two;
    std::vector<std::string> names;
    std::vector<Step> steps{Do([&](TavrinEdit& m) { Tiles(m, 9, "Part.TXT-", 4); })};
    for (Step& step : LookAtPopup(nine))
        steps.push_back(step);
    // The names are taken before the split, so they belong to the nine windows of the first
    // reading.
    steps.push_back(Do([&](TavrinEdit& m) {
        for (TavEditWindow* w : Order(m))
            names.push_back(w->Buffer->GetName());
        m.SplitWindow(m.CurrentWindow, 3); // the new window shows the same document
    }));
    for (Step& step : LookAtPopup(ten))
        steps.push_back(step);
    steps.push_back(Do([&](TavrinEdit& m) {
        // The order is fetched afresh for each closing, since the window just closed must not be
        // used again.
        while (m.WindowCount > 2)
            m.CloseBufferWin(Order(m)[0]);
    }));
    for (Step& step : LookAtPopup(two))
        steps.push_back(step);
    Run(steps);

    ASSERT_EQ(nine.labels.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        std::string lower = names[i];
        // The cast to unsigned char matters because tolower is undefined for negative values other
        // than EOF.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The digit follows the ampersand and so becomes the key that chooses the item: the first
        // label is "&1 " and the lowered name.
        EXPECT_EQ(nine.labels[i], "&" + std::to_string(i + 1) + " " + lower);
        EXPECT_EQ(nine.ids[i], 510 + i);
    }
    EXPECT_EQ(names[0].substr(0, 9), "Part.TXT-") << "the document keeps its name";
    // Index 4 was made current, and ids count from 510, so the checked item is 510 + 4 = 514.
    EXPECT_EQ(nine.checked, std::vector<UINT>{514}) << "the current window, the fifth";

    ASSERT_EQ(ten.labels.size(), 10u) << "nine windows and More";
    EXPECT_EQ(ten.labels[9], "&More...");
    EXPECT_EQ(ten.ids[9], 599u);
    // The added window takes index 4 from the window that was split and moves that one to index 5,
    // so the same id stays checked although the window is another.
    EXPECT_EQ(ten.checked, std::vector<UINT>{514}) << "the new window comes first and is current";
    // Cutting three characters removes "&5 " and "&6 ", which leaves the two names to compare.
    EXPECT_EQ(ten.labels[4].substr(3), ten.labels[5].substr(3))
        << "a document in two windows is listed twice";

    EXPECT_EQ(two.labels.size(), 2u) << "the old items are gone";
}

TEST_F(WindowMenuTest, ItemTextsAreLowerCaseAndTakeAtMost96CharactersOfTheName) {
    // The name has 6 + 120 = 126 characters. Of the 96 that are kept, 6 are "/home/" and 90 are
    // the letter x.
    std::string longName = "/Home/" + std::string(120, 'X');
    Popup popup;
    std::string kept;
    std::vector<Step> steps{Do([&](TavrinEdit& m) {
        TavEditBuffer* document = m.CreateBuffer();
        document->SetName(longName.c_str());
        m.CreateBufferWin(document);
    })};
    for (Step& step : LookAtPopup(popup))
        steps.push_back(step);
    // The name is read after the popup was shown, so a change made while filling the menu would be
    // seen.
    steps.push_back(Do([&](TavrinEdit& m) { kept = m.CurrentDocument()->GetName(); }));
    Run(steps);
    ASSERT_EQ(popup.labels.size(), 1u);
    EXPECT_EQ(popup.labels[0], "&1 /home/" + std::string(90, 'x'));
    EXPECT_EQ(kept, longName) << "the document's own name is never cut or lowered";
}

TEST_F(WindowMenuTest, ChoosingANumberMakesThatWindowCurrent) {
    // `current` and `expected` count from 0 and the key counts from 1, so '3' leads to index 2.
    // The third case chooses the window that is current already.
    struct Case {
        int current;
        UINT key;
        int expected;
    } cases[] = {
        {0, '3', 2}, {7, '3', 2}, {2, '3', 2}, {3, '9', 8}, {5, '1', 0},
    };
    for (const Case& c : cases) {
        int now = -1;
        bool focused = false;
        std::string title, name;
        Run({Do([&](TavrinEdit& m) { Tiles(m, 10, "w", c.current); }),
             [this] { driver.PressKey('W', TestDriver::Alt); },
             [this, &c] { driver.PressKey(c.key); }, Do([&](TavrinEdit& m) {
                 now = IndexOf(m, m.CurrentWindow);
                 // The new current window must also have the keyboard focus, or typing would go
                 // elsewhere.
                 focused = driver.Focus() == m.CurrentWindow->GetHandle();
                 title = driver.WindowText(m.GetHandle());
                 name = m.CurrentDocument()->GetName();
             })});
        EXPECT_EQ(now, c.expected) << "from " << c.current << " with " << char(c.key);
        EXPECT_TRUE(focused);
        EXPECT_EQ(title, "TavrinEdit 1.0 - " + name);
    }
}

TEST_F(WindowMenuTest, TheChooserListsEveryWindowAndTakesTheChosenOne) {
    enum Answer { Ok, Cancel, DoubleClick };
    struct Case {
        const char* name;
        // Indices are in window order. The list opens on entry 0 whatever window is current, so
        // nine Downs reach index 9, the tenth entry.
        int current;
        int downs; // Down presses before the answer
        Answer answer;
        int expected;
    } cases[] = {
        {"OK on the first entry", 6, 0, Ok, 0},
        {"OK on the tenth", 0, 9, Ok, 9},
        {"Cancel", 6, 4, Cancel, 6},
        {"double click on the third", 6, 0, DoubleClick, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> entries, names;
        // These start with values that the checks reject, so a step that was not carried out makes
        // the test fail.
        int preselected = -1, now = -1;
        bool mainEnabled = true;
        HWND owner = nullptr, mainWindow = nullptr;
        // The dialog is opened in one step and answered in the next. Its result is read in a step
        // of its own, after the dialog has handled the answer.
        Run({Do([&](TavrinEdit& m) {
                 Tiles(m, 11, "w", c.current);
                 for (TavEditWindow* w : Order(m))
                     names.push_back(w->Buffer->GetName());
             }),
             [this] { driver.PressKey('W', TestDriver::Alt); }, [this] { driver.PressKey('M'); },
             Do([&](TavrinEdit& m) {
                 HWND dialog = GetActiveWindow();
                 HWND list = GetDlgItem(dialog, 100);
                 entries = Entries(list);
                 preselected = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
                 // A modal dialog disables its owner while it is open, so this has to be read
                 // before the answer is sent.
                 mainEnabled = IsWindowEnabled(m.GetHandle());
                 owner = GetWindow(dialog, GW_OWNER);
                 mainWindow = m.GetHandle();
                 // In the Cancel case four Downs move the selection first, which shows that a
                 // moved selection alone does not change the current window.
                 for (int i = 0; i < c.downs; ++i)
                     driver.PressKey(VK_DOWN);
                 if (c.answer == Ok)
                     driver.PressKey(VK_RETURN);
                 else if (c.answer == Cancel)
                     driver.PressKey(VK_ESCAPE);
                 else
                     DoubleClickEntry(list, c.expected);
             }),
             Do([&](TavrinEdit& m) { now = IndexOf(m, m.CurrentWindow); })});
        // The names were collected before the chooser was opened, so equality proves both the
        // entries and their order.
        EXPECT_EQ(entries, names) << c.name << ": in window order";
        EXPECT_EQ(preselected, 0) << c.name;
        EXPECT_FALSE(mainEnabled) << c.name;
        EXPECT_EQ(owner, mainWindow) << c.name;
        EXPECT_EQ(now, c.expected) << c.name;
    }
}

TEST_F(WindowMenuTest, NextAndPreviousWithNoWindowLeaveTheFocusAlone) {
    // The start value differs from a real handle and from null, so the comparison fails if the
    // second step does not run.
    HWND focusBefore = nullptr, focusAfter = reinterpret_cast<HWND>(1);
    std::string title;
    Run({Do([&](TavrinEdit& m) {
             SetFocus(m.GetHandle());
             focusBefore = driver.Focus();
             // Greyed items cannot be chosen from the menu, so the commands are posted directly:
             // Next, Previous, More and the first window of the list. They are handled after this
             // step returns and before the next one looks.
             PostMessage(m.GetHandle(), WM_COMMAND, 503, 0);
             PostMessage(m.GetHandle(), WM_COMMAND, 504, 0);
             PostMessage(m.GetHandle(), WM_COMMAND, 599, 0);
             PostMessage(m.GetHandle(), WM_COMMAND, 510, 0);
         }),
         Do([&](TavrinEdit& m) {
             focusAfter = driver.Focus();
             title = driver.WindowText(m.GetHandle());
         })});
    EXPECT_NE(focusBefore, nullptr);
    EXPECT_EQ(focusAfter, focusBefore);
    // With no document the title has no " - " and name behind it.
    EXPECT_EQ(title, "TavrinEdit 1.0");
}

TEST_F(WindowMenuTest, TheChooserIsWideEnoughForTheLongestNameUpToTheScreen) {
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    struct Look {
        // `widest` is the longest entry's text in pixels, while `dialog` and `list` are outer
        // widths from the window rectangles.
        int dialog = 0, list = 0, widest = 0;
        bool onScreen = false;
    };
    // Each call is a run of its own with ten windows, one more than the popup lists, so that More
    // is there to open the chooser.
    auto look = [this](const std::string& stem) {
        Look seen;
        Run({Do([&](TavrinEdit& m) { Tiles(m, 10, stem, 0); }),
             [this] { driver.PressKey('W', TestDriver::Alt); }, [this] { driver.PressKey('M'); },
             [&] {
                 HWND dialog = GetActiveWindow();
                 HWND list = GetDlgItem(dialog, 100);
                 RECT d, l;
                 GetWindowRect(dialog, &d);
                 GetWindowRect(list, &l);
                 seen.dialog = d.right - d.left;
                 seen.list = l.right - l.left;
                 seen.onScreen = d.left >= 0 && d.right <= GetSystemMetrics(SM_CXSCREEN);
                 HDC dc = GetDC(list);
                 // The text has to be measured in the list's font, or `widest` could not be
                 // compared with the width of the list.
                 SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
                 for (const std::string& entry : Entries(list)) {
                     SIZE size{};
                     GetTextExtentPoint(dc, entry.c_str(), int(entry.size()), &size);
                     seen.widest = std::max(seen.widest, int(size.cx));
                 }
                 ReleaseDC(list, dc);
                 driver.PressKey(VK_ESCAPE);
             }});
        return seen;
    };
    // The three names cover the three cases: one that fits the dialog as it is, one that makes it
    // grow, and one of more than 400 characters that stops at the width of the screen.
    Look shortNames = look("w");
    Look longNames = look("/home/someone/projects/a-rather-long-folder-name/src/w");
    Look endless = look(std::string(400, 'n'));
    EXPECT_LT(shortNames.widest, shortNames.list) << "short names keep the dialog as laid out";
    EXPECT_GT(longNames.dialog, shortNames.dialog);
    // The scroll bar takes its width from the list, so it is added to the text that must fit.
    EXPECT_GE(longNames.list, longNames.widest + GetSystemMetrics(SM_CXVSCROLL))
        << "the longest name is shown whole beside the scroll bar";
    EXPECT_TRUE(longNames.onScreen);
    EXPECT_EQ(endless.dialog, screen) << "no wider than the screen";
    EXPECT_TRUE(endless.onScreen);
}
