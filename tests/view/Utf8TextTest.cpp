// The editing window with UTF-8 text: characters are what the cursor moves over and what editing
// removes, and columns on screen are cells. Bytes are typed one WM_CHAR each, as the keyboard
// delivers them.
#include "ViewFixture.h"

#include "InfoBar.h"
#include "SettingsRecord.h"
#include "TavrinEdit.h"

#include <utility>

namespace {

struct Stop {
    int column, cell;
    bool operator==(const Stop&) const = default;
};

struct FileCase {
    const char* what;
    std::string file;
    std::vector<std::vector<Stop>> stops; // of Right from the start, line by line
    std::string typed;                    // after the first character of the first line
    std::string saved; // after: typed, Delete, End, Backspace, Ctrl+End, Backspace
    bool lineFeedLines = false;
};

// Each line has its last stop at its end; then Right goes to the next line.
const FileCase FileCases[] = {
    {"accented Latin", "caf\xC3\xA9\r\nna\xC3\xAFve\r\n",
     {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 4}},
      {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {5, 4}, {6, 5}},
      {{0, 0}}},
     "\xC3\xA9",
     "c\xC3\xA9" "f\r\nna\xC3\xAFve"},
    {"Greek", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1\r\nx",
     {{{0, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 4}, {10, 5}}, {{0, 0}, {1, 1}}},
     "\xCE\xBB",
     "\xCE\x91\xCE\xBB\xCE\xAE\xCE\xBD\r\n"},
    {"Cyrillic, LF lines", "\xD0\x96\xD1\x83\xD0\xBA\nab\n",
     {{{0, 0}, {2, 1}, {4, 2}, {6, 3}}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}}},
     "\xD1\x91",
     "\xD0\x96\xD1\x91\nab",
     true},
    {"CJK wide", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n\xE4\xB8\xAD",
     {{{0, 0}, {3, 2}, {6, 4}, {9, 6}}, {{0, 0}, {3, 2}}},
     "\xE4\xB8\xAD",
     "\xE6\x97\xA5\xE4\xB8\xAD\r\n"},
    {"combining marks", "xe\xCC\x81y\r\nu\xCC\x88\xCC\x81",
     {{{0, 0}, {1, 1}, {4, 2}, {5, 3}}, {{0, 0}, {5, 1}}},
     "a\xCC\x8A",
     "xa\xCC\x8A\r\n"},
    {"4-byte emoji", "\xF0\x9F\x99\x82" "ab\r\n\xF0\x9F\x8C\x8D",
     {{{0, 0}, {4, 2}, {5, 3}, {6, 4}}, {{0, 0}, {4, 2}}},
     "\xF0\x9F\x99\x83",
     "\xF0\x9F\x99\x82\xF0\x9F\x99\x83\r\n"},
    // A stray continuation byte, a lead byte before ASCII, an overlong form, a surrogate, bytes
    // that are never UTF-8 and a sequence cut at the end of the line: each byte a character.
    {"invalid sequences", "a\x80\xC3z\xC0\xAF\xED\xA0\x80\xFF\xE6\x97\r\nb\xF0\x9F\x99",
     {{{0, 0}, {1, 1}, {2, 3}, {3, 5}, {4, 6}, {5, 8}, {6, 10}, {7, 12}, {8, 14}, {9, 16},
       {10, 18}, {11, 20}, {12, 22}},
      {{0, 0}, {1, 1}, {2, 3}, {3, 5}, {4, 7}}},
     "\xC3\xA9",
     "a\xC3\xA9\xC3z\xC0\xAF\xED\xA0\x80\xFF\xE6\r\nb\xF0\x9F"},
    {"a sequence cut at the end of the file", "ok\r\n\xE6\x97",
     {{{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 2}, {2, 4}}},
     "\xE2\x82\xAC",
     "o\r\n\xE6"},
};

} // namespace

class Utf8TextTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        SetProgramCodePage(CP_UTF8);
        Settings.SetUtf8Text();
    }
    void TearDown() override {
        ViewTest::TearDown();
        SetProgramCodePage(CP_WINDOWS_1252);
        Settings.ClearUtf8Text();
        Settings.ClearUnixFiles();
    }

    void Press(UINT virtualKey, unsigned modifiers = TestDriver::None) {
        driver.PressKey(virtualKey, modifiers);
        driver.RunUntilIdle();
    }
    // Bytes as the keyboard delivers them: one WM_CHAR each.
    void TypeBytes(HWND hwnd, const std::string& bytes) {
        for (unsigned char c : bytes)
            PostMessage(hwnd, WM_CHAR, c, 0);
        driver.RunUntilIdle();
    }
    // What is shown is what a full repaint draws.
    void ExpectRepaintSame(HWND hwnd, const std::string& when) {
        std::vector<uint32_t> shown = Pixels(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        EXPECT_EQ(Pixels(hwnd), shown) << when;
    }
    TavEditWindow* Focused(TavEditBuffer* document, RECT at = {0, 0, 400, 200}) {
        TavEditWindow* window = Show(document, at);
        Focus(window);
        return window;
    }
};

// Every file of the table: moved over by Right (column and cell at each stop, the caret at the
// cell), edited by typing, Delete and Backspace (each repaint the same as a full one), and saved
// byte for byte.
TEST_F(Utf8TextTest, FilesAreMovedOverEditedAndSavedByCharacters) {
    for (const FileCase& c : FileCases) {
        SCOPED_TRACE(c.what);
        c.lineFeedLines ? Settings.SetUnixFiles() : Settings.ClearUnixFiles();
        TavEditBuffer* document = Document(c.file);
        TavEditWindow* window = Focused(document);
        HWND hwnd = window->GetHandle();

        std::vector<std::vector<Stop>> stops(document->LineCount);
        for (int guard = 0; guard < 200; ++guard) {
            stops[document->LineNo].push_back(
                {document->Column, static_cast<int>(document->CursorCell())});
            EXPECT_EQ(driver.CaretPos().x,
                      3 + static_cast<int>(document->CursorCell()) * TavEditWindow::CharWidth());
            if (!document->CurLine->Next && document->Column == document->CurLine->Length)
                break;
            Press(VK_RIGHT);
        }
        EXPECT_EQ(stops, c.stops);
        // And back: Left stops where Right did.
        for (int line = static_cast<int>(stops.size()) - 1; line >= 0; --line)
            for (int i = static_cast<int>(stops[line].size()) - 1; i >= 0; --i) {
                EXPECT_EQ((Stop{document->Column, static_cast<int>(document->CursorCell())}),
                          stops[line][i]);
                Press(VK_LEFT);
            }

        Press(VK_HOME, TestDriver::Ctrl);
        Press(VK_RIGHT);
        TypeBytes(hwnd, c.typed);
        ExpectRepaintSame(hwnd, "after typing");
        Press(VK_DELETE);
        ExpectRepaintSame(hwnd, "after Delete");
        Press(VK_END);
        TypeBytes(hwnd, "\b");
        ExpectRepaintSame(hwnd, "after Backspace at the end");
        Press(VK_END, TestDriver::Ctrl);
        TypeBytes(hwnd, "\b");
        ExpectRepaintSame(hwnd, "after Backspace at the end of the file");
        ASSERT_EQ(document->Save(document->GetName()), 1);
        EXPECT_EQ(ReadFile(document->GetName()), c.saved);
    }
}

// With the setting off the same keys work on bytes, as they always have.
TEST_F(Utf8TextTest, WithTheSettingOffKeysWorkOnBytes) {
    SetProgramCodePage(CP_WINDOWS_1252);
    Settings.ClearUtf8Text();
    TavEditBuffer* document = Document("caf\xC3\xA9\r\n\xE6\x97\xA5");
    TavEditWindow* window = Focused(document);
    Press(VK_RIGHT);
    TypeBytes(window->GetHandle(), "\xC3\xA9");
    Press(VK_DELETE);
    Press(VK_END);
    TypeBytes(window->GetHandle(), "\b");
    Press(VK_DOWN);
    EXPECT_EQ(document->Column, 3) << "Down keeps the byte column, cut to the line";
    Press(VK_LEFT);
    EXPECT_EQ(document->Column, 2);
    EXPECT_EQ(driver.CaretPos().x, 3 + 2 * TavEditWindow::CharWidth());
    ASSERT_EQ(document->Save(document->GetName()), 1);
    EXPECT_EQ(ReadFile(document->GetName()), "c\xC3\xA9" "f\xC3\r\n\xE6\x97\xA5");
}

// Up and Down aim for the same cell: a wide character covering it is landed on at its start.
TEST_F(Utf8TextTest, VerticalMovesKeepTheGoalCell) {
    TavEditBuffer* document = Document("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\nabcdefg\r\n"
                                       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    Focused(document);
    Press(VK_RIGHT);
    Press(VK_RIGHT); // after two wide characters: cell 4
    Press(VK_DOWN);
    EXPECT_EQ((Stop{document->Column, int(document->CursorCell())}), (Stop{4, 4}));
    Press(VK_DOWN);
    EXPECT_EQ((Stop{document->Column, int(document->CursorCell())}), (Stop{8, 4}));
    Press(VK_UP);
    Press(VK_RIGHT); // cell 5, inside the last wide character above
    Press(VK_UP);
    EXPECT_EQ((Stop{document->Column, int(document->CursorCell())}), (Stop{6, 4}));
}

// A click in the left half of a wide character goes before it, in the right half after it; the
// selection inverts whole cells; the info bar counts cells.
TEST_F(Utf8TextTest, MouseSelectionAndInfoBarCountCells) {
    TavEditBuffer* document = Document("\xE6\x97\xA5\xE6\x9C\xAC" "ab");
    TavEditWindow* window = Focused(document);
    HWND hwnd = window->GetHandle();
    const int cw = TavEditWindow::CharWidth();
    const struct {
        int x;
        int column;
    } clicks[] = {{3 + 1, 0}, {3 + cw + 1, 3}, {3 + 2 * cw + 1, 3}, {3 + 3 * cw + 1, 6},
                  {3 + 4 * cw + 1, 6}, {3 + 5 * cw + 1, 7}, {3 + 20 * cw, 8}};
    for (const auto& click : clicks) {
        driver.Click(hwnd, {click.x, 5});
        driver.RunUntilIdle();
        driver.AdvanceClock(1000); // no double click
        EXPECT_EQ(document->Column, click.column) << click.x;
    }

    driver.Click(hwnd, {3 + 1, 5});
    driver.RunUntilIdle();
    HideCaret(hwnd); // only the highlight is to differ
    const std::vector<uint32_t> plain = Pixels(hwnd);
    Press(VK_RIGHT, TestDriver::Shift);
    Press(VK_RIGHT, TestDriver::Shift);
    Press(VK_RIGHT, TestDriver::Shift);
    const std::vector<uint32_t> shown = Pixels(hwnd);
    RECT client = driver.ClientRect(hwnd);
    RECT cells = Cells(window, 0, 0, 5);
    int outside = 0, unchanged = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            bool inside = x >= cells.left && x < cells.right && y >= cells.top && y < cells.bottom;
            bool changed = plain[y * client.right + x] != shown[y * client.right + x];
            outside += changed && !inside;
            unchanged += inside && !changed;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(unchanged, 0) << "five cells inverted: two wide characters and an 'a'";
    ExpectRepaintSame(hwnd, "selection");
    ShowCaret(hwnd);

    char column[32];
    Main->InfoBarWindow->ValueText(InfoBar::ColumnField, column, sizeof column);
    EXPECT_STREQ(column, " 6");
}

// Scrolled one cell right, a wide character cut by the left edge leaves a blank cell; typing on
// the row draws what a full repaint draws.
TEST_F(Utf8TextTest, AWideCharacterCutByTheLeftEdgeIsBlank) {
    TavEditBuffer* document = Document("\xE6\x97\xA5\xE6\x9C\xAC" "abc\r\nxyz");
    TavEditWindow* window = Focused(document);
    HWND hwnd = window->GetHandle();
    Press(VK_END);
    window->SetLeftColumn(1);
    driver.RunUntilIdle();
    EXPECT_EQ(InkIn(hwnd, Cells(window, 0, 0, 1)), 0);
    EXPECT_GT(InkIn(hwnd, Cells(window, 0, 1, 3)), 0);
    EXPECT_EQ(driver.CaretPos().x, 3 + (7 - 1) * TavEditWindow::CharWidth());
    TypeBytes(hwnd, "\xE8\xAA\x9E");
    ExpectRepaintSame(hwnd, "typed after a cut character");
    Press(VK_HOME);
    EXPECT_EQ(window->LeftColumn, 0);
    EXPECT_EQ(driver.CaretPos().x, 3);
}

// The longest line counts bytes: a 2-byte character does not fit where one byte does. A lead byte
// that nothing continues goes in as it came, and so do the bytes of a cut character.
TEST_F(Utf8TextTest, TypedBytesAreNeverLostAndTheLineLimitCountsBytes) {
    TavEditBuffer* document = Document(std::string(MaxLineLength - 1, 'a'));
    TavEditWindow* window = Focused(document);
    HWND hwnd = window->GetHandle();
    Press(VK_END);
    ExpectBoxes(1);
    TypeBytes(hwnd, "\xC3\xA9");
    EXPECT_EQ(BoxTexts.size(), 1u);
    EXPECT_EQ(document->CurLine->Length, MaxLineLength - 1);
    TypeBytes(hwnd, "b");
    EXPECT_EQ(document->CurLine->Length, MaxLineLength);

    TavEditBuffer* other = Document("");
    TavEditWindow* second = Focused(other);
    TypeBytes(second->GetHandle(), "\xC3z\xE6\x97\xE2\x82\xAC");
    Press(VK_LEFT); // ends the cut character before the key acts
    TypeBytes(second->GetHandle(), "\xF0\x9F");
    Press(VK_HOME);
    EXPECT_EQ(std::string(other->CurLine->Text, other->CurLine->Length),
              "\xC3z\xE6\x97\xF0\x9F\xE2\x82\xAC");
}

// With the desktop keys, word moves and a double click never stop inside a character: a mark
// after punctuation belongs to the punctuation's character.
TEST_F(Utf8TextTest, WordEdgesNeverCutACharacter) {
    Settings.SetDesktopKeys();
    TavEditBuffer* document = Document("ab.\xCC\x81"
                                       "cd \xCE\xB1\xCE\xB2");
    TavEditWindow* window = Focused(document);
    std::vector<int> forward, back;
    for (int i = 0; i < 4; ++i) {
        Press(VK_RIGHT, TestDriver::Ctrl);
        forward.push_back(document->Column);
    }
    for (int i = 0; i < 3; ++i) {
        Press(VK_LEFT, TestDriver::Ctrl);
        back.push_back(document->Column);
    }
    EXPECT_EQ(forward, (std::vector<int>{2, 5, 8, 12}));
    // Back, the mark's bytes run with the word after them, whose start is then the dot's.
    EXPECT_EQ(back, (std::vector<int>{8, 2, 0}));

    const int cw = TavEditWindow::CharWidth();
    driver.Click(window->GetHandle(), {3 + 2 * cw + 1, 5}); // on the dot with its mark
    driver.Click(window->GetHandle(), {3 + 2 * cw + 1, 5});
    driver.RunUntilIdle();
    ASSERT_TRUE(document->HasSelection());
    EXPECT_EQ(document->SelectionStart().Column, 2);
    EXPECT_EQ(document->SelectionEnd().Column, 5);
    Settings.ClearDesktopKeys();
}

// A typed Tab fills up to the next tab stop in cells.
TEST_F(Utf8TextTest, ATypedTabStopsAtACellColumn) {
    Settings.SetTabWidth(4);
    TavEditBuffer* document = Document("\xE6\x97\xA5");
    TavEditWindow* window = Focused(document);
    Press(VK_END);
    TypeBytes(window->GetHandle(), "\tx");
    EXPECT_EQ(std::string(document->CurLine->Text, document->CurLine->Length), "\xE6\x97\xA5  x");
    EXPECT_EQ(document->CursorCell(), 5u);
    Settings.SetTabWidth(SettingsRecord::DefaultTabWidth);
}

// A file's TABs stop at cell columns, as typed ones do: after wide, accented and stray-byte
// characters the spaces fill to the next stop on the screen, not the next byte column.
TEST_F(Utf8TextTest, TabsOfAFileStopAtCellColumns) {
    Settings.SetTabWidth(4);
    TavEditBuffer* document = Document("\xE6\x97\xA5\tx\r\n"
                                       "\xC3\xA9\t\tb\r\n"
                                       "\tn\xC3\xA4\xC3\xAF\tc\r\n"
                                       "\xFF\tz\r\n"
                                       "abc\td");
    const char* const expected[] = {
        "\xE6\x97\xA5  x", "\xC3\xA9       b", "    n\xC3\xA4\xC3\xAF c", "\xFF  z", "abc d",
    };
    const uint32_t lastCells[] = {5, 9, 9, 5, 5};
    ASSERT_EQ(document->LineCount, 5);
    for (int line = 0; line < 5; ++line) {
        document->GotoLine(static_cast<LineNumber>(line));
        EXPECT_EQ(std::string(document->CurLine->Text, document->CurLine->Length), expected[line])
            << "line " << line;
        document->SetColumn(document->CurLine->Length);
        EXPECT_EQ(document->CursorCell(), lastCells[line]) << "line " << line;
    }
    Settings.SetTabWidth(SettingsRecord::DefaultTabWidth);
}
