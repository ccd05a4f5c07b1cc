/*
 * Checks how the main window divides its client area among the tiles of its documents, and what
 * the information bar below them shows. Each windowed test starts with a new main window and
 * default settings, makes documents, shows them with CreateBufferWin and divides tiles with
 * SplitWindow. The results are read back as rectangles, as the order of the walk through the
 * tiles, as control ids or as pixels. Layout and painting may wait in the message queue, so tests
 * run it before they look, and the bar also needs a call of the main window's Idle. The memory
 * texts are checked without a window.
 */
#include "InfoBar.h"
#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "YApp.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7A3);

class TilingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resources are registered under the same handle that App.Init receives, and before
        // the main window is made.
        ProgramResources::Register(Program);
        App.Init(Program, nullptr, "", SW_SHOWNORMAL);
        // The settings are global and outlive a test: without this, a test that hides the
        // information bar would change the layout in the next one.
        Settings = SettingsRecord();
        main = new TavrinEdit;
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        // A main window that was never made or is already gone leaves TheMainWindow null, and
        // there is nothing to destroy.
        if (TheMainWindow)
            main->Destroy();
    }
    // Builds a document that looks freshly opened: the cursor is at the top and the modified mark
    // is cleared after the inserts that set it.
    TavEditBuffer* Document(const char* name, std::vector<std::string> lines) {
        TavEditBuffer* document = main->CreateBuffer();
        document->SetName(name);
        uint16_t state = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            // The break goes before each line but the first, so {"one", "two"} becomes
            // "one\r\ntwo": two lines and no empty third. A line with its break must fit the
            // 16-bit length below.
            std::string text = (i ? "\r\n" : "") + lines[i];
            document->InsertText(text.data(), static_cast<uint16_t>(text.size()), false, state);
        }
        document->TopOfBuffer();
        document->ClearModified();
        return document;
    }
    // A tile's rectangle in the main window's client coordinates.
    RECT TileRect(TavEditWindow* window) const {
        RECT rect;
        GetWindowRect(window->GetHandle(), &rect);
        // ScreenToClient converts one point at a time, so the rectangle goes through as two
        // corners. Tiles reach past the client area, so a coordinate of -1 is expected.
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        ScreenToClient(main->GetHandle(), &corners[0]);
        ScreenToClient(main->GetHandle(), &corners[1]);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    // Sizes the main window so that its client area is width x height.
    void SetClientSize(int width, int height) {
        RECT window, client;
        GetWindowRect(main->GetHandle(), &window);
        GetClientRect(main->GetHandle(), &client);
        // The frame takes the window's size less the client's, and that difference is added to the
        // size wanted. If a window 110 wide has a client area of 100, asking for 101 sets the
        // window to 111.
        MoveWindow(main->GetHandle(), window.left, window.top,
                   width + (window.right - window.left) - client.right,
                   height + (window.bottom - window.top) - client.bottom, TRUE);
        driver.RunUntilIdle();
    }
    // Collects the tiles from the first one on. The walk is a ring, so it ends on coming back to
    // the first; the limit of 70, above the 64 tiles a full tiling has, ends it if the ring is
    // broken.
    std::vector<TavEditWindow*> Order() {
        std::vector<TavEditWindow*> windows;
        TavEditWindow* first = main->FirstBufferWin();
        for (TavEditWindow* w = first; w && windows.size() < 70;) {
            windows.push_back(w);
            w = main->NextBufferWin(w);
            if (w == first)
                break;
        }
        return windows;
    }
    // Answers the information box that a refused split shows, and keeps its text.
    void AnswerNextBox(std::string& text) {
        // Must be set before the call that brings up the box, which does not return until it is
        // answered. The text is read before Enter closes the box, and the caller's string must
        // live until then.
        driver.SetIdleScript({[&] {
            text = driver.WindowText(GetDlgItem(GetActiveWindow(), 0xFFFF));
            driver.PressKey(VK_RETURN);
        }});
    }

    TestDriver driver;
    TavrinEdit* main = nullptr;
};

} // namespace

TEST_F(TilingTest, ADocumentShownFillsTheClientAreaAboveTheInformationBar) {
    TavEditWindow* window = main->CreateBufferWin(Document("Notes.TXT", {"one", "two"}));
    driver.RunUntilIdle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(main->WindowCount, 1);
    EXPECT_EQ(main->CurrentWindow, window);
    EXPECT_EQ(driver.WindowText(main->GetHandle()), "TavrinEdit 1.0 - Notes.TXT")
        << "the name is kept as given";
    EXPECT_EQ(driver.Focus(), window->GetHandle());
    RECT client;
    GetClientRect(main->GetHandle(), &client);
    int barHeight = main->InfoBarWindow->Height();
    EXPECT_TRUE(driver.IsVisible(main->InfoBarWindow->GetHandle()));
    RECT tile = TileRect(window);
    // The tile reaches one pixel past the client area at the left, top and right, which puts its
    // edge out of view, and one pixel into the information bar at the bottom.
    EXPECT_EQ(tile.left, -1);
    EXPECT_EQ(tile.top, -1);
    EXPECT_EQ(tile.right, client.right + 1);
    EXPECT_EQ(tile.bottom, client.bottom - barHeight + 1);
    driver.SavePng(main->GetHandle(), "main-window-one-tile.png");
}

TEST_F(TilingTest, SplitsHalveTheirTileAndTheNewWindowComesFirst) {
    // Without the bar the tiles have the whole client height.
    Settings.ClearShowInfoBar();
    SetClientSize(101, 80);
    TavEditWindow* right = main->CreateBufferWin(Document("a.txt", {"text"}));
    // Direction 3 puts the new window on the left, 1 above and 2 below. The tile spans -1 to 102,
    // which is 103 pixels; half of that, rounded down, is 51, so the left tile ends at 50. The
    // right one starts there and takes the odd pixel.
    TavEditWindow* left = main->SplitWindow(right, 3);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(main->CurrentWindow, left);
    EXPECT_EQ(main->WindowCount, 2);
    RECT l = TileRect(left), r = TileRect(right);
    EXPECT_EQ(l.left, -1);
    EXPECT_EQ(l.right, 50);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right, 102);
    TavEditWindow* top = main->SplitWindow(left, 1);
    // The window that was split keeps the lower half, so its rectangle is read again.
    RECT t = TileRect(top), bottom = TileRect(left);
    EXPECT_EQ(t.top, -1);
    EXPECT_EQ(t.bottom, bottom.top);
    EXPECT_EQ(t.right, 50);
    EXPECT_EQ(Order(), (std::vector<TavEditWindow*>{top, left, right}));
    EXPECT_EQ(main->PrevBufferWin(top), right) << "the walk wraps";
    EXPECT_EQ(main->NextBufferWin(right), top);
    EXPECT_EQ(driver.WindowText(main->GetHandle()), "TavrinEdit 1.0 - a.txt");
}

TEST_F(TilingTest, ABalancedTilingReachesSixtyFourAndAChainSeven) {
    TavEditBuffer* document = Document("many.txt", {"x"});
    main->CreateBufferWin(document);
    // Each of the six rounds splits every tile, sideways and upwards in turn: 1, 2, 4 and so on to
    // 64. Order() returns a list made before the round's splits, so tiles added during a round are
    // not split in it.
    for (int level = 0; level < 6; ++level)
        for (TavEditWindow* window : Order())
            ASSERT_NE(main->SplitWindow(window, level % 2 ? 1 : 3), nullptr);
    EXPECT_EQ(main->WindowCount, 64);
    std::string refused;
    // Set first, because the refused split on the next line waits in its box for an answer.
    AnswerNextBox(refused);
    EXPECT_EQ(main->SplitWindow(main->CurrentWindow, 3), nullptr);
    EXPECT_EQ(refused, "This window cannot be split any further.");
    driver.SavePng(main->GetHandle(), "main-window-64-tiles.png");

    while (main->WindowCount > 1)
        main->CloseBufferWin(main->CurrentWindow);
    // A split makes the new window current, so splitting the current one always goes a level
    // deeper. Six splits give seven windows and the next is refused: the limit is on depth, not on
    // the number of tiles.
    int chain = 1;
    while (main->SplitWindow(main->CurrentWindow, 1))
        ++chain;
    EXPECT_EQ(chain, 7);
}

TEST_F(TilingTest, ClosingMovesTheSiblingUpAndTheLastCloseResetsEverything) {
    TavEditWindow* right = main->CreateBufferWin(Document("c.txt", {"text"}));
    TavEditWindow* left = main->SplitWindow(right, 3);
    TavEditWindow* below = main->SplitWindow(right, 2); // right splits into right over below
    EXPECT_EQ(Order(), (std::vector<TavEditWindow*>{left, right, below}));
    // The split before made the new window below current, so the right one is chosen again to show
    // that closing another tile leaves it current.
    main->SetCurrentWindow(right);
    main->CloseBufferWin(left); // the split holding right and below moves up to the root
    EXPECT_EQ(main->CurrentWindow, right) << "closing another window keeps the current one";
    EXPECT_EQ(Order(), (std::vector<TavEditWindow*>{right, below}));
    RECT client;
    GetClientRect(main->GetHandle(), &client);
    EXPECT_EQ(TileRect(right).left, -1);
    EXPECT_EQ(TileRect(right).right, client.right + 1);
    main->CloseBufferWin(right);
    EXPECT_EQ(main->CurrentWindow, below) << "the next window becomes current";
    // With no tile left, the title drops the document's name and the information bar is hidden.
    main->CloseBufferWin(below);
    driver.RunUntilIdle();
    EXPECT_EQ(main->WindowCount, 0);
    EXPECT_EQ(main->CurrentWindow, nullptr);
    EXPECT_FALSE(driver.IsVisible(main->InfoBarWindow->GetHandle()));
    EXPECT_EQ(driver.WindowText(main->GetHandle()), "TavrinEdit 1.0");
}

TEST_F(TilingTest, ShowingADocumentReplacesTheCurrentWindowAndKeepsTheOtherDocumentOpen) {
    TavEditBuffer* first = Document("first.txt", {"1"});
    TavEditBuffer* second = Document("second.txt", {"2"});
    main->CreateBufferWin(first);
    // Without a split, the new window takes the place of the current one. The first document loses
    // its only window but stays in the list, so two documents are open with one tile.
    TavEditWindow* shown = main->CreateBufferWin(second);
    EXPECT_EQ(main->WindowCount, 1);
    EXPECT_EQ(main->CurrentWindow, shown);
    EXPECT_EQ(first->FirstWindow(), nullptr);
    EXPECT_EQ(main->Buffers.Count(), 2);
}

TEST_F(TilingTest, TheInformationBarShowsTheDocumentAtTheNextIdleMoment) {
    TavEditWindow* window = main->CreateBufferWin(Document("info.txt", {"alpha", "beta"}));
    driver.RunUntilIdle();
    main->Idle();
    HWND bar = main->InfoBarWindow->GetHandle();
    int cw = main->InfoBarWindow->CharWidth;
    // Looks for a black pixel in the field's part of the bar. A field's bounds are in characters,
    // so they are multiplied by the character width to get pixels.
    auto fieldHasText = [&](InfoBar::FieldIndex index) {
        const InfoBar::Field& field = InfoBar::Fields[index];
        for (int x = field.from * cw; x < field.to * cw; ++x)
            for (int y = 6; y < 6 + main->InfoBarWindow->TextHeight - 2; ++y)
                if (driver.PixelAt(bar, {x, y}) == RGB(0, 0, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(fieldHasText(InfoBar::LineField));
    EXPECT_FALSE(fieldHasText(InfoBar::ModifiedField)) << "not modified";
    // The change only raises the flag; the bar is brought up to date by the Idle call and the run
    // of the queue that follow. The flag must be down again after them.
    window->Buffer->InsertBytes("!", 1);
    EXPECT_TRUE(main->TestShellFlag(TavrinEdit::InfoBarDirty));
    main->Idle();
    driver.RunUntilIdle();
    EXPECT_FALSE(main->TestShellFlag(TavrinEdit::InfoBarDirty));
    EXPECT_TRUE(fieldHasText(InfoBar::ModifiedField)) << "Mod after a change";
    driver.SavePng(main->GetHandle(), "main-window-info-bar.png");
}

// What the bar's value fields say, read back as text, as the cursor moves and the text changes.
TEST_F(TilingTest, TheInformationBarsFieldsSayWhereTheCursorIsAndWhatTheDocumentHolds) {
    main->CreateBufferWin(Document("fields.txt", {"alpha", "beta", "gamma"}));
    driver.RunUntilIdle();
    // The steps build on each other, each starting where the last one left the cursor and the
    // text, so their order matters.
    struct State {
        std::function<void()> keys;
        const char *line, *column, *modified, *count;
    } states[] = {
        {[] {}, " 1", " 1", "", "3"},
        {[&] {
             driver.PressKey(VK_DOWN);
             driver.PressKey(VK_END);
         },
         " 2", " 5", "", "3"},
        {[&] {
             driver.PressKey(VK_RETURN);
             driver.TypeText("xy");
         },
         " 3", " 3", "Mod", "4"},
        {[&] { driver.PressKey(VK_END, TestDriver::Ctrl); }, " 4", " 6", "Mod", "4"},
    };
    for (const State& state : states) {
        state.keys();
        driver.RunUntilIdle();
        main->Idle();
        auto field = [&](InfoBar::FieldIndex index) {
            // Starts as "?", so that a field which writes nothing does not pass for one that is
            // empty.
            char text[64] = "?";
            main->InfoBarWindow->ValueText(index, text, sizeof text);
            return std::string(text);
        };
        SCOPED_TRACE(std::string("at line ") + state.line + ", column " + state.column);
        EXPECT_EQ(field(InfoBar::LineField), state.line);
        EXPECT_EQ(field(InfoBar::ColumnField), state.column);
        EXPECT_EQ(field(InfoBar::ModifiedField), state.modified);
        EXPECT_EQ(field(InfoBar::CountField), state.count);
        EXPECT_EQ(field(InfoBar::NameField), "fields.txt");
        // Free memory differs from run to run, so only the unit at the end is checked.
        EXPECT_TRUE(std::string("KMG").find(field(InfoBar::MemoryField).back()) !=
                    std::string::npos);
    }
}

TEST_F(TilingTest, AChangeInOneTileShowsAtOnceInEveryTileOfTheDocument) {
    // The first line is empty, so any ink found in its row later comes from the typing.
    TavEditWindow* right = main->CreateBufferWin(Document("shared.txt", {"", "second line"}));
    TavEditWindow* left = main->SplitWindow(right, 3);
    driver.RunUntilIdle();
    // Columns 1 to 4 of the first row: clear of the caret both before (column 0) and after
    // (column 5) the typing.
    auto rowHasInk = [&](TavEditWindow* window) {
        int height = TavEditWindow::CharHeight(), width = TavEditWindow::CharWidth();
        // The text starts 3 pixels in. With characters 8 wide, x runs from 11 to 42, which holds
        // the four letters after the "t" of "typed".
        for (int x = 3 + width; x < 3 + 5 * width; ++x)
            for (int y = 3; y < 3 + height; ++y)
                if (driver.PixelAt(window->GetHandle(), {x, y}) == RGB(0, 0, 0))
                    return true;
        return false;
    };
    EXPECT_FALSE(rowHasInk(left));
    EXPECT_FALSE(rowHasInk(right));
    left->Buffer->InsertBytes("typed", 5); // no message loop in between: the windows update at once
    EXPECT_TRUE(rowHasInk(left));
    EXPECT_TRUE(rowHasInk(right));
}

// The id counter is 16 bits wide: once it wraps, a new tile must take neither the information
// bar's id 0 nor the id of a tile still open, or it would be bound to that other window.
TEST_F(TilingTest, TileIdsSkipZeroAndIdsStillInUseWhenTheCounterWraps) {
    TavEditWindow* first = main->CreateBufferWin(Document("ids.txt", {"x"}));
    ASSERT_NE(first, nullptr);
    const int firstId = GetDlgCtrlID(first->GetHandle());
    struct Case {
        int counter; // NextWindowId before the split, or -1 to leave it as the last split left it
        int expected;
    };
    const Case cases[] = {
        {0xFFFF, 0xFFFF}, // the last id
        {-1, 1},          // the counter wrapped to 0
        {firstId, firstId + 1},
        {0, 2}, // 0 skipped, 1 in use
    };
    std::vector<TavEditWindow*> made{first};
    for (const Case& c : cases) {
        // Sets the counter directly, as reaching the wrap by splits alone would take tens of
        // thousands of them.
        if (c.counter >= 0)
            main->NextWindowId = static_cast<uint16_t>(c.counter);
        // Each split goes one level deeper, and four of them stay under the depth at which a split
        // is refused.
        TavEditWindow* added = main->SplitWindow(main->CurrentWindow, 3);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(GetDlgCtrlID(added->GetHandle()), c.expected) << "counter " << c.counter;
        made.push_back(added);
    }
    // A lookup by id gives a single window, so if two tiles shared an id, one of them would get
    // the other's handle back here.
    for (TavEditWindow* window : made) {
        int id = GetDlgCtrlID(window->GetHandle());
        EXPECT_EQ(GetDlgItem(main->GetHandle(), id), window->GetHandle()) << "id " << id;
    }
    EXPECT_EQ(GetDlgItem(main->GetHandle(), 0), main->InfoBarWindow->GetHandle());
    EXPECT_EQ(main->WindowCount, 5);
}

// Counts are 32-bit and memory runs to gigabytes: the widest value of every field shows whole.
TEST_F(TilingTest, TheInformationBarShowsTheWidestValuesWhole) {
    TavEditWindow* window = main->CreateBufferWin(Document("wide.txt", {"a", "b"}));
    // Wide enough to have the fields in view, since the pixels of three of them are read.
    SetClientSize(1000, 200);
    TavEditBuffer* document = window->Buffer;
    const LineNumber lineNo = document->LineNo, lineCount = document->LineCount;
    const uint16_t column = document->Column;
    // The values are written straight into the document, without the text that would give them.
    // Lines and columns are kept from 0 and shown from 1, so 4294967294 shows as 4294967295 and
    // 64999 as 65000.
    document->LineNo = 4294967294u; // shown from 1
    document->LineCount = 4294967295u;
    document->Column = 64999;
    // Writing the fields directly does not mark the bar as out of date, so the flag is raised by
    // hand.
    main->SetShellFlag(TavrinEdit::InfoBarDirty);
    main->Idle();
    driver.RunUntilIdle();

    HWND bar = main->InfoBarWindow->GetHandle();
    HDC dc = GetDC(bar);
    // The width in pixels of the first count characters. Leaving out the last character gives the
    // place where that character starts.
    auto extent = [&](const std::string& text, size_t count) {
        SIZE size{};
        GetTextExtentPoint(dc, text.data(), static_cast<int>(count), &size);
        return static_cast<int>(size.cx);
    };
    const int cw = main->InfoBarWindow->CharWidth, top = 5;
    auto inkBetween = [&](int x1, int x2) {
        for (int x = x1; x < x2; ++x)
            for (int y = top; y < top + main->InfoBarWindow->TextHeight; ++y)
                if (driver.PixelAt(bar, {x, y}) == RGB(0, 0, 0))
                    return true;
        return false;
    };
    const struct {
        InfoBar::FieldIndex field;
        std::string text;
        bool shown; // drawn now, so its last character must have ink
    } values[] = {
        {InfoBar::LineField, "4294967295", true},  {InfoBar::ColumnField, "65000", true},
        {InfoBar::CountField, "4294967295", true}, {InfoBar::MemoryField, "99999K", false},
        {InfoBar::MemoryField, "99999M", false},   {InfoBar::MemoryField, "4095G", false},
    };
    for (const auto& value : values) {
        const InfoBar::Field& field = InfoBar::Fields[value.field];
        int x = field.from * cw, width = extent(value.text, value.text.size());
        // The text must fit between the field's two bounds, or it would run into what follows.
        EXPECT_LE(width, (field.to - field.from) * cw) << value.text;
        if (value.shown) {
            // Looks only at the strip of the last digit: for a ten-digit number, from the end of
            // the ninth to the end of the tenth. Text cut short would leave it blank.
            EXPECT_TRUE(inkBetween(x + extent(value.text, value.text.size() - 1), x + width))
                << value.text << ": its last digit is drawn";
        }
    }
    ReleaseDC(bar, dc);
    driver.SavePng(bar, "info-bar-widest-values.png");
    // The true position and count go back before TearDown destroys the window, as the document has
    // two lines and not four billion.
    document->LineNo = lineNo;
    document->LineCount = lineCount;
    document->Column = column;
}

TEST(InformationBar, FreeMemoryTakesTheFinestUnitThatKeepsFiveDigits) {
    // Amounts are rounded down, and a unit is used up to 99999. So 100000K becomes 97M, as 100000
    // / 1024 is 97.6, and 100000M becomes 97G in the same way. G is the largest unit, so the
    // greatest 64-bit value runs past five digits: 2^34 - 1.
    const struct {
        unsigned long long bytes;
        const char* text;
    } cases[] = {
        {0, "0K"},
        {1023, "0K"},
        {99999ull << 10, "99999K"},
        {100000ull << 10, "97M"},
        {0xFFFFFFFFull, "4095M"},
        {(99999ull << 20) + 1023, "99999M"},
        {100000ull << 20, "97G"},
        {~0ull, "17179869183G"},
    };
    for (const auto& c : cases) {
        char text[32];
        InfoBar::FormatMemory(text, sizeof text, c.bytes);
        EXPECT_STREQ(text, c.text) << c.bytes;
    }
}
