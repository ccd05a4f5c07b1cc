/*
 * Tests the edit control by what it shows after typing, clicks, drags and messages. Most checks
 * use a small notation in which the selection is marked inside the text: Parse turns a marked
 * string into text and offsets, Run plays the steps, and Shown reads the control and writes the
 * result in the same notation. Offsets are bytes throughout, which matters in the UTF-8 tests,
 * where one character can take several. MakeEdit has to come first, since the helpers work on the
 * edit it stores and keys go to the focus it sets.
 */
#include "ControlFixture.h"

namespace {
constexpr int EditId = 100;
// Pixels between the left edge of the client area and the first character. BoundaryX builds on it,
// and the caret must stand there after Home.
constexpr int TextMargin = 2;

// One key, with modifiers, or text typed through the keyboard.
struct Step {
    UINT key;
    unsigned modifiers;
    // When this is not null the step is typed text, and the key and modifiers are ignored.
    const char* typed;
};
Step Key(UINT key, unsigned modifiers = TestDriver::None) {
    return Step{key, modifiers, nullptr};
}
Step Type(const char* text) {
    return Step{0, 0, text};
}

// Text with its selection marked: "ab[cd]e" selects "cd"; "ab|cd" is a caret without a selection.
// '[' stands at the anchor when it comes first in the string.
struct Marked {
    std::string text;
    size_t anchor;
    size_t caret;
};

// Marks are not copied, so each position is simply the length of the text gathered so far.
// "a]bcd[e" gives the text "abcde" with the caret at 1 and the anchor at 4, a selection made
// backwards. A string without marks leaves both offsets at npos, so each case needs one.
Marked Parse(const std::string& marked) {
    Marked out{"", 0, 0};
    size_t open = std::string::npos, close = std::string::npos;
    for (char c : marked) {
        if (c == '[')
            open = out.text.size();
        else if (c == ']')
            close = out.text.size();
        else if (c == '|')
            open = close = out.text.size();
        else
            out.text.push_back(c);
    }
    out.anchor = open;
    out.caret = close;
    return out;
}

// Expects start not to exceed end. "hello" with 1 and 4 becomes "h[ell]o", and equal offsets give
// a single bar. EM_GETSEL does not say which end holds the caret, so a backward selection is also
// written with '[' first.
std::string Render(const std::string& text, size_t start, size_t end) {
    if (start == end)
        return text.substr(0, start) + "|" + text.substr(start);
    return text.substr(0, start) + "[" + text.substr(start, end - start) + "]" + text.substr(end);
}

struct EditCase {
    const char* name;
    const char* before;
    std::vector<Step> steps;
    const char* after;
};
} // namespace

class EditControlTest : public ControlFixture {
protected:
    HWND MakeEdit(DWORD style = 0, int width = 200, const char* text = "") {
        // Another call makes another edit at the same place with the same id and only replaces the
        // stored handle. A test that makes several in turn destroys the old one first.
        edit = Make("EDIT", text, WS_BORDER | WS_TABSTOP | style, RECT{10, 10, 10 + width, 34},
                    EditId);
        SetFocus(edit);
        driver.RunUntilIdle();
        return edit;
    }

    std::string Shown() {
        // The answer packs the start into the low word and the end into the high word, so offsets
        // are limited to 16 bits.
        LRESULT selection = SendMessage(edit, EM_GETSEL, 0, 0);
        return Render(driver.WindowText(edit), LOWORD(selection), HIWORD(selection));
    }

    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.typed)
                driver.TypeText(step.typed);
            else
                driver.PressKey(step.key, step.modifiers);
            // Letting the queue empty after each step means the next one acts on the finished
            // result of the last.
            driver.RunUntilIdle();
        }
    }

    // x of the boundary before character `index` of the edit's text while it is not scrolled.
    int BoundaryX(const std::string& text, size_t index) {
        // The index counts bytes and must fall between characters. The sum holds only while the
        // text starts at the margin, because scrolling shifts what is drawn.
        return TextMargin + TextWidth(text.substr(0, index));
    }

    HWND edit = nullptr;
};

TEST_F(EditControlTest, KeysEditAndSelectAsTheTableSays) {
    using D = TestDriver;
    // The clipboard cases copy or cut first, so none depends on what an earlier case left there.
    // In the cut case "a[bc]d" becomes "a|d", End moves the caret to "ad|", and pasting gives
    // "adbc|".
    const std::vector<EditCase> cases = {
        {"typing appends at the caret", "hel|", {Type("lo w")}, "hello w|"},
        {"typing replaces the selection", "a[bcd]e", {Type("X")}, "aX|e"},
        {"backspace deletes before the caret", "ab|cd", {Key(VK_BACK)}, "a|cd"},
        {"backspace at the start does nothing", "|abcd", {Key(VK_BACK)}, "|abcd"},
        {"delete deletes after the caret", "ab|cd", {Key(VK_DELETE)}, "ab|d"},
        {"delete at the end does nothing", "abcd|", {Key(VK_DELETE)}, "abcd|"},
        {"backspace deletes the selection", "a[bcd]e", {Key(VK_BACK)}, "a|e"},
        {"delete deletes the selection", "a]bcd[e", {Key(VK_DELETE)}, "a|e"},
        {"shift+left selects",
         "hello world|",
         {Key(VK_LEFT, D::Shift), Key(VK_LEFT, D::Shift)},
         "hello wor[ld]"},
        {"shift+right after shift+left shrinks",
         "abc|",
         {Key(VK_LEFT, D::Shift), Key(VK_LEFT, D::Shift), Key(VK_RIGHT, D::Shift)},
         "ab[c]"},
        {"shift+home selects to the start", "ab|cd", {Key(VK_HOME, D::Shift)}, "[ab]cd"},
        {"shift+end selects to the end", "ab|cd", {Key(VK_END, D::Shift)}, "ab[cd]"},
        {"left collapses to the selection's start", "a[bc]d", {Key(VK_LEFT)}, "a|bcd"},
        {"right collapses to the selection's end", "a[bc]d", {Key(VK_RIGHT)}, "abc|d"},
        {"home and end", "ab|cd", {Key(VK_HOME), Type("<"), Key(VK_END), Type(">")}, "<abcd>|"},
        {"ctrl+x then ctrl+v moves text",
         "a[bc]d",
         {Key('X', D::Ctrl), Key(VK_END), Key('V', D::Ctrl)},
         "adbc|"},
        {"ctrl+c keeps the text",
         "a[bc]d",
         {Key('C', D::Ctrl), Key(VK_HOME), Key('V', D::Ctrl)},
         "bc|abcd"},
        {"shift+delete and shift+insert",
         "a[bc]d",
         {Key(VK_DELETE, D::Shift), Key(VK_HOME), Key(VK_INSERT, D::Shift)},
         "bc|ad"},
        {"ctrl+insert copies",
         "[ab]c",
         {Key(VK_INSERT, D::Ctrl), Key(VK_END), Key(VK_INSERT, D::Shift)},
         "abcab|"},
        {"ctrl+left goes to the start of the word",
         "one two|",
         {Key(VK_LEFT, D::Ctrl)},
         "one |two"},
        {"ctrl+right goes past the word and its spaces",
         "o|ne two",
         {Key(VK_RIGHT, D::Ctrl)},
         "one |two"},
        {"ctrl+shift+left selects a word",
         "one two|",
         {Key(VK_LEFT, D::Ctrl | D::Shift)},
         "one [two]"},
    };
    MakeEdit();
    for (const EditCase& each : cases) {
        Marked start = Parse(each.before);
        // One edit serves the whole table, so both the text and the selection are set afresh for
        // each case.
        SetWindowText(edit, start.text.c_str());
        // The anchor goes first and the caret second, even when the caret lies before it, so that
        // cases can start from a backward selection.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(start.anchor, start.caret));
        Run(each.steps);
        EXPECT_EQ(Shown(), each.after) << each.name;
    }
}

TEST_F(EditControlTest, EveryChangeNotifiesTheParentAndTheWindowTextAgrees) {
    MakeEdit();
    // Making and focusing the edit has already sent notifications; clearing the log leaves only
    // those caused by the typing.
    Log().clear();
    driver.TypeText("abc");
    driver.RunUntilIdle();
    EXPECT_EQ(Count(EditId, EN_CHANGE), 3);
    ASSERT_FALSE(Log().empty());
    // The parent's log keeps just the low 16 bits of the control's handle, so the handle is cut
    // down the same way here.
    EXPECT_EQ(Log().back().handleLow, reinterpret_cast<uintptr_t>(edit) & 0xFFFF);

    driver.PressKey(VK_BACK);
    driver.RunUntilIdle();
    SetWindowText(edit, "fresh");
    driver.RunUntilIdle();
    // Three typed letters, one Backspace and one SetWindowText make five changes. Replacing the
    // whole text counts as one change, however long it is.
    EXPECT_EQ(Count(EditId, EN_CHANGE), 5);
    EXPECT_EQ(Count(EditId, EN_UPDATE), 5);
    EXPECT_EQ(driver.WindowText(edit), "fresh");
    EXPECT_EQ(GetWindowTextLength(edit), 5);

    // Keys that change nothing say nothing.
    driver.PressKey(VK_HOME);
    // After Home the caret stands at the start, where Backspace has nothing to delete, so the
    // count must stay at five.
    driver.PressKey(VK_BACK);
    driver.RunUntilIdle();
    EXPECT_EQ(Count(EditId, EN_CHANGE), 5);
}

TEST_F(EditControlTest, LimitRefusesFurtherCharactersWithABeep) {
    MakeEdit();
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    // The first five letters fill the edit; "f" and "g" are the ones refused.
    driver.TypeText("abcdefg");
    driver.RunUntilIdle();
    EXPECT_EQ(driver.WindowText(edit), "abcde");
    EXPECT_FALSE(driver.Beeps().empty());
    EXPECT_GE(Count(EditId, EN_MAXTEXT), 1);

    // Replacing a selection within the limit still works; a paste is cut to what fits.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 5));
    driver.TypeText("Z");
    driver.RunUntilIdle();
    EXPECT_EQ(Shown(), "abcdZ|");
    driver.SetHostClipboardText("12345");
    // Selecting "bc" in "abcdZ" leaves three bytes once it is replaced, so two of the five pasted
    // digits fit and the result is "a12dZ".
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 3));
    driver.PressKey('V', TestDriver::Ctrl);
    driver.RunUntilIdle();
    EXPECT_EQ(Shown(), "a12|dZ");
}

TEST_F(EditControlTest, SetSelClampsAndGetSelReportsStartAndEnd) {
    struct Case {
        int start, end;
        int wantStart, wantEnd;
    };
    // The text is 5 long. Ends beyond it are pulled back to 5, and -1, which travels as 0xFFFF in
    // its half of the parameter, comes out as 5 too. A reversed pair such as 3, 1 is reported in
    // order as 1, 3.
    const Case cases[] = {
        {1, 3, 1, 3},  {3, 1, 1, 3}, {2, 2, 2, 2},   {0, 30000, 0, 5},
        {0, -1, 0, 5}, {7, 9, 5, 5}, {-1, -1, 5, 5}, {4, 30000, 4, 5},
    };
    MakeEdit(0, 200, "hello");
    for (const Case& each : cases) {
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(each.start, each.end));
        LRESULT got = SendMessage(edit, EM_GETSEL, 0, 0);
        EXPECT_EQ(LOWORD(got), each.wantStart) << each.start << "," << each.end;
        EXPECT_EQ(HIWORD(got), each.wantEnd) << each.start << "," << each.end;
    }
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 4));
    // The selected "ell" gives way to "ipp", and the caret is left behind the new text with
    // nothing selected.
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("ipp"));
    EXPECT_EQ(Shown(), "hipp|o");
}

TEST_F(EditControlTest, MouseClickDragAndDoubleClickSelect) {
    const std::string text = "hello world";
    MakeEdit(0, 200, text.c_str());
    int y = 12;
    driver.MouseDown(edit, POINT{BoundaryX(text, 2), y});
    // The drag passes through 5 on its way to 8, and the selection must still start at 2: moves
    // shift only the caret's end, while the anchor stays where the button went down.
    driver.MouseMove(edit, POINT{BoundaryX(text, 5), y});
    driver.MouseMove(edit, POINT{BoundaryX(text, 8), y});
    driver.MouseUp(edit, POINT{BoundaryX(text, 8), y});
    driver.RunUntilIdle();
    EXPECT_EQ(Shown(), "he[llo wo]rld");

    // One pixel past the boundary is still nearer to it than to the next, so the caret goes to 4
    // and the old selection disappears.
    driver.Click(edit, POINT{BoundaryX(text, 4) + 1, y});
    driver.RunUntilIdle();
    EXPECT_EQ(Shown(), "hell|o world");

    // The point is the middle of the "o" in "world", away from the edges of the word. The clock is
    // not advanced between the two clicks, so they make a double click, which selects the word.
    int insideWorld = (BoundaryX(text, 7) + BoundaryX(text, 8)) / 2;
    driver.Click(edit, POINT{insideWorld, y});
    driver.Click(edit, POINT{insideWorld, y});
    driver.RunUntilIdle();
    EXPECT_EQ(Shown(), "hello [world]");
}

TEST_F(EditControlTest, ACaretThatLeavesTheBoxScrollsTheTextAlong) {
    // The box is much narrower than the text, so the caret can stay visible only if the text
    // scrolls.
    const int width = 60;
    MakeEdit(0, width);
    RECT client = driver.ClientRect(edit);
    auto caretInBox = [&] {
        POINT caret = driver.CaretPos();
        return caret.x >= 0 && caret.x < client.right;
    };
    for (const char* piece : {"the quick ", "brown fox ", "jumps over"}) {
        driver.TypeText(piece);
        driver.RunUntilIdle();
        EXPECT_EQ(driver.CaretOwner(), edit);
        EXPECT_TRUE(caretInBox()) << piece << " caret at " << driver.CaretPos().x;
    }
    EXPECT_EQ(driver.WindowText(edit), "the quick brown fox jumps over");

    driver.PressKey(VK_HOME);
    driver.RunUntilIdle();
    // Home must undo the scrolling completely; a caret merely somewhere inside the box would not
    // show that.
    EXPECT_EQ(driver.CaretPos().x, TextMargin);
    driver.PressKey(VK_END);
    driver.RunUntilIdle();
    EXPECT_TRUE(caretInBox());
    // The end of the text fills the box: the last letter is drawn just left of the caret.
    TEXTMETRIC metrics = SystemMetrics();
    POINT caret = driver.CaretPos();
    EXPECT_TRUE(
        HasInk(edit, RECT{caret.x - TextWidth("r"), caret.y, caret.x, caret.y + metrics.tmHeight}));
}

TEST_F(EditControlTest, FocusMakesTheCaretAndAFocusHandlerMayChooseTheSelection) {
    // The button gives the focus somewhere to go, so the edit can lose it and gain it back.
    HWND other = Make("Button", "Other", BS_PUSHBUTTON, RECT{10, 60, 80, 84}, 1);
    MakeEdit(0, 200, "hello");
    EXPECT_EQ(driver.CaretOwner(), edit);
    EXPECT_EQ(Count(EditId, EN_SETFOCUS), 1);
    // This selection is kept while the focus is away, and the handler below sets the very same
    // one. The edit therefore cannot learn that the handler made a choice by comparing the
    // selection before and after.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
    SetFocus(other);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.CaretOwner(), nullptr);
    EXPECT_EQ(Count(EditId, EN_KILLFOCUS), 1);

    // A click that brings the focus places the caret, unless whoever handled the focus chose a
    // selection: here the parent selects the whole text (the same as before) on EN_SETFOCUS.
    POINT inside{BoundaryX("hello", 2), 12};
    OnCommand() = [this](int id, int code) {
        if (id == EditId && code == EN_SETFOCUS)
            SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 30000));
    };
    driver.Click(edit, inside);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.Focus(), edit);
    EXPECT_EQ(Shown(), "[hello]");

    // With the handler gone, an equal click must place the caret at 2 instead of leaving the whole
    // text selected.
    OnCommand() = nullptr;
    SetFocus(other);
    driver.AdvanceClock(2000); // long enough after the last click not to make a double click
    driver.Click(edit, inside);
    driver.RunUntilIdle();
    EXPECT_EQ(Shown(), "he|llo");
}

TEST_F(EditControlTest, CaseStylesFoldTypedTextAndPasswordsStayOffTheClipboard) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {ES_UPPERCASE, "Mixed Case 1", "MIXED CASE 1"},
        {ES_LOWERCASE, "Mixed Case 1", "mixed case 1"},
        {ES_PASSWORD, "Secret", "Secret"},
    };
    for (const Case& each : cases) {
        MakeEdit(each.style);
        driver.TypeText(each.typed);
        driver.RunUntilIdle();
        EXPECT_EQ(driver.WindowText(edit), each.text) << each.style;
        DestroyWindow(edit);
    }
    MakeEdit(ES_PASSWORD, 200, "hidden");
    driver.SetHostClipboardText("before");
    // All the text is selected so that copy and cut have something to take. Both must leave the
    // clipboard as it was, and the cut must not remove the text either.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    driver.PressKey('C', TestDriver::Ctrl);
    driver.PressKey('X', TestDriver::Ctrl);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.ClipboardText(), "before");
    EXPECT_EQ(driver.WindowText(edit), "hidden");

    // What shows is one mask character a byte, never the text: the same pixels as "******".
    HWND masked = edit;
    // Six asterisks match the six bytes of "hidden", and the border and size are the same, so the
    // two boxes can be compared pixel by pixel.
    HWND plain = Make("EDIT", "******", WS_BORDER, RECT{10, 60, 210, 84}, EditId + 1);
    // Taking the focus away from both boxes removes the caret and the selection highlight, which
    // would otherwise count as differences.
    SetFocus(parent);
    driver.RunUntilIdle();
    RECT client = driver.ClientRect(masked);
    int differing = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            differing += driver.PixelAt(masked, POINT{x, y}) != driver.PixelAt(plain, POINT{x, y});
    EXPECT_EQ(differing, 0);
}

TEST_F(EditControlTest, DraggingPastTheRightEdgeScrollsOnAsTimePasses) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    MakeEdit(0, 60, text.c_str());
    auto selectionEnd = [&] { return HIWORD(SendMessage(edit, EM_GETSEL, 0, 0)); };
    driver.MouseDown(edit, POINT{TextMargin, 12});
    // x = 100 is past the right edge of a box 60 pixels wide, so the pointer rests outside while
    // the button stays down.
    driver.MouseMove(edit, POINT{100, 12});
    driver.RunUntilIdle();
    int first = selectionEnd();
    EXPECT_GT(first, 0);
    // The first move must not select everything, or the rounds below would have nothing left to
    // scroll to.
    EXPECT_LT(first, static_cast<int>(text.size()));
    // One round for each of the 43 characters is enough even if a round scrolls by only one.
    for (size_t tick = 0; tick < text.size(); ++tick) {
        driver.AdvanceClock(100);
        driver.RunUntilIdle();
    }
    EXPECT_EQ(selectionEnd(), text.size());
    POINT caret = driver.CaretPos();
    EXPECT_LT(caret.x, driver.ClientRect(edit).right);
    driver.MouseUp(edit, POINT{100, 12});
    driver.RunUntilIdle();

    // Released, the selection stays where it is while time passes.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 3));
    driver.AdvanceClock(1000);
    driver.RunUntilIdle();
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(3, 3));
}

// In the UTF-8 code page the caret, the selection and deleting go by whole characters.
class Utf8EditControlTest : public EditControlTest {
protected:
    void SetUp() override {
        EditControlTest::SetUp();
        // The code page is switched after the base set-up has made the parent window, and before
        // the tests make their edits.
        SetProgramCodePage(CP_UTF8);
    }
    void TearDown() override {
        // The code page belongs to the whole program, so it is put back; otherwise later tests
        // would run in UTF-8.
        SetProgramCodePage(CP_WINDOWS_1252);
        EditControlTest::TearDown();
    }
};

TEST_F(Utf8EditControlTest, KeysMoveAndDeleteWholeCharacters) {
    using D = TestDriver;
    // Steps and marks are counted in whole characters here, including a letter with its combining
    // mark. Some strings are broken after an escape because a following "a" or "b" is a hex digit:
    // "\xFFb" would be read as one escape. Bytes that form no valid sequence are kept and count as
    // a step of their own.
    const std::vector<EditCase> cases = {
        {"left over a two-byte character", "caf\xC3\xA9|", {Key(VK_LEFT)}, "caf|\xC3\xA9"},
        {"right over a wide character", "|\xE6\x97\xA5x", {Key(VK_RIGHT)}, "\xE6\x97\xA5|x"},
        {"right over a letter and its mark", "|e\xCC\x81x", {Key(VK_RIGHT)}, "e\xCC\x81|x"},
        {"a stray byte is one step",
         "a\xFF|b",
         {Key(VK_LEFT)},
         "a|\xFF"
         "b"},
        {"backspace removes all the bytes", "a\xE6\x97\xA5|", {Key(VK_BACK)}, "a|"},
        {"delete removes the mark with its letter", "|e\xCC\x81x", {Key(VK_DELETE)}, "|x"},
        {"shift+left selects an emoji whole",
         "x\xF0\x9F\x99\x82|",
         {Key(VK_LEFT, D::Shift)},
         "x[\xF0\x9F\x99\x82]"},
        {"typed bytes go in as one character",
         "a|b",
         {Type("\xC3\xA9\xE6\x97\xA5")},
         "a\xC3\xA9\xE6\x97\xA5|b"},
        {"a sequence cut short keeps its bytes",
         "|",
         {Type("\xE6\x97"), Type("a")},
         "\xE6\x97"
         "a|"},
        {"a stray continuation byte goes in alone", "|", {Type("\xA9"), Key(VK_LEFT)}, "|\xA9"},
        {"a lead byte ends the sequence before it", "|", {Type("\xE6\xC3\xA9")}, "\xE6\xC3\xA9|"},
    };
    MakeEdit();
    for (const EditCase& each : cases) {
        Marked start = Parse(each.before);
        SetWindowText(edit, start.text.c_str());
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(start.anchor, start.caret));
        Run(each.steps);
        EXPECT_EQ(Shown(), each.after) << each.name;
    }
}

TEST_F(Utf8EditControlTest, SelectionNeverEndsInsideACharacter) {
    MakeEdit(0, 200,
             "a\xE6\x97\xA5"
             "b");
    // The wide character takes bytes 1 to 3. Offsets 2 and 3 both fall inside it and move back to
    // its start at 1, which leaves an empty selection. In the next case the end at 2 moves back to
    // 1, so only "a" is selected.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 3));
    EXPECT_EQ(Shown(), "a|\xE6\x97\xA5"
                       "b");
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 2));
    EXPECT_EQ(Shown(), "[a]\xE6\x97\xA5"
                       "b");
    // A click in the right part of the wide character puts the caret after it.
    int after = BoundaryX("a\xE6\x97\xA5", 4);
    // Two pixels left of the boundary is still the right half of the wide character, so the nearer
    // boundary is the one after it.
    driver.Click(edit, POINT{after - 2, 12});
    driver.RunUntilIdle();
    EXPECT_EQ(Shown(), "a\xE6\x97\xA5|b");
}

TEST_F(Utf8EditControlTest, LimitCountsBytesAndNeverCutsACharacter) {
    MakeEdit();
    // The limit counts bytes. "ab" uses two, so the three bytes of the wide character do not fit
    // and it is refused whole. Of the two accented letters set next, two bytes each, only the
    // first fits.
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    driver.TypeText("ab\xE6\x97\xA5");
    driver.RunUntilIdle();
    EXPECT_EQ(Shown(), "ab|");
    EXPECT_FALSE(driver.Beeps().empty());
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\xC3\xA9\xC3\xA9"));
    EXPECT_EQ(Shown(), "ab\xC3\xA9|");
}

// A copy of a window's text into a fixed buffer (a dialog's box read into a few dozen bytes, a
// caption) ends between two characters: no cut sequence, no mark without its letter.
TEST_F(Utf8EditControlTest, CopiesIntoAFixedBufferNeverEndInsideACharacter) {
    // Nine bytes in all: one for "a", three for the wide character, one for "e", two for its mark,
    // then the stray byte and "z".
    const std::string text = "a\xE6\x97\xA5"
                             "e\xCC\x81\xFF"
                             "z";
    // The size includes the terminator. Size 4 leaves three bytes, too few for "a" and the wide
    // character, which need four. Size 7 leaves six, which would hold "e" but only half its mark,
    // so the letter is dropped as well; size 8 takes both.
    const struct {
        int size;
        const char* copied;
    } cases[] = {
        {1, ""},
        {2, "a"},
        {4, "a"},
        {5, "a\xE6\x97\xA5"},
        {7, "a\xE6\x97\xA5"},
        {8, "a\xE6\x97\xA5"
            "e\xCC\x81"},
        {9, "a\xE6\x97\xA5"
            "e\xCC\x81\xFF"},
        {10, "a\xE6\x97\xA5"
             "e\xCC\x81\xFF"
             "z"},
        {40, "a\xE6\x97\xA5"
             "e\xCC\x81\xFF"
             "z"},
    };
    MakeEdit(0, 200, text.c_str());
    // The same text goes into the caption, so that a child's text and a top-level window's title
    // are held to one rule.
    SetWindowText(parent, text.c_str());
    for (const auto& c : cases) {
        char edited[64] = {};
        EXPECT_EQ(GetDlgItemText(parent, EditId, edited, c.size), strlen(c.copied)) << c.size;
        EXPECT_STREQ(edited, c.copied) << "edit box into " << c.size;
        char caption[64] = {};
        EXPECT_EQ(GetWindowText(parent, caption, c.size), static_cast<int>(strlen(c.copied)));
        EXPECT_STREQ(caption, c.copied) << "caption into " << c.size;
    }
    // Long ASCII runs are whole characters but for a last letter that a mark joins.
    SetWindowText(edit, "abcdefghijklmnoe\xCC\x81");
    char copied[64] = {};
    GetWindowText(edit, copied, 12);
    EXPECT_STREQ(copied, "abcdefghijk");
    // Sixteen bytes would fit and end on the plain "e", but its mark comes next, so the copy stops
    // after 15 letters.
    GetWindowText(edit, copied, 17);
    EXPECT_STREQ(copied, "abcdefghijklmno");
}

// In Windows-1252 every byte is a character: a copy takes as many as fit.
TEST_F(EditControlTest, CopiesIntoAFixedBufferTakeEveryByteThatFitsIn1252) {
    MakeEdit(0, 200, "a\xE6\x97\xA5");
    char copied[8] = {};
    // Size 3 leaves room for two bytes. The second is the first byte of what UTF-8 reads as one
    // wide character, and in this code page it may stand alone.
    EXPECT_EQ(GetWindowText(edit, copied, 3), 2);
    EXPECT_STREQ(copied, "a\xE6");
}
