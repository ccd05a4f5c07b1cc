// The Edit popup driven as a person would, by its menu and its keys: what Cut and Copy put on the
// clipboard, what Paste makes of the clipboard's text, the 64K limits, and the commands that find
// nothing to do.
#include "ScriptedProgram.h"
#include "ScriptSteps.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "kernel/KernelFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {


// One of the ways a person gives an Edit command: a key, or the menu and the item's letter.
struct Way {
    const char* name;
    // For a menu item this is the letter of the popup, pressed with Alt; the item's own letter is
    // in menuLetter. CutItem is thus Alt+E, then T.
    UINT key;
    unsigned modifiers;
    UINT menuLetter; // 0: the key is an accelerator
};
const Way CtrlX{"Ctrl+X", 'X', TestDriver::Ctrl, 0};
const Way ShiftDelete{"Shift+Delete", VK_DELETE, TestDriver::Shift, 0};
const Way CutItem{"Edit Cut", 'E', TestDriver::Alt, 'T'};
const Way CtrlC{"Ctrl+C", 'C', TestDriver::Ctrl, 0};
const Way CtrlInsert{"Ctrl+Insert", VK_INSERT, TestDriver::Ctrl, 0};
const Way CopyItem{"Edit Copy", 'E', TestDriver::Alt, 'C'};
const Way CtrlV{"Ctrl+V", 'V', TestDriver::Ctrl, 0};
const Way ShiftInsert{"Shift+Insert", VK_INSERT, TestDriver::Shift, 0};
const Way PasteItem{"Edit Paste", 'E', TestDriver::Alt, 'P'};
const Way ClearItem{"Edit Clear", 'E', TestDriver::Alt, 'L'};
const Way SelectAllItem{"Edit Select All", 'E', TestDriver::Alt, 'S'};

// A selection: anchor column and line, extent column and line; the cursor stands at the extent.
struct Selection {
    // Lines and columns count from 0, and a column may equal the line's length, the place behind
    // its last byte. On "hello" and "world", {2, 0, 1, 1} takes "llo", the line break and "w".
    uint16_t anchorColumn;
    LineNumber anchorLine;
    // The extent may lie before the anchor, as in a selection made backwards; whoever needs the
    // start of the selection has to compare the two ends.
    uint16_t extentColumn;
    LineNumber extentLine;
};

// Each test builds a list of steps, gives it to Run and then checks what the steps copied into the
// test's own variables. The steps hold references to those variables, so these must be declared
// before the call and outlive it.
class ClipboardCommandsTest : public ::testing::Test {
protected:
    // The fault is set through a static call and not on this object, so one left on by a test that
    // ended early would reach the tests after it.
    void TearDown() override { KernelFaults::SetAllocFault(nullptr); }

    // Runs the program with the steps, one each time its loop is idle; `before` runs once the
    // main window exists. Ends the program unasked when the steps run out.
    void Run(std::vector<Step> steps, std::function<void(TavrinEdit&)> before = {}) {
        program.RunToEnd(driver, [this, steps = std::move(steps), before](TavrinEdit& window) {
            // Set before anything else here, because `before` and the steps made by Do work on
            // this window.
            main = &window;
            if (before)
                before(window);
            // Installed last, so that what `before` arranges is in place when the first step runs.
            driver.SetIdleScript(steps);
        });
        // The run is over and its steps with it; a pointer kept from one run must not be used in
        // the next, which sets its own.
        main = nullptr;
    }

    // The steps of giving the command: the key, or the menu and then the item's letter.
    std::vector<Step> Give(const Way& way) {
        // The way is copied into the steps, since they run after Give has returned. The menu
        // letter is a step of its own: it is pressed at the next idle moment, when the popup
        // opened by the first key is up.
        std::vector<Step> steps{[this, way] { driver.PressKey(way.key, way.modifiers); }};
        if (way.menuLetter)
            steps.push_back([this, way] { driver.PressKey(way.menuLetter); });
        return steps;
    }
    Step Do(std::function<void(TavrinEdit&)> action) {
        // `main` is read when the step runs, not when it is made; the step lists are built before
        // Run has set it.
        return [this, action] { action(*main); };
    }
    // Reads the message box on screen and closes it with Enter.
    Step Answer(std::vector<std::string>& seen) {
        // `seen` is held by reference, so the vector must live until Run returns.
        return [this, &seen] {
            HWND box = GetActiveWindow();
            // Control 0xFFFF is the one that holds the message. With no active window, or one
            // without that control, the step does nothing, so a test may list more answers than it
            // expects messages and still notice an extra one.
            if (!box || !GetDlgItem(box, 0xFFFF))
                return;
            // The text has to be read before the key closes the box.
            seen.push_back(driver.WindowText(GetDlgItem(box, 0xFFFF)));
            driver.PressKey(VK_RETURN);
        };
    }

    // A new document in a tile, holding `text` (CR LF between lines), with the selection made.
    static TavEditBuffer* Show(TavrinEdit& m, const std::string& text, const Selection* selection) {
        // FileNew makes the new document the current one, which is how it is found on the next
        // line.
        m.FileNew();
        TavEditBuffer* document = m.CurrentDocument();
        uint16_t separator = 0;
        // InsertText takes a 16-bit length, so a long text goes in by pieces: 70002 bytes become
        // 60000 and then 10002. An empty text makes no call and leaves the new document empty.
        for (size_t at = 0; at < text.size(); at += 60000) {
            size_t n = std::min<size_t>(60000, text.size() - at);
            document->InsertText(text.data() + at, static_cast<uint16_t>(n), false, separator);
        }
        // Without a selection the cursor is left here at the start, so that a command expected to
        // move it, such as Select All, has to do so itself.
        document->TopOfBuffer();
        if (selection) {
            // The cursor is put at the extent before the selection is made. Equal ends are passed
            // on as they are; tests that want just the cursor there call ClearSelection
            // afterwards.
            document->SetPosition(selection->extentColumn, document->LineAt(selection->extentLine));
            document->SetSelection(selection->anchorColumn, document->LineAt(selection->anchorLine),
                                   selection->extentColumn,
                                   document->LineAt(selection->extentLine));
        }
        // Filling the document must not count as a change: what IsModified says later is then the
        // doing of the command under test.
        document->ClearModified();
        return document;
    }
    // Joins the lines with CR LF, with none after the last one. "hello" followed by an empty line
    // gives "hello\r\n", and a single empty line gives an empty string.
    static std::string Text(const TavEditBuffer* document) {
        std::string text;
        for (const TextLine* line = document->FirstLine; line; line = line->Next) {
            text.append(line->Text, line->Length);
            if (line->Next)
                text += "\r\n";
        }
        return text;
    }
    // The clipboard's CF_TEXT block, every byte of it; "none" when there is no block.
    static std::string ClipboardBlock() {
        // A text that no test expects, so a clipboard left open by someone shows up as a failed
        // comparison.
        if (!OpenClipboard(nullptr))
            return "not opened";
        std::string bytes = "none";
        HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
        // A missing block is not locked and leaves "none". The block stays the clipboard's
        // property, so it is unlocked here but not freed.
        if (const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
            // The length comes from the block's size and not from its first zero, so the closing
            // zero and anything behind it are compared too: "hello\r\n" comes back as 8 bytes.
            bytes.assign(data, GlobalSize(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return bytes;
    }
    // Puts a block of `size` bytes holding `text` and a zero on the clipboard, as another
    // program of the system could.
    static void PutBlock(const std::string& text, DWORD size) {
        // `size` must have room for the text and its zero. It may be far larger, which is how a
        // test gets a big block holding a short text.
        OpenClipboard(nullptr);
        EmptyClipboard();
        // The clipboard takes movable memory. The zero fill ends the text, because the copy below
        // adds no zero of its own, and it also clears the bytes left over.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        char* bytes = static_cast<char*>(GlobalLock(block));
        text.copy(bytes, text.size());
        GlobalUnlock(block);
        // From here on the system owns the block, so it is not freed here.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A5)};
    // Null except during a run.
    TavrinEdit* main = nullptr;
};

} // namespace

TEST_F(ClipboardCommandsTest, CutAndCopyPutTheSelectionWithCrLfAndOneZero) {
    const std::string twoLines = "hello\r\nworld";
    struct Case {
        Way way;
        Selection selection;
        // Built with an explicit length that takes in the literal's own closing zero: "llo\r\nw"
        // is 3 + 2 + 1 bytes and the zero, hence 7.
        std::string block; // the clipboard's block afterwards, every byte
        std::string text;  // the document afterwards
        // Stands for two results at once: a copy keeps the selection and leaves the document
        // unmodified, a cut drops the selection and modifies it.
        bool keepsSelection;
    } cases[] = {
        // From column 2 of a 5-byte line to column 1 of the next: three bytes, CR, LF, one byte.
        {CtrlC, {2, 0, 1, 1}, std::string("llo\r\nw", 7), twoLines, true},
        {CtrlInsert, {1, 1, 2, 0}, std::string("llo\r\nw", 7), twoLines, true}, // made backwards
        {CopyItem, {0, 0, 0, 1}, std::string("hello\r\n", 8), twoLines, true},
        {CtrlX, {2, 0, 1, 1}, std::string("llo\r\nw", 7), "heorld", false},
        {ShiftDelete, {5, 1, 0, 1}, std::string("world", 6), "hello\r\n", false},
        {CutItem, {1, 0, 4, 0}, std::string("ell", 4), "ho\r\nworld", false},
    };
    for (const Case& c : cases) {
        std::string block, text;
        bool selected = false, modified = false;
        TextPosition cursor;
        TavEditBuffer* document = nullptr;
        // The last step copies everything out while the program still runs; the document pointer
        // is not used once Run has returned.
        Run(Join({{Do([&](TavrinEdit& m) { document = Show(m, twoLines, &c.selection); })},
                  Give(c.way),
                  {Do([&](TavrinEdit&) {
                      block = ClipboardBlock();
                      text = Text(document);
                      selected = document->HasSelection();
                      modified = document->IsModified();
                      cursor = {document->Column, document->LineNo, nullptr};
                  })}}));
        EXPECT_EQ(block, c.block) << c.way.name;
        // The expected block without its last byte, the zero, which is no part of the text other
        // programs get.
        EXPECT_EQ(driver.ClipboardText(), c.block.substr(0, c.block.size() - 1))
            << c.way.name << ": other programs see the text";
        EXPECT_EQ(text, c.text) << c.way.name;
        EXPECT_EQ(selected, c.keepsSelection) << c.way.name;
        EXPECT_EQ(modified, !c.keepsSelection) << c.way.name;
        if (!c.keepsSelection) { // the cursor stands where the removed text began
            const Selection& s = c.selection;
            bool anchorFirst = s.anchorLine < s.extentLine ||
                               (s.anchorLine == s.extentLine && s.anchorColumn < s.extentColumn);
            EXPECT_EQ(cursor.LineNo, anchorFirst ? s.anchorLine : s.extentLine) << c.way.name;
            EXPECT_EQ(cursor.Column, anchorFirst ? s.anchorColumn : s.extentColumn) << c.way.name;
        }
    }
}

TEST_F(ClipboardCommandsTest, AtMost65500BytesAreCopiedCountingTwoForEachLineBreak) {
    // 40000 bytes, a line break and 30000 bytes: a selection to column 25498 of the second
    // line holds exactly 65500 bytes.
    const std::string text = std::string(40000, 'a') + "\r\n" + std::string(30000, 'b');
    struct Case {
        Way way;
        uint16_t endColumn;
        bool refused;
    } cases[] = {
        {CtrlC, 25498, false},
        {CtrlC, 25499, true},
        {CtrlX, 25499, true},
        {CtrlX, 25498, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        std::string after;
        size_t blockSize = 0;
        // From the very start, so the size is 40000 + 2 + endColumn: column 25498 gives 65500 and
        // column 25499 gives 65501, one too many.
        Selection all{0, 0, c.endColumn, 1};
        TavEditBuffer* document = nullptr;
        // Put back for each case, since an accepted copy replaces it and a refused one must leave
        // it as it was.
        driver.SetHostClipboardText("held before");
        Run(Join({{Do([&](TavrinEdit& m) { document = Show(m, text, &all); })},
                  Give(c.way),
                  {Answer(seen), Do([&](TavrinEdit&) {
                       after = Text(document);
                       blockSize = ClipboardBlock().size();
                   })}}));
        std::string label = std::string(c.way.name) + " to " + std::to_string(c.endColumn);
        if (c.refused) {
            EXPECT_EQ(seen, std::vector<std::string>{"Cannot copy more than 64K."}) << label;
            EXPECT_EQ(driver.ClipboardText(), "held before") << label;
            EXPECT_EQ(after, text) << label << ": nothing is cut";
        } else {
            // The Answer step found no box and added nothing.
            EXPECT_TRUE(seen.empty()) << label;
            // The 65500 bytes copied and the closing zero.
            EXPECT_EQ(blockSize, 65501u) << label;
            // The text has 70002 bytes; after the cut the 4502 behind column 25498 of the second
            // line remain.
            EXPECT_EQ(after.size(), c.way.key == 'X' ? text.size() - 65500 : text.size()) << label;
        }
    }
}

TEST_F(ClipboardCommandsTest, PasteMakesLinesAndSpacesAndReplacesTheSelection) {
    struct Case {
        const char* name;
        Way way;
        std::string clipboard;
        uint16_t tabWidth;
        std::string text;
        // Equal ends mean no selection, just the place of the cursor before the paste.
        Selection selection;
        std::string expected;
        // Columns count the spaces a TAB became. With width 4, "\t2\t3" puts the 2 at column 4;
        // the next TAB fills columns 5 to 7, the 3 stands at 8 and the cursor ends at 9.
        uint16_t cursorColumn;
        LineNumber cursorLine;
    } cases[] = {
        {"a TAB at column 0", CtrlV, "a\tb", 8, "", {0, 0, 0, 0}, "a       b", 9, 0},
        {"a TAB counted from the line's start",
         ShiftInsert,
         "\tz",
         4,
         "xy",
         {2, 0, 2, 0},
         "xy  z",
         5,
         0},
        {"TABs on a second line",
         PasteItem,
         "1\r\n\t2\t3",
         4,
         "",
         {0, 0, 0, 0},
         "1\r\n    2   3",
         9,
         1},
        {"CR LF and a lone CR break lines",
         CtrlV,
         "one\r\ntwo\rthree",
         8,
         "",
         {0, 0, 0, 0},
         "one\r\ntwo\r\nthree",
         5,
         2},
        {"a lone LF stays a byte", CtrlV, "one\ntwo", 8, "", {0, 0, 0, 0}, "one\ntwo", 7, 0},
        {"into the middle of a line", CtrlV, "X\r\nY", 8, "abcd", {2, 0, 2, 0}, "abX\r\nYcd", 1, 1},
        {"over a selection", CtrlV, "new", 8, "old text\r\nmore", {4, 0, 2, 1}, "old newre", 7, 0},
        {"an empty text removes the selection",
         CtrlV,
         "",
         8,
         "keep this",
         {4, 0, 9, 0},
         "keep",
         4,
         0},
    };
    for (const Case& c : cases) {
        std::string after;
        // The starting values are ones that no case expects, so a script that stops before its
        // last step fails the checks.
        bool selected = true;
        LineNumber line = 99;
        uint16_t column = 999;
        TavEditBuffer* document = nullptr;
        driver.SetHostClipboardText(c.clipboard);
        Run(Join({{Do([&](TavrinEdit& m) {
                      // Set inside the run and before the paste, as each case has a width of its
                      // own.
                      Settings.SetTabWidth(c.tabWidth);
                      document = Show(m, c.text, &c.selection);
                      // Both the columns and the lines are compared, because a selection may run
                      // between equal columns of two lines.
                      if (c.selection.anchorColumn == c.selection.extentColumn &&
                          c.selection.anchorLine == c.selection.extentLine)
                          document->ClearSelection();
                  })},
                  Give(c.way),
                  {Do([&](TavrinEdit&) {
                      after = Text(document);
                      selected = document->HasSelection();
                      line = document->LineNo;
                      column = document->Column;
                  })}}));
        EXPECT_EQ(after, c.expected) << c.name;
        EXPECT_FALSE(selected) << c.name;
        EXPECT_EQ(line, c.cursorLine) << c.name << ": the cursor ends behind the text";
        EXPECT_EQ(column, c.cursorColumn) << c.name;
    }
}

TEST_F(ClipboardCommandsTest, CutThenPastePutsTheSameTextBack) {
    const std::string text = "first\r\n\tsecond\r\nthird";
    std::string afterCut, afterPaste;
    TavEditBuffer* document = nullptr;
    // From column 3 of "first" to column 2 of "third", so the cut takes the end of one line, a
    // whole line and the start of another.
    Selection middle{3, 0, 2, 2};
    Run(Join({{Do([&](TavrinEdit& m) {
                  // Loaded text has its tabs made spaces already, as a file's would.
                  document = Show(m, "first\r\n        second\r\nthird", &middle);
              })},
              Give(CtrlX),
              {Do([&](TavrinEdit&) { afterCut = Text(document); })},
              Give(CtrlV),
              {Do([&](TavrinEdit&) { afterPaste = Text(document); })}}));
    // "fir" and "ird" are joined into one line, with the cursor between them; the paste that
    // follows needs no other placing.
    EXPECT_EQ(afterCut, "firird");
    EXPECT_EQ(afterPaste, "first\r\n        second\r\nthird");
}

TEST_F(ClipboardCommandsTest, PasteWithNoDocumentMakesANewOne) {
    std::string name, text;
    bool modified = false;
    driver.SetHostClipboardText("from elsewhere");
    Run(Join({Give(CtrlV), {Do([&](TavrinEdit& m) {
                  // A failed ASSERT leaves just this step, not the test; the variables then keep
                  // their starting values and the checks below fail as well.
                  ASSERT_NE(m.CurrentDocument(), nullptr);
                  name = m.CurrentDocument()->GetName();
                  text = Text(m.CurrentDocument());
                  modified = m.CurrentDocument()->IsModified();
              })}}));
    EXPECT_EQ(name, "newfile01.txt");
    EXPECT_EQ(text, "from elsewhere");
    EXPECT_TRUE(modified);
}

TEST_F(ClipboardCommandsTest, PasteGoesByTheBlocksSizeNotItsText) {
    struct Case {
        DWORD blockSize;
        bool refused;
    } cases[] = {{65500, false}, {65501, true}};
    // Both blocks hold the same six bytes, "short" and a zero, and zeros after them. The size
    // alone decides whether the paste is refused, and an accepted one ends at the first zero.
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        std::string after;
        TavEditBuffer* document = nullptr;
        Selection word{0, 0, 3, 0};
        Run(Join({{Do([&](TavrinEdit& m) {
                      document = Show(m, "old", &word);
                      // Done after Show, so the block is in place just before the key is pressed.
                      PutBlock("short", c.blockSize);
                  })},
                  Give(CtrlV),
                  {Answer(seen), Do([&](TavrinEdit&) { after = Text(document); })}}));
        EXPECT_EQ(after, c.refused ? "old" : "short") << c.blockSize;
        EXPECT_EQ(seen, c.refused ? std::vector<std::string>{"Cannot paste more than 64K."}
                                  : std::vector<std::string>{})
            << c.blockSize;
    }
}

TEST_F(ClipboardCommandsTest, APasteThatCannotFitLeavesTheTextAndSaysWhy) {
    struct Case {
        const char* name;
        std::string text;
        Selection selection;
    } cases[] = {
        {"the line would grow too long", std::string(64995, 'x'), {64995, 0, 64995, 0}},
        // Removing the selection would join two long lines into one too long.
        {"the selection cannot be removed",
         std::string(40000, 'a') + "\r\n" + std::string(40000, 'b'),
         {39999, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        std::string after;
        TavEditBuffer* document = nullptr;
        driver.SetHostClipboardText("0123456789");
        Run(Join({{Do([&](TavrinEdit& m) {
                      document = Show(m, c.text, &c.selection);
                      if (c.selection.anchorColumn == c.selection.extentColumn)
                          document->ClearSelection();
                  })},
                  Give(CtrlV),
                  {Answer(seen), Answer(seen), Do([&](TavrinEdit&) { after = Text(document); })}}));
        EXPECT_EQ(after, c.text) << c.name;
        // Two answers were offered, so a second message would have been counted.
        ASSERT_EQ(seen.size(), 1u) << c.name << ": one message, the document's";
        EXPECT_NE(seen[0].find("long"), std::string::npos) << c.name << ": " << seen[0];
    }
}

TEST_F(ClipboardCommandsTest, SelectAllSelectsTheWholeTextAndLeavesTheCursorAtTheEnd) {
    struct Case {
        std::string text;
        bool selects;
        // What the clipboard holds after the Ctrl+C at the end; with nothing selected the copy
        // leaves "untouched" there.
        std::string copied;
    } cases[] = {
        {"ab\r\ncd", true, "ab\r\ncd"},
        {"", false, "untouched"},
        {"\r\n", true, "\r\n"},
    };
    for (const Case& c : cases) {
        bool selected = false;
        LineNumber line = 99, lastLine = 0;
        uint16_t column = 999, lastLength = 0;
        TavEditBuffer* document = nullptr;
        driver.SetHostClipboardText("untouched");
        Run(Join({{Do([&](TavrinEdit& m) { document = Show(m, c.text, nullptr); })},
                  Give(SelectAllItem),
                  {Do([&](TavrinEdit&) {
                      selected = document->HasSelection();
                      line = document->LineNo;
                      column = document->Column;
                      lastLine = document->LineCount - 1;
                      lastLength = document->LineAt(lastLine)->Length;
                  })},
                  Give(CtrlC)}));
        EXPECT_EQ(selected, c.selects) << c.text;
        EXPECT_EQ(line, lastLine) << c.text;
        EXPECT_EQ(column, lastLength) << c.text;
        EXPECT_EQ(driver.ClipboardText(), c.copied) << c.text;
    }
}

TEST_F(ClipboardCommandsTest, CommandsWithoutWhatTheyNeedDoNothing) {
    // Each command given where it finds nothing to work on: the text and the clipboard stay.
    struct Case {
        Way way;
        bool withDocument;
    } cases[] = {
        {CtrlX, true},      {CtrlC, true},          {ClearItem, true}, // no selection
        {CtrlX, false},     {CtrlC, false},         {ShiftDelete, false},
        {ClearItem, false}, {SelectAllItem, false},
    };
    for (const Case& c : cases) {
        // "none" stays when there is no document to read, which sets that apart from a document
        // that is empty.
        std::string text = "none", block;
        int documents = -1;
        driver.SetHostClipboardText("held before");
        Run(Join({{Do([&](TavrinEdit& m) {
                      if (c.withDocument)
                          Show(m, "some text", nullptr);
                  })},
                  Give(c.way),
                  {Do([&](TavrinEdit& m) {
                      if (m.CurrentDocument())
                          text = Text(m.CurrentDocument());
                      // Counted to show that a command given with nothing open does not make a
                      // document, as Paste would.
                      documents = m.Buffers.Count();
                      block = ClipboardBlock();
                  })}}));
        std::string label = std::string(c.way.name) + (c.withDocument ? " with" : " without");
        EXPECT_EQ(text, c.withDocument ? "some text" : "none") << label;
        EXPECT_EQ(documents, c.withDocument ? 1 : 0) << label;
        // The 11 characters and the closing zero.
        EXPECT_EQ(block, std::string("held before", 12)) << label;
    }
}

TEST_F(ClipboardCommandsTest, AClipboardInUseIsReportedAndNothingChanges) {
    // A key first brings the Edit popup up to date, as the menu would, and that finds the
    // clipboard busy too; Paste is then grey and its key does nothing more.
    const std::string busy = "The clipboard could not be opened.";
    struct Case {
        Way way;
        // Three answers are offered, one more than the longest list here, so a message too many
        // would be seen.
        std::vector<std::string> messages;
    } cases[] = {{CtrlX, {busy, busy}}, {CtrlC, {busy, busy}}, {CtrlV, {busy}}};
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        std::string text;
        Selection word{0, 0, 3, 0};
        driver.SetHostClipboardText("held before");
        Run(Join({{Do([&](TavrinEdit& m) {
                      Show(m, "one two", &word);
                      // Opened after the document is built and held across the command until the
                      // last step closes it.
                      OpenClipboard(nullptr); // another program holds it open
                  })},
                  Give(c.way),
                  {Answer(seen), Answer(seen), Answer(seen), Do([&](TavrinEdit& m) {
                       // Released inside the run, before the clipboard's text is read below and
                       // before the next case.
                       CloseClipboard();
                       text = Text(m.CurrentDocument());
                   })}}));
        EXPECT_EQ(seen, c.messages) << c.way.name;
        EXPECT_EQ(text, "one two") << c.way.name;
        EXPECT_EQ(driver.ClipboardText(), "held before") << c.way.name;
    }
}

TEST_F(ClipboardCommandsTest, ACutWithNoMemoryForTheBlockKeepsTheText) {
    std::string text, block;
    Selection word{0, 0, 3, 0};
    driver.SetHostClipboardText("held before");
    Run(Join({{Do([&](TavrinEdit& m) {
                  Show(m, "one two", &word);
                  // Set after Show, so that the document is built with memory available and the
                  // cut alone meets the fault.
                  KernelFaults::SetAllocFault([](unsigned long, size_t) { return true; });
              })},
              Give(CtrlX),
              {Do([&](TavrinEdit& m) {
                  // Taken off first, so that reading the text and the clipboard does not meet the
                  // fault as well.
                  KernelFaults::SetAllocFault(nullptr);
                  text = Text(m.CurrentDocument());
                  block = ClipboardBlock();
              })}}));
    EXPECT_EQ(text, "one two");
    EXPECT_EQ(block, std::string("held before", 12));
}

TEST_F(ClipboardCommandsTest, TheEditPopupGreysWhatCannotBeDone) {
    enum Clip { Empty, HoldsText, InUse };
    struct Case {
        const char* name;
        bool document;
        bool selection;
        Clip clipboard;
        // Cut, Copy, Paste, Clear, Select All
        std::vector<bool> enabled;
        bool message;
    } cases[] = {
        // The host's clipboard, once it holds text, keeps some: the empty cases come first.
        {"nothing open, clipboard empty", false, false, Empty, {0, 0, 0, 0, 0}, false},
        {"a selection, clipboard empty", true, true, Empty, {1, 1, 0, 1, 1}, false},
        {"nothing open, text on the clipboard", false, false, HoldsText, {0, 0, 1, 0, 0}, false},
        {"a document, no selection", true, false, HoldsText, {0, 0, 1, 0, 1}, false},
        {"the clipboard in use", true, true, InUse, {1, 1, 0, 1, 1}, true},
    };
    const UINT ids[] = {202, 203, 204, 205, 206};
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        std::vector<bool> enabled;
        Selection word{0, 0, 3, 0};
        if (c.clipboard == HoldsText)
            driver.SetHostClipboardText("text");
        Run(Join(
            {{Do([&](TavrinEdit& m) {
                  if (c.document)
                      Show(m, "one two", c.selection ? &word : nullptr);
                  if (c.clipboard == InUse)
                      OpenClipboard(nullptr);
              }),
              [&] { driver.PressKey('E', TestDriver::Alt); }, Answer(seen), Do([&](TavrinEdit& m) {
                  // The states are read while the popup is up, after it was brought up to date on
                  // opening. Edit is the second popup of the bar, position 1.
                  HMENU edit = GetSubMenu(GetMenu(m.GetHandle()), 1);
                  for (UINT id : ids)
                      enabled.push_back(!(GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED));
                  if (c.clipboard == InUse)
                      CloseClipboard();
                  // Closes the popup, which would otherwise still be up when the script ends.
                  driver.PressKey(VK_ESCAPE);
              })}}));
        EXPECT_EQ(enabled, c.enabled) << c.name;
        EXPECT_EQ(seen, c.message ? std::vector<std::string>{"The clipboard could not be opened."}
                                  : std::vector<std::string>{})
            << c.name;
    }
}
