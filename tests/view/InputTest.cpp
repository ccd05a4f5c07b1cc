// The editing window's keyboard and mouse, driven as a person would: keys, typed text, clicks and
// drags go through the headless backend and the message loop into the window.
#include "ViewFixture.h"

#include "SettingsRecord.h"
#include "TavrinEdit.h"

#include <functional>
#include <map>

namespace {

// Text with marks: '|' is the cursor, '^' the selection's anchor and '~' its extent where that
// is not at the cursor. Lines end with '\n'.
struct MarkedText {
    std::string text; // the file's bytes, CR LF between lines
    // Only the column and line number are filled in; the line pointer stays null, as no document
    // exists yet.
    TextPosition cursor, anchor, extent;
    bool hasAnchor = false, hasExtent = false;
};

// A mark takes up no column: "ab^c|d" gives the text "abcd" with the anchor at column 2 and the
// cursor at column 3. The three mark characters therefore cannot be part of a test's text, and a
// mark given twice counts where it stands last.
MarkedText ParseMarks(const std::string& marked) {
    MarkedText parsed;
    uint16_t column = 0;
    LineNumber line = 0;
    for (char c : marked) {
        TextPosition here{column, line, nullptr};
        if (c == '|') {
            parsed.cursor = here;
        } else if (c == '^') {
            parsed.anchor = here;
            parsed.hasAnchor = true;
        } else if (c == '~') {
            parsed.extent = here;
            parsed.hasExtent = true;
        } else if (c == '\n') {
            parsed.text += "\r\n";
            ++line;
            column = 0;
        } else {
            parsed.text += c;
            ++column;
        }
    }
    return parsed;
}

// Leaves the line pointer out of the comparison; tests that care about it compare it separately.
bool At(const TextPosition& p, uint16_t column, LineNumber line) {
    return p.Column == column && p.LineNo == line;
}

// The document as marked text, checking on the way that every line number the buffer keeps
// belongs to its line.
std::string Render(const TavEditBuffer& document) {
    std::string out;
    bool selection = document.HasSelection();
    LineNumber n = 0;
    for (const TextLine* line = document.FirstLine; line; line = line->Next, ++n) {
        // Each check passes at once for lines that do not hold the position, and on the line that
        // does it compares the stored number with the counted one.
        EXPECT_TRUE(document.CurLine != line || document.LineNo == n) << "cursor line number";
        EXPECT_TRUE(!selection || document.Anchor.Line != line || document.Anchor.LineNo == n);
        EXPECT_TRUE(!selection || document.Extent.Line != line || document.Extent.LineNo == n);
        if (n)
            out += '\n';
        // Goes one past the last character, because the cursor and both ends of a selection may
        // stand at the end of a line, and an empty line still has column 0.
        for (uint16_t c = 0; c <= line->Length; ++c) {
            bool cursor = document.CurLine == line && document.Column == c;
            if (selection && document.Anchor.Line == line && document.Anchor.Column == c)
                out += '^';
            // Written only when the extent is away from the cursor. An ordinary selection thus
            // reads "a^bc|d", and an empty one at the cursor reads "^|", as the anchor is written
            // first.
            if (selection && document.Extent.Line == line && document.Extent.Column == c &&
                !(document.Extent.Line == document.CurLine &&
                  document.Extent.Column == document.Column))
                out += '~';
            if (cursor)
                out += '|';
            if (c < line->Length)
                out += line->Text[c];
        }
    }
    return out;
}

// The names that may stand between angle brackets in a test's input; Play fails on a name not
// listed here.
const std::map<std::string, UINT> KeyNames = {
    {"Left", VK_LEFT},  {"Right", VK_RIGHT}, {"Up", VK_UP},        {"Down", VK_DOWN},
    {"Home", VK_HOME},  {"End", VK_END},     {"PgUp", VK_PRIOR},   {"PgDn", VK_NEXT},
    {"Del", VK_DELETE}, {"Ins", VK_INSERT},  {"Enter", VK_RETURN}, {"Tab", VK_TAB},
    {"Bksp", VK_BACK},  {"Esc", VK_ESCAPE},
};

struct Scenario {
    const char* name;
    const char* before;
    const char* input; // "<S-Left>" presses a key with Shift, "<CS-Home>" with Ctrl and Shift;
                       // anything else is typed
    const char* after;
};

// GoogleTest prints a parameter with this operator when it reports a test, instead of dumping the
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Scenario& s) {
    return out << s.name;
}

class InputTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The texts expected after a Tab are worked out for stops at every fourth column.
        Settings.SetTabWidth(4);
    }

    // A focused window on the marked text, with its cursor and selection.
    TavEditWindow* Edit(const std::string& marked, RECT at = {0, 0, 400, 300}) {
        MarkedText m = ParseMarks(marked);
        TavEditBuffer* document = Document(m.text);
        TavEditWindow* window = Show(document, at);
        Focus(window);
        document->GotoLine(m.cursor.LineNo);
        document->SetColumn(m.cursor.Column);
        if (m.hasAnchor) {
            // Without a '~' the selection reaches to the cursor, just as Render leaves the mark
            // out in that case.
            TextPosition extent = m.hasExtent ? m.extent : m.cursor;
            // The parsed positions carry numbers only, so LineAt finds the lines that SetSelection
            // wants.
            document->SetSelection(m.anchor.Column, document->LineAt(m.anchor.LineNo),
                                   extent.Column, document->LineAt(extent.LineNo));
        }
        driver.RunUntilIdle();
        return window;
    }

    // Characters outside angle brackets are typed one at a time; a bracketed name is pressed as a
    // key. A '<' can therefore not be typed, and each one needs its closing '>'. The message loop
    // is run until idle once, after the whole input. A failed ASSERT here leaves only Play, and
    // the calling test goes on.
    void Play(const std::string& input) {
        for (size_t i = 0; i < input.size(); ++i) {
            if (input[i] != '<') {
                driver.TypeText(input.substr(i, 1));
                continue;
            }
            size_t end = input.find('>', i);
            std::string name = input.substr(i + 1, end - i - 1);
            unsigned modifiers = TestDriver::None;
            if (size_t dash = name.find('-'); dash != std::string::npos) {
                // An S stands for Shift and any other letter for Ctrl, so "CS-Home" sets both.
                for (char m : name.substr(0, dash))
                    modifiers |= m == 'S' ? TestDriver::Shift : TestDriver::Ctrl;
                name = name.substr(dash + 1);
            }
            ASSERT_TRUE(KeyNames.count(name)) << name;
            driver.PressKey(KeyNames.at(name), modifiers);
            // Stands on the closing bracket now; the loop's own step goes past it.
            i = end;
        }
        driver.RunUntilIdle();
    }

    // The middle of the character cell of a column and row of the window.
    static POINT Cell(const TavEditWindow* window, int column, int row) {
        // Column and row count from the view's first column and line, not from the document's.
        // Note that Cells takes the row first.
        RECT cell = Cells(window, row, column, column + 1);
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }

    // Holds the button outside the window and lets the auto-scroll run: `record` runs at each
    // step of the idle script, then the button is released where it is.
    void HoldOutside(
        TavEditWindow* window, POINT outside, int steps,
        const std::function<void()>& record = [] {}) {
        // The caller must have pressed the button already. The window then keeps scrolling for as
        // long as it is held, so the script has to be in place before the message loop runs: its
        // last action is the release that lets the loop become idle.
        HWND hwnd = window->GetHandle();
        driver.SetIdleScript(std::vector<std::function<void()>>(steps, record),
                             [this, hwnd, outside] { driver.MouseUp(hwnd, outside); });
        driver.MouseMove(hwnd, outside);
        driver.RunUntilIdle();
        // Takes the script away, so that later waits in the same test do not run it.
        driver.SetIdleScript({});
    }
};

class KeyScenario : public InputTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(KeyScenario, Plays) {
    const Scenario& s = GetParam();
    TavEditWindow* window = Edit(s.before);
    Play(s.input);
    // Comparing marked text checks the text, the cursor and both ends of the selection at once,
    // and Render checks the line numbers on the way.
    EXPECT_EQ(Render(*window->Buffer), s.after) << "input " << s.input;
}

// Each row gives a name, the text before, the input and the text after. With a tab width of 4, a
// Tab at column 5 adds three spaces to reach column 8, and one at column 8 adds four. A Tab does
// not replace the selection: in "^ab~  |c" the extent stays at column 2 while the cursor goes on
// to 4. Going down through the short line "ab" keeps column 6, which counts again on the longer
// line below.
const Scenario KeyScenarios[] = {
    // Typing, Enter, Tab, Backspace and Delete.
    {"TypedTextGoesInAtTheCursor", "ab|c", "xy", "abxy|c"},
    {"ControlCharactersAreTyped", "a|b", "<Esc>", "a\x1b|b"},
    {"EnterSplitsWithoutIndenting", "    ab|cd\nx", "<Enter>", "    ab\n|cd\nx"},
    {"TabFillsToTheNextStop", "abcde|", "<Tab>", "abcde   |"},
    {"TabAtAStopIsAWholeTab", "abcdefgh|", "<Tab>", "abcdefgh    |"},
    {"TabLeavesTheSelection", "^ab|c", "<Tab>", "^ab~  |c"},
    {"BackspaceDeletesBack", "ab|c", "<Bksp>", "a|c"},
    {"BackspaceJoinsAtColumnZero", "ab\n|cd", "<Bksp>", "ab|cd"},
    {"BackspaceAtTheStartDoesNothing", "|ab", "<Bksp>", "|ab"},
    {"BackspaceDeletesTheSelection", "a^bc|d", "<Bksp>", "a|d"},
    {"DeleteDeletesForward", "a|bc", "<Del>", "a|c"},
    {"DeleteJoinsAtTheEnd", "ab|\ncd", "<Del>", "ab|cd"},
    {"DeleteAtTheEndDoesNothing", "ab|", "<Del>", "ab|"},
    {"DeleteDeletesTheSelection", "a|bc^d", "<Del>", "a|d"},
    {"TypingReplacesASelectionOfThreeLines", "a^bc\ndef\ngh|i", "X", "aX|i"},
    {"TypingReplacesABackwardSelection", "a|bc\ndef\ngh^i", "X", "aX|i"},
    {"EnterReplacesTheSelection", "a^bc|d", "<Enter>", "a\n|d"},
    {"TypingOverAnEmptySelection", "^|ab", "x", "x|ab"},
    // Cursor keys.
    {"RightAtTheEndOfALineGoesDown", "ab|\ncd", "<Right>", "ab\n|cd"},
    {"RightAtTheEndOfTheTextStays", "ab\ncd|", "<Right>", "ab\ncd|"},
    {"LeftAtColumnZeroGoesUp", "ab\n|cd", "<Left>", "ab|\ncd"},
    {"LeftAtTheStartStays", "|ab", "<Left>", "|ab"},
    {"CtrlLeftIsOneCharacter", "abc|", "<C-Left>", "ab|c"},
    {"UpAndDownKeepTheColumn", "abcdef|\nab\nabcdefgh", "<Down><Down>", "abcdef\nab\nabcdef|gh"},
    {"HomeAndEnd", "  ab|c\nd", "<Home>", "|  abc\nd"},
    {"EndGoesToTheLineEnd", "|abc\nd", "<End>", "abc|\nd"},
    {"CtrlHome", "ab\nc|d\nef", "<C-Home>", "|ab\ncd\nef"},
    {"CtrlEnd", "ab\nc|d\nef", "<C-End>", "ab\ncd\nef|"},
    {"InsertIsNotAKeyOfTheWindow", "a|b", "<Ins>", "a|b"},
    // Selecting with Shift.
    {"ShiftRightSelects", "ab|cdefg", "<S-Right><S-Right><S-Right>", "ab^cde|fg"},
    {"ACursorKeyWithoutShiftDeselects", "ab|cdefg", "<S-Right><S-Right><S-Right><Left>",
     "abcd|efg"},
    {"ShiftLeftAtTheStartMakesAnEmptySelection", "|abc\nd", "<S-Left>", "^|abc\nd"},
    {"ShiftRightAcrossALineEnd", "a|b\ncd", "<S-Right><S-Right><S-Right>", "a^b\nc|d"},
    {"BackOverTheAnchorSelectsTheOtherWay", "ab|cd", "<S-Right><S-Left><S-Left>", "a|b^cd"},
    {"ShiftCtrlHomeSelectsToTheStart", "ab\nc|d\nef", "<CS-Home>", "|ab\nc^d\nef"},
    {"ShiftCtrlEndSelectsToTheEnd", "ab\nc|d\nef", "<CS-End>", "ab\nc^d\nef|"},
    {"ShiftExtendsAnExistingSelection", "^ab|c\nd", "<S-Down>", "^abc\nd|"},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyScenario, ::testing::ValuesIn(KeyScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             // The names become part of the test names, so they must differ from
                             // each other and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace

TEST_F(InputTest, ShiftPageDownSelectsOneWindowFurther) {
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "line " + std::to_string(i) + "\n";
    TavEditWindow* window = Edit("ab|c\n" + lines, {0, 0, 400, 200});
    TavEditBuffer& document = *window->Buffer;
    const int rows = window->Rows();
    ASSERT_GT(rows, 2);
    Play("<S-PgDn>");
    EXPECT_EQ(window->TopLineNo, LineNumber(rows));
    EXPECT_TRUE(At(document.Anchor, 2, 0));
    EXPECT_TRUE(At(document.Extent, 2, rows));
    EXPECT_EQ(document.LineNo, LineNumber(rows));
    EXPECT_EQ(document.CurLine, document.LineAt(rows));
    // Without Shift the same distance back also drops the selection.
    Play("<PgUp>");
    EXPECT_FALSE(document.HasSelection());
    EXPECT_EQ(document.LineNo, 0u);
    EXPECT_EQ(window->TopLineNo, 0u);
}

TEST_F(InputTest, KeysFollowTheCursorWithTheView) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += std::string(150, 'a' + i % 26) + "\n";
    TavEditWindow* window = Edit("|" + text, {0, 0, 400, 200});
    const int rows = window->Rows();
    for (int i = 0; i < rows; ++i)
        driver.PressKey(VK_DOWN);
    driver.RunUntilIdle();
    EXPECT_EQ(window->TopLineNo, 1u) << "one line below the window scrolls by one";
    // The cursor goes to column 150, which must become the last visible column.
    Play("<End>");
    EXPECT_EQ(window->LeftColumn, 150 - window->Columns() + 1);
    Play("<C-Home>");
    EXPECT_EQ(window->TopLineNo, 0u);
    EXPECT_EQ(window->LeftColumn, 0);
    EXPECT_EQ(driver.CaretPos().x, window->LeftMargin());
}

// The buffer refuses to join lines longer than it can hold; what was typed must not go into
// the selection that stayed.
TEST_F(InputTest, ASelectionThatCannotBeRemovedTakesNoTypedText) {
    // Removing the selection would join the first 39000 characters of one line to the last 29900
    // of the other. That makes 68900, more than the 65000 a line can hold, although each line fits
    // by itself.
    std::string first(40000, 'a'), second(30000, 'b');
    TavEditWindow* window = Edit(first.substr(0, 39000) + "^" + first.substr(39000) + "\n" +
                                 second.substr(0, 100) + "|" + second.substr(100) + "\nend");
    TavEditBuffer& document = *window->Buffer;
    // Cleared after the text is in place, so a set flag at the end would mean that the refused
    // input changed something.
    document.ClearModified();
    for (const char* input : {"x", "<Enter>"}) {
        SCOPED_TRACE(input);
        // Needed for each input, since BoxTexts must hold exactly one text after each of them.
        ExpectBoxes(1);
        Play(input);
        ASSERT_EQ(BoxTexts.size(), 1u);
        EXPECT_NE(BoxTexts[0].find("line longer"), std::string::npos);
        EXPECT_EQ(document.LineCount, 3u);
        EXPECT_EQ(document.FirstLine->Length, 40000);
        EXPECT_EQ(document.FirstLine->Next->Length, 30000);
        EXPECT_TRUE(At(document.Anchor, 39000, 0));
        EXPECT_TRUE(At(document.Extent, 100, 1));
        EXPECT_FALSE(document.IsModified());
    }
}

TEST_F(InputTest, AClickPlacesTheCursorOnTheTextUnderIt) {
    struct Case {
        const char* name;
        int column, row; // the cell clicked
        const char* after;
    };
    // Row 9 lies below the three lines, so the click counts for the last one. The column is then
    // held to that line's length: 30 becomes 2 on "ij", while 1 stays as it is.
    const Case cases[] = {
        {"on the text", 2, 1, "abc\nde|fgh\nij"},
        {"right of a line's end", 30, 1, "abc\ndefgh|\nij"},
        {"below the last line, right of its end", 30, 9, "abc\ndefgh\nij|"},
        {"below the last line, within its text", 1, 9, "abc\ndefgh\ni|j"},
        {"in the top and left margins", -1, -1, "|abc\ndefgh\nij"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a selection, so each case also shows that a plain click drops it; none of
        // the expected texts has an anchor.
        TavEditWindow* window = Edit("ab^c\ndefgh\nij|");
        // A negative column stands for a point in the margins, where there is no cell to aim at.
        POINT at = c.column < 0 ? POINT{1, 1} : Cell(window, c.column, c.row);
        driver.Click(window->GetHandle(), at);
        driver.RunUntilIdle();
        EXPECT_EQ(Render(*window->Buffer), c.after);
        EXPECT_EQ(GetCapture(), nullptr) << "the release ends the capture";
        EXPECT_EQ(window->ButtonDown, 0);
        // Each case opens its own window in the same rectangle, so the old one has to go first.
        window->Destroy();
    }
}

TEST_F(InputTest, AClickInAScrolledViewCountsFromItsFirstLineAndColumn) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + " 0123456789\n";
    TavEditWindow* window = Edit("|" + text);
    window->SetTopLine(12);
    window->SetLeftColumn(5);
    driver.Click(window->GetHandle(), Cell(window, 2, 3));
    driver.RunUntilIdle();
    EXPECT_EQ(window->Buffer->LineNo, 15u);
    EXPECT_EQ(window->Buffer->CurLine, window->Buffer->LineAt(15));
    EXPECT_EQ(window->Buffer->Column, 7);
}

TEST_F(InputTest, ShiftClickMovesTheExtentOrOnlyTheCursor) {
    TavEditWindow* window = Edit("a^bc|defg\nhij");
    HWND hwnd = window->GetHandle();
    driver.KeyDown(VK_SHIFT);
    // A selection exists, so its anchor at column 1 stays and only the other end moves to the
    // click.
    driver.Click(hwnd, Cell(window, 2, 1));
    driver.KeyUp(VK_SHIFT);
    driver.RunUntilIdle();
    EXPECT_EQ(Render(*window->Buffer), "a^bcdefg\nhi|j");

    // Without Shift this drops the selection. The next click does have Shift but no selection to
    // extend, and the cursor's old place must not be taken for an anchor.
    driver.Click(hwnd, Cell(window, 0, 0));
    driver.KeyDown(VK_SHIFT);
    driver.Click(hwnd, Cell(window, 5, 0));
    driver.KeyUp(VK_SHIFT);
    driver.RunUntilIdle();
    EXPECT_EQ(Render(*window->Buffer), "abcde|fg\nhij") << "no selection to extend";
}

TEST_F(InputTest, DraggingSelectsFromWhereTheButtonWentDown) {
    TavEditWindow* window = Edit("|abcdef\nghijkl\nmnopqr");
    HWND hwnd = window->GetHandle();
    driver.MouseDown(hwnd, Cell(window, 4, 0));
    driver.RunUntilIdle();
    EXPECT_EQ(GetCapture(), hwnd);
    driver.MouseMove(hwnd, Cell(window, 1, 2));
    driver.RunUntilIdle();
    EXPECT_EQ(Render(*window->Buffer), "abcd^ef\nghijkl\nm|nopqr");
    driver.MouseMove(hwnd, Cell(window, 4, 0));
    driver.RunUntilIdle();
    EXPECT_EQ(Render(*window->Buffer), "abcd|ef\nghijkl\nmnopqr") << "back at the anchor";
    // The selection vanished at the anchor, yet the drag must still start from column 4, so that
    // place has to outlive the selection.
    driver.MouseMove(hwnd, Cell(window, 2, 0));
    driver.RunUntilIdle();
    EXPECT_EQ(Render(*window->Buffer), "ab|cd^ef\nghijkl\nmnopqr") << "the other way";
    // The button goes up before the last move, which must then leave both cursor and selection
    // alone.
    driver.MouseUp(hwnd, Cell(window, 2, 0));
    driver.MouseMove(hwnd, Cell(window, 5, 1));
    driver.RunUntilIdle();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Render(*window->Buffer), "ab|cd^ef\nghijkl\nmnopqr") << "released: moves do nothing";
}

TEST_F(InputTest, AClickIntoAnotherTileMakesItCurrentWithoutSelecting) {
    // The text has no marks; ParseMarks serves only to turn the line ends into CR LF.
    TavEditBuffer* document = Document(ParseMarks("abcdef\nghijkl\nmnopqr").text);
    TavEditWindow* lower = Main->CreateBufferWin(document);
    ASSERT_NE(lower, nullptr);
    // Both tiles show the same document, so they share its cursor and selection while each has its
    // own view.
    TavEditWindow* upper = Main->SplitWindow(lower, 1);
    ASSERT_NE(upper, nullptr);
    driver.RunUntilIdle();
    ASSERT_EQ(Main->CurrentWindow, upper);
    Play("<S-Right><S-Right>");
    ASSERT_TRUE(document->HasSelection());

    // Shift is held on purpose: even then a click that changes the tile must not extend the
    // selection made in the upper one.
    driver.KeyDown(VK_SHIFT);
    driver.MouseDown(lower->GetHandle(), Cell(lower, 3, 1));
    driver.RunUntilIdle();
    EXPECT_EQ(Main->CurrentWindow, lower);
    EXPECT_EQ(driver.Focus(), lower->GetHandle());
    EXPECT_EQ(driver.CaretOwner(), lower->GetHandle());
    EXPECT_EQ(driver.WindowText(Main->GetHandle()),
              std::string(TavrinEdit::Caption) + " - " + document->GetName());
    EXPECT_EQ(Render(*document), "abcdef\nghi|jkl\nmnopqr") << "moved, nothing selected";
    // The press belongs to the lower tile alone, which is also the one that holds the capture.
    EXPECT_EQ(upper->ButtonDown, 0);
    EXPECT_EQ(GetCapture(), lower->GetHandle());
    driver.MouseUp(lower->GetHandle(), Cell(lower, 3, 1));
    driver.KeyUp(VK_SHIFT);
    driver.RunUntilIdle();
    EXPECT_EQ(GetCapture(), nullptr);
}

// Each pass of the auto-scroll finds the queue empty and lets the host wait one frame; the idle
// script runs at every other wait, so the view and the cursor move two lines between steps.
TEST_F(InputTest, HoldingTheButtonAboveScrollsOneLinePerFrameToTheFirstLine) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    TavEditWindow* window = Edit("|" + text, {0, 0, 400, 200});
    TavEditBuffer& document = *window->Buffer;
    window->SetTopLine(30);
    HWND hwnd = window->GetHandle();
    driver.MouseDown(hwnd, Cell(window, 3, 2));
    driver.RunUntilIdle();
    ASSERT_EQ(document.LineNo, 32u);

    std::vector<std::pair<LineNumber, LineNumber>> seen; // (top line, cursor line) per step
    HoldOutside(window, {50, -10}, 6,
                [&] { seen.emplace_back(window->TopLineNo, document.LineNo); });
    ASSERT_EQ(seen.size(), 6u);
    // The differences are unsigned, so a step in the wrong direction wraps to a huge number and
    // fails as well.
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i - 1].first - seen[i].first, 2u) << "step " << i;
        EXPECT_EQ(seen[i - 1].second - seen[i].second, 2u) << "step " << i;
    }
    // The press was in row 2, and the cursor must still be two lines below the top.
    EXPECT_EQ(int(document.LineNo) - int(window->TopLineNo), 2) << "the cursor keeps its row";
    EXPECT_TRUE(At(document.Anchor, 3, 32));
    EXPECT_TRUE(At(document.Extent, 3, document.LineNo));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(window->ButtonDown, 0);

    // Held long enough, the view stops with the first line at the top and the cursor on it.
    driver.MouseDown(hwnd, Cell(window, 3, 2));
    driver.RunUntilIdle();
    // The view has moved, so the line under the same cell is read from the document and not
    // written as a number.
    LineNumber pressed = document.LineNo;
    HoldOutside(window, {50, -10}, 40);
    EXPECT_EQ(window->TopLineNo, 0u);
    EXPECT_EQ(window->TopLine, document.FirstLine);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
    EXPECT_TRUE(At(document.Anchor, 3, pressed));
    EXPECT_TRUE(At(document.Extent, 3, 0));
    EXPECT_EQ(document.CurLine, document.FirstLine);
    EXPECT_EQ(Render(document).substr(0, 7), "lin|e 0");
}

TEST_F(InputTest, HoldingTheButtonBelowStopsAtTheLastLine) {
    std::string text = "first";
    for (int i = 1; i < 25; ++i)
        text += "\nline " + std::to_string(i);
    TavEditWindow* window = Edit("|" + text, {0, 0, 400, 200});
    TavEditBuffer& document = *window->Buffer;
    HWND hwnd = window->GetHandle();
    driver.MouseDown(hwnd, Cell(window, 2, 1));
    driver.RunUntilIdle();
    RECT client = driver.ClientRect(hwnd);
    // Two lines a step for 40 steps is well beyond the end of the document, so the scrolling has
    // to stop by itself.
    HoldOutside(window, {50, client.bottom + 5}, 40);
    EXPECT_EQ(window->TopLineNo, 24u) << "the last line at the top";
    EXPECT_EQ(window->TopLine, document.LineAt(24));
    EXPECT_EQ(document.LineNo, 24u);
    EXPECT_TRUE(At(document.Anchor, 2, 1));
    EXPECT_TRUE(At(document.Extent, 2, 24));
    EXPECT_EQ(GetCapture(), nullptr);
}

// The cursor walks back over the selection's anchor: the buffer drops the selection there, and
// it must grow again from the same anchor on the other side.
TEST_F(InputTest, HoldingTheButtonSidewaysSelectsAcrossTheAnchor) {
    TavEditWindow* window = Edit("|0123456789abcdefghijklmnopqrstuvwxyz\nnext");
    TavEditBuffer& document = *window->Buffer;
    HWND hwnd = window->GetHandle();
    driver.MouseDown(hwnd, Cell(window, 10, 0));
    // Selects backward first, from column 10 to column 5, so that scrolling to the right has to
    // lead the cursor over the anchor.
    driver.MouseMove(hwnd, Cell(window, 5, 0));
    driver.RunUntilIdle();
    ASSERT_EQ(Render(document).substr(0, 12), "01234|56789^");
    RECT client = driver.ClientRect(hwnd);
    HoldOutside(window, {client.right + 5, 10}, 8);
    // Past the anchor at column 10, so the selection now runs the other way.
    EXPECT_GT(document.Column, 12);
    // The cursor began in column 5 of an unscrolled view and keeps that place in the window while
    // both move on.
    EXPECT_EQ(window->LeftColumn, document.Column - 5) << "the view went along";
    ASSERT_TRUE(document.HasSelection());
    EXPECT_TRUE(At(document.Anchor, 10, 0));
    EXPECT_TRUE(At(document.Extent, document.Column, 0));

    driver.MouseDown(hwnd, Cell(window, 2, 0));
    driver.RunUntilIdle();
    // The view is still scrolled to the right, so the column under cell 2 is read back from the
    // document.
    uint16_t pressed = document.Column;
    HoldOutside(window, {-5, 10}, 40);
    EXPECT_EQ(window->LeftColumn, 0);
    EXPECT_EQ(document.Column, 0);
    EXPECT_TRUE(At(document.Anchor, pressed, 0));
    EXPECT_TRUE(At(document.Extent, 0, 0));
}

TEST_F(InputTest, AClickFarDownALongDocumentLandsOnItsLine) {
    // The fixture's list owns the buffer; the plain pointer stays good because the buffer does not
    // move when the list grows.
    Documents.push_back(std::make_unique<TavEditBuffer>());
    TavEditBuffer* document = Documents.back().get();
    const int lines = 300000;
    std::string block;
    uint16_t separator = 0;
    for (int i = 0; i < lines; ++i) {
        // The line end goes in front of each line except the first, so the blocks join without an
        // empty line between them.
        block += (i ? "\r\nline " : "line ") + std::to_string(i);
        // The length passed to InsertText has 16 bits, so the text goes in by pieces. A block
        // passes 30000 by less than one line, and the second condition sends the remainder after
        // the last line.
        if (block.size() > 30000 || i + 1 == lines) {
            document->InsertText(block.data(), uint16_t(block.size()), false, separator);
            block.clear();
        }
    }
    ASSERT_EQ(document->LineCount, LineNumber(lines));
    TavEditWindow* window = Show(document, {0, 0, 400, 300});
    Focus(window);
    window->SetTopLine(250000);
    HWND hwnd = window->GetHandle();
    // Uses the stored length and does not count on a null after the text.
    auto lineText = [](const TextLine* line) { return std::string(line->Text, line->Length); };

    driver.Click(hwnd, Cell(window, 2, 3));
    driver.RunUntilIdle();
    EXPECT_EQ(document->LineNo, 250003u);
    EXPECT_EQ(lineText(document->CurLine), "line 250003");

    driver.MouseDown(hwnd, Cell(window, 7, 4));
    driver.MouseMove(hwnd, Cell(window, 30, 8));
    driver.RunUntilIdle();
    EXPECT_TRUE(At(document->Anchor, 7, 250004));
    EXPECT_EQ(lineText(document->Anchor.Line), "line 250004");
    EXPECT_TRUE(At(document->Extent, 11, 250008));
    EXPECT_EQ(lineText(document->Extent.Line), "line 250008");

    RECT client = driver.ClientRect(hwnd);
    HoldOutside(window, {50, client.bottom + 5}, 5);
    LineNumber reached = document->LineNo;
    EXPECT_GT(reached, 250008u);
    // How far the scrolling got is not fixed. The line's text carries its number, so this shows
    // that the line pointer and the line number moved together.
    EXPECT_EQ(lineText(document->CurLine), "line " + std::to_string(reached));
    EXPECT_EQ(document->Extent.LineNo, reached);
    EXPECT_EQ(window->TopLine, document->LineAt(window->TopLineNo));
}

TEST_F(InputTest, AWindowWithoutADocumentIgnoresInput) {
    // Only the main window and an id are given, so the window has no document and Buffer is null.
    TavEditWindow* window = new TavEditWindow(Main, NextId++);
    ASSERT_NE(window, nullptr);
    MoveWindow(window->GetHandle(), 0, 0, 200, 200, TRUE);
    Focus(window);
    driver.MouseDown(window->GetHandle(), {20, 20});
    // Above the window with the button down, where a window with a document would scroll; here the
    // loop must simply become idle.
    driver.MouseMove(window->GetHandle(), {20, -20});
    driver.RunUntilIdle();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(window->ButtonDown, 0);
    // Covers a typed character, a cursor key and Enter.
    Play("x<Right><Enter>");
    EXPECT_EQ(window->Buffer, nullptr);
    driver.MouseUp(window->GetHandle(), {20, -20});
    driver.RunUntilIdle();
}

// Selections made by keys and by the mouse grow, shrink, cross their anchor and scroll; what is
// highlighted on the screen must be what a full repaint of the selection draws.
TEST_F(InputTest, SelectingHighlightsWhatAFullRepaintDraws) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "gypsy jumping quietly " + std::to_string(i) + "\n";
    TavEditWindow* window = Edit("|" + text, {0, 0, 400, 200});
    HWND hwnd = window->GetHandle();
    auto repainted = [&] {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        return Pixels(hwnd);
    };
    // The steps build on each other: a drag downwards, across the anchor to the line above it,
    // back onto the anchor and then to its left, next a scroll with the button held, and last the
    // keys.
    const std::vector<std::function<void()>> steps = {
        [&] { driver.MouseDown(hwnd, Cell(window, 8, 2)); },
        [&] { driver.MouseMove(hwnd, Cell(window, 3, 5)); },
        [&] { driver.MouseMove(hwnd, Cell(window, 12, 5)); },
        [&] { driver.MouseMove(hwnd, Cell(window, 1, 0)); },
        [&] { driver.MouseMove(hwnd, Cell(window, 8, 2)); },
        [&] { driver.MouseMove(hwnd, Cell(window, 4, 2)); },
        [&] {
            // The window is 200 pixels high, so this point lies well below it. The release at the
            // end finishes the drag, and the steps that follow use only the keyboard.
            HoldOutside(window, {60, 400}, 3);
        },
        [&] { Play("<S-Up><S-Up><S-Left>"); },
        [&] { Play("<S-Down><S-Down><S-Down><S-Right>"); },
        [&] { Play("<Right><S-Left><S-Left><S-Right>"); },
        [&] { Play("<S-PgUp>"); },
        [&] { Play("<CS-Home>"); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i]();
        driver.RunUntilIdle();
        // Read before the full repaint, which would hide a wrong highlight.
        std::vector<uint32_t> drawn = Pixels(hwnd);
        EXPECT_EQ(drawn, repainted());
    }
    // The last key selects up to the start of the text, so a selection must be there; without one
    // the comparisons would say little about the highlight.
    EXPECT_TRUE(window->Buffer->HasSelection());
}

// What typing leaves on the screen is what a full repaint draws: with accented capitals, which
// reach higher than plain letters, and with a Tab typed on a row of a selection made upwards.
TEST_F(InputTest, TypingLeavesWhatAFullRepaintDraws) {
    // The first case types below a row of accented capitals and then, after Up and Home, in front
    // of them, so that drawing one row must not spoil its neighbour.
    const struct {
        const char* name;
        std::string marked;
        std::string keys;
    } cases[] = {
        {"accented capitals", "\xC0\xC9\xCE\xD5\xDC\xD1\xC4\n|\xC4\xD1\xDC\xD5\xCE\xC9\xC0\n",
         "abcd<Up><Home>wxyz"},
        {"tab in an upward selection", "one\ntwo\nthree|\nfour\n", "<S-Up><S-Up><Tab>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TavEditWindow* window = Edit(c.marked, {0, 0, 400, 200});
        HWND hwnd = window->GetHandle();
        Play(c.keys);
        std::vector<uint32_t> typed = Pixels(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        std::vector<uint32_t> repainted = Pixels(hwnd);
        // Counts the differing pixels, so a failure prints one number and not two whole pictures.
        size_t differing = 0;
        for (size_t i = 0; i < typed.size(); ++i)
            differing += typed[i] != repainted[i];
        EXPECT_EQ(differing, 0u) << "pixels unlike a full repaint";
        // The next case opens its window in the same rectangle.
        DestroyWindow(hwnd);
    }
}
