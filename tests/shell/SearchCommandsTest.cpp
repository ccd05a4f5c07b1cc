// The Text popup driven as a person would: Find, Replace, Replace All, Search Again (F3) and Goto
// line, each through its dialog with typed text, clicked check boxes and radio buttons, Enter and
// Esc, and the questions and messages answered with keys.
//
// Documents are written with marks: '[' and ']' around the selection, '|' at the cursor, '\n'
// between lines.
#include "LineHeap.h"
#include "ScriptedProgram.h"
#include "ScriptSteps.h"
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


// Find settings, or Replace settings with the prompt.
struct Choices {
    bool matchCase = false;
    bool wholeWords = false;
    bool fromTop = true;
    bool prompt = false;
};

// The document as text with its marks.
std::string Marked(const TextBuffer& buffer) {
    std::string out;
    bool selection = buffer.HasSelection();
    const TextPosition& start = buffer.SelectionStart();
    const TextPosition& end = buffer.SelectionEnd();
    auto marks = [&](const TextLine* line, uint16_t column) {
        if (selection && line == end.Line && column == end.Column)
            out += ']';
        if (selection && line == start.Line && column == start.Column)
            out += '[';
        if (line == buffer.CurLine && column == buffer.Column)
            out += '|';
    };
    for (const TextLine* line = buffer.FirstLine; line; line = line->Next) {
        for (uint16_t c = 0; c < line->Length; ++c) {
            marks(line, c);
            out += line->Text[c];
        }
        marks(line, line->Length);
        if (line->Next)
            out += '\n';
    }
    return out;
}

class SearchCommandsTest : public ::testing::Test {
protected:
    // Runs the program on a document of `lines` with the cursor at (line, column), then the
    // steps, one each time its loop is idle; ends it when they run out.
    int Run(const std::vector<std::string>& lines, LineNumber line, uint16_t column,
            std::vector<Step> steps, std::function<void(TavrinEdit&)> before = {}) {
        int code = program.RunToEnd(driver, [&, steps = std::move(steps)](TavrinEdit& window) {
            main = &window;
            if (before)
                before(window);
            TavEditBuffer* document = window.CreateBuffer();
            std::string text;
            for (size_t i = 0; i < lines.size(); ++i)
                text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
            uint16_t separator = 0;
            document->InsertText(text.data(), static_cast<uint16_t>(text.size()), false, separator);
            document->ClearModified();
            document->History.Clear(); // as a file just opened
            window.CreateBufferWin(document);
            document->GotoLine(line);
            document->SetColumn(column);
            driver.SetIdleScript(steps);
        });
        main = nullptr;
        return code;
    }

    TavEditBuffer& Document() { return *main->CurrentDocument(); }

    // Alt+T, then the item's letter: F Find, R Replace, S Search Again, G Goto line.
    std::vector<Step> TextCommand(UINT letter) {
        return {[this] { driver.PressKey('T', TestDriver::Alt); },
                [this, letter] { driver.PressKey(letter); }};
    }

    // Clicks a check box or radio button of the dialog on screen when it is not as wanted.
    void Choose(int id, bool on) {
        HWND dialog = GetActiveWindow();
        if ((IsDlgButtonChecked(dialog, id) == BST_CHECKED) == on)
            return;
        RECT box = driver.ClientRect(GetDlgItem(dialog, id));
        driver.Click(GetDlgItem(dialog, id), {box.right / 2, box.bottom / 2});
    }
    // Types over the focused edit's text, which is all selected; Delete empties it.
    void TypeOver(const std::string& text) {
        if (text.empty())
            driver.PressKey(VK_DELETE);
        driver.TypeText(text);
    }

    // The Find dialog filled in and confirmed with Enter.
    std::vector<Step> Find(const std::string& text, Choices choices) {
        std::vector<Step> steps = TextCommand('F');
        steps.push_back([this, text, choices] {
            TypeOver(text);
            Choose(101, choices.matchCase);
            Choose(102, choices.wholeWords);
            Choose(choices.fromTop ? 103 : 104, true);
            driver.PressKey(VK_RETURN);
        });
        return steps;
    }
    // The Replace dialog filled in: Enter for Replace, Alt+L for Replace All.
    std::vector<Step> Replace(const std::string& text, const std::string& newText, Choices choices,
                              bool all) {
        std::vector<Step> steps = TextCommand('R');
        steps.push_back([this, text, newText, choices, all] {
            TypeOver(text);
            driver.PressKey(VK_TAB);
            TypeOver(newText);
            Choose(102, choices.matchCase);
            Choose(103, choices.wholeWords);
            Choose(106, choices.prompt);
            Choose(choices.fromTop ? 104 : 105, true);
            if (all)
                driver.PressKey('L', TestDriver::Alt);
            else
                driver.PressKey(VK_RETURN);
        });
        return steps;
    }

    // Reads the message box on screen and answers it with a key.
    Step Answer(UINT key) {
        return [this, key] {
            seen.push_back(driver.WindowText(GetDlgItem(GetActiveWindow(), 0xFFFF)));
            driver.PressKey(key);
        };
    }
    Step Look(std::vector<std::string>& into) {
        return [this, &into] { into.push_back(Marked(Document())); };
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A6)};
    TavrinEdit* main = nullptr;
    std::vector<std::string> seen; // the texts of the message boxes, in order
};

} // namespace

TEST_F(SearchCommandsTest, FindThenSearchAgainWalksTheMatchesInTurn) {
    const struct Case {
        std::vector<std::string> lines;
        LineNumber line;
        uint16_t column;
        std::string typed;
        Choices choices;
        std::vector<std::string> hits; // after Find, then after each F3 that finds
        std::string end;               // after the search that finds nothing and says so
    } cases[] = {
        {{"xaby"}, 0, 0, "ab", {}, {"x[ab]|y"}, "xab|y"},
        {{"aaaa"}, 0, 0, "aa", {}, {"[aa]|aa", "aa[aa]|"}, "aaaa|"},
        // Digits and the underscore are not letters.
        {{"cats", "concat", "cat9", "cat_x", "a cat."},
         0,
         0,
         "cat",
         {false, true},
         {"cats\nconcat\n[cat]|9\ncat_x\na cat.", "cats\nconcat\ncat9\n[cat]|_x\na cat.",
          "cats\nconcat\ncat9\ncat_x\na [cat]|."},
         "cats\nconcat\ncat9\ncat_x\na cat|."},
        {{"abc aBc ABC"},
         0,
         0,
         "ABC",
         {},
         {"[abc]| aBc ABC", "abc [aBc]| ABC", "abc aBc [ABC]|"},
         "abc aBc ABC|"},
        {{"abc aBc ABC"}, 0, 0, "ABC", {true}, {"abc aBc [ABC]|"}, "abc aBc ABC|"},
        // Bytes from 0x80 up match only themselves.
        {{"\xE9t\xC9"}, 0, 0, "\xC9", {}, {"\xE9t[\xC9]|"}, "\xE9t\xC9|"},
        // From the cursor, what lies before it is not found; from the top it is.
        {{"needle here", "nothing"},
         1,
         0,
         "needle",
         {false, false, false},
         {},
         "needle here\n|nothing"},
        {{"needle here", "nothing"},
         1,
         0,
         "needle",
         {},
         {"[needle]| here\nnothing"},
         "needle| here\nnothing"},
        // A match at the very end of the last line, and nothing after it.
        {{"no", "end at the end"},
         1,
         4,
         "end",
         {false, false, false},
         {"no\nend at the [end]|"},
         "no\nend at the end|"},
        // The edit keeps 39 characters.
        {{"0123456789012345678901234567890123456789X"},
         0,
         0,
         "0123456789012345678901234567890123456789X",
         {},
         {"[012345678901234567890123456789012345678]|9X"},
         "012345678901234567890123456789012345678|9X"},
        // An empty text is never found, and nothing moves.
        {{"abc"}, 0, 1, "", {}, {}, "a|bc"},
    };
    for (const Case& c : cases) {
        seen.clear();
        std::vector<std::string> looks;
        std::vector<Step> steps = Find(c.typed, c.choices);
        for (size_t i = 0; i < c.hits.size(); ++i) {
            if (i > 0)
                steps.push_back([this] { driver.PressKey(VK_F3); });
            steps.push_back(Look(looks));
        }
        if (!c.hits.empty())
            steps.push_back([this] { driver.PressKey(VK_F3); });
        steps.insert(steps.end(), {Answer(VK_RETURN), Look(looks)});
        Run(c.lines, c.line, c.column, steps);

        std::vector<std::string> expected = c.hits;
        expected.push_back(c.end);
        EXPECT_EQ(looks, expected) << c.typed;
        std::string stored = c.typed.substr(0, 39);
        EXPECT_EQ(seen, std::vector<std::string>{"Search string '" + stored + "' was not found."})
            << c.typed;
    }
}

TEST_F(SearchCommandsTest, ReplaceAndReplaceAllAskAndGoOnAsAnswered) {
    const std::string Question = "Replace this text?";
    const std::string CatNotFound = "Search string 'cat' was not found.";
    const struct Case {
        const char* name;
        std::vector<std::string> lines;
        uint16_t column; // on the first line
        std::string find, replacement;
        Choices choices;
        bool all;
        std::vector<UINT> answers; // keys for the message boxes, in turn
        std::string end;
        std::vector<std::string> messages;
        bool findWasLast; // set before the command
    } cases[] = {
        {"one", {"a cat and a cat"}, 0, "cat", "dog", {}, false, {}, "a dog| and a cat", {}, false},
        {"one, Yes",
         {"a cat and a cat"},
         0,
         "cat",
         "dog",
         {false, false, true, true},
         false,
         {'Y'},
         "a dog| and a cat",
         {Question},
         false},
        {"one, No",
         {"a cat and a cat"},
         0,
         "cat",
         "dog",
         {false, false, true, true},
         false,
         {'N'},
         "a [cat]| and a cat",
         {Question},
         true},
        {"one, Cancel",
         {"a cat"},
         0,
         "cat",
         "dog",
         {false, false, true, true},
         false,
         {VK_ESCAPE},
         "a [cat]|",
         {Question},
         true},
        {"one, none",
         {"a dog"},
         1,
         "cat",
         "dog",
         {},
         false,
         {VK_RETURN},
         "a| dog",
         {CatNotFound},
         false},
        {"all", {"cat cat", "a cat"}, 0, "cat", "dog", {}, true, {}, "dog dog\na dog|", {}, true},
        {"all, the new text holds the old",
         {"a a"},
         0,
         "a",
         "aa",
         {},
         true,
         {},
         "aa aa|",
         {},
         true},
        {"all, whole words",
         {"cat cats concat cat"},
         0,
         "cat",
         "dog",
         {false, true},
         true,
         {},
         "dog cats concat dog|",
         {},
         true},
        {"all, case", {"Cat cat CAT"}, 0, "cat", "dog", {true}, true, {}, "Cat dog| CAT", {}, true},
        {"all, from the cursor",
         {"cat cat cat"},
         1,
         "cat",
         "dog",
         {false, false, false},
         true,
         {},
         "cat dog dog|",
         {},
         true},
        {"all, to nothing", {"a cat b cat"}, 0, "cat", "", {}, true, {}, "a  b |", {}, true},
        {"all, No to each",
         {"cat cat"},
         0,
         "cat",
         "dog",
         {false, false, true, true},
         true,
         {'N', 'N', VK_RETURN},
         "cat cat|",
         {Question, Question, CatNotFound},
         true},
        {"all, No then Yes",
         {"cat cat"},
         0,
         "cat",
         "dog",
         {false, false, true, true},
         true,
         {'N', 'Y'},
         "cat dog|",
         {Question, Question},
         true},
        {"all, Yes then Cancel",
         {"cat cat"},
         0,
         "cat",
         "dog",
         {false, false, true, true},
         true,
         {'Y', VK_ESCAPE},
         "dog [cat]|",
         {Question, Question},
         true},
        {"all, empty text",
         {"cat"},
         0,
         "",
         "dog",
         {},
         true,
         {VK_RETURN},
         "|cat",
         {"Search string '' was not found."},
         true},
    };
    for (const Case& c : cases) {
        seen.clear();
        std::vector<std::string> looks;
        bool findWasLast = false;
        std::vector<Step> steps = Replace(c.find, c.replacement, c.choices, c.all);
        for (UINT key : c.answers)
            steps.push_back(Answer(key));
        steps.push_back(Look(looks));
        steps.push_back([&] { findWasLast = main->TestShellFlag(TavrinEdit::FindWasLast); });
        Run(c.lines, 0, c.column, steps,
            [](TavrinEdit& m) { m.SetShellFlag(TavrinEdit::FindWasLast); });
        EXPECT_EQ(looks, std::vector<std::string>{c.end}) << c.name;
        EXPECT_EQ(seen, c.messages) << c.name;
        EXPECT_EQ(findWasLast, c.findWasLast) << c.name;
    }
}

// Search Again repeats a Replace with the Find settings for case (here: any case), from the
// cursor, and asks only Yes or No; after a Find (here: matching case) it only finds.
TEST_F(SearchCommandsTest, SearchAgainRepeatsTheLastCommand) {
    const struct Case {
        const char* name;
        bool replaceFirst;
        bool prompt;
        std::vector<UINT> answers; // after F3
        std::string end;
        std::vector<std::string> messages;
    } cases[] = {
        {"after Replace", true, false, {}, "dog dog| cat", {}},
        {"after Replace, Yes",
         true,
         true,
         {'Y', 'Y'},
         "dog dog| cat",
         {"Replace this text?", "Replace this text?"}},
        {"after Replace, No",
         true,
         true,
         {'Y', 'N'},
         "dog [Cat]| cat",
         {"Replace this text?", "Replace this text?"}},
        {"after Find", false, false, {}, "cat Cat [cat]|", {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        std::vector<std::string> looks;
        Choices caseSensitive{true, false, true, c.prompt};
        std::vector<Step> steps = c.replaceFirst ? Replace("cat", "dog", caseSensitive, false)
                                                 : Find("cat", caseSensitive);
        if (c.prompt)
            steps.push_back(Answer(c.answers[0]));
        steps.push_back([this] { driver.PressKey(VK_F3); });
        for (size_t i = c.prompt ? 1 : 0; i < c.answers.size(); ++i)
            steps.push_back(Answer(c.answers[i]));
        steps.push_back(Look(looks));
        Run({"cat Cat cat"}, 0, 0, steps, [](TavrinEdit&) { Settings.ClearFindCaseSensitive(); });
        EXPECT_EQ(looks, std::vector<std::string>{c.end}) << c.name;
        EXPECT_EQ(seen, c.messages) << c.name;
    }
}

// A replacement that cannot be inserted puts the match back, says why, and stops Replace All.
TEST_F(SearchCommandsTest, AReplacementThatDoesNotFitLeavesTheTextAsItWas) {
    const std::string longLine = std::string(64990, 'x') + " cat cat";
    static bool failAllocations;
    failAllocations = false;
    LineHeap::AllocationGate = [] { return !failAllocations; };
    const struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string replacement;
        bool outOfMemory;
        std::string message;
    } cases[] = {
        {"too long",
         {longLine, "cat"},
         "lion cubs!",
         false,
         "The requested action would result in a line longer than the\nmaximum line length of "
         "65000."},
        {"no memory",
         {"a cat", "cat"},
         std::string(39, 'L'),
         true,
         "There is not enough memory to perform the requested action.\nPlease close extra files "
         "or other applications and retry."},
    };
    for (const Case& c : cases) {
        seen.clear();
        std::vector<std::string> looks;
        bool modified = true, canUndo = true, modifiedAfterUndo = true;
        std::vector<Step> steps = Replace("cat", c.replacement, {}, true);
        steps.insert(steps.begin() + 2, [&c] { failAllocations = c.outOfMemory; });
        steps.push_back(Answer(VK_RETURN));
        steps.push_back([&] {
            failAllocations = false;
            looks.push_back(Marked(Document()));
            modified = Document().IsModified();
            canUndo = Document().History.CanUndo();
            driver.PressKey(VK_END); // a change of the user's own, then undone
            driver.TypeText("Z");
        });
        steps.push_back([&] { driver.PressKey('Z', TestDriver::Ctrl); });
        steps.push_back([&] { modifiedAfterUndo = Document().IsModified(); });
        int code = Run(c.lines, 0, 0, steps);
        EXPECT_TRUE(driver.ScriptFinished());
        EXPECT_EQ(code, TestDriver::ScriptEndedExitCode) << "still running at the end";
        EXPECT_FALSE(canUndo) << c.name << ": the failed replacement left a step to undo";
        EXPECT_FALSE(modifiedAfterUndo) << c.name << ": the save point is where the text was";
        std::string first = c.lines[0];
        size_t at = first.find("cat");
        std::string expected = first.substr(0, at) + "[cat]|" + first.substr(at + 3) + "\ncat";
        EXPECT_EQ(looks, std::vector<std::string>{expected}) << c.name;
        EXPECT_EQ(seen, std::vector<std::string>{c.message}) << c.name;
        EXPECT_FALSE(modified) << c.name;
    }
    LineHeap::AllocationGate = nullptr;
}

// Goto takes a line number from 1; the column follows the goal column. A move by Goto clears the
// selection; a cancelled Goto keeps it.
TEST_F(SearchCommandsTest, GotoLineGoesToTheLineEnteredOrTheLast) {
    struct Entry {
        std::string typed;
        UINT key;
    };
    const std::string Invalid = "Invalid line number.";
    const struct Case {
        std::vector<Entry> entries; // each invalid one is answered before the next
        std::string at;             // line,column afterwards, from 0
        std::vector<std::string> messages;
    } cases[] = {
        {{{"1", VK_RETURN}}, "0,6", {}},
        {{{"2", VK_RETURN}}, "1,1", {}},
        {{{"3", VK_RETURN}}, "2,6", {}},
        {{{"99999", VK_RETURN}}, "4,6", {}},
        {{{"4294967296", VK_RETURN}}, "4,6", {}}, // past every line number: the last line
        {{{"  +2", VK_RETURN}}, "1,1", {}},
        {{{"4x", VK_RETURN}}, "3,4", {}},
        {{{"3", VK_ESCAPE}}, "0,6", {}},
        {{{"0", VK_RETURN}, {"3", VK_RETURN}}, "2,6", {Invalid}},
        {{{"-3", VK_RETURN}, {"", VK_RETURN}, {"5", VK_RETURN}}, "4,6", {Invalid, Invalid}},
        {{{"abc", VK_RETURN}, {"2", VK_ESCAPE}}, "0,6", {Invalid}},
    };
    for (const Case& c : cases) {
        seen.clear();
        std::string at;
        bool selectionKept = false, cancelled = c.entries.back().key == VK_ESCAPE;
        std::vector<Step> steps = {
            [this] { Document().SetSelection(0, Document().FirstLine, 5, Document().FirstLine); }};
        for (const std::vector<Step>& part : {TextCommand('G')})
            steps.insert(steps.end(), part.begin(), part.end());
        for (const Entry& entry : c.entries) {
            steps.push_back([this, entry] {
                TypeOver(entry.typed);
                driver.PressKey(entry.key);
            });
            if (&entry != &c.entries.back())
                steps.push_back(Answer(VK_RETURN));
        }
        steps.push_back([&] {
            at = std::to_string(Document().LineNo) + "," + std::to_string(Document().Column);
            selectionKept = Document().HasSelection();
        });
        Run({"first line", "2", "third line", "four", "fifth line"}, 0, 6, steps);
        std::string name = c.entries.front().typed;
        EXPECT_EQ(at, c.at) << name;
        EXPECT_EQ(seen, c.messages) << name;
        EXPECT_EQ(selectionKept, cancelled) << name;
    }
}

// Text is typed where the caret is: after Goto, a selection made on another line is not replaced.
TEST_F(SearchCommandsTest, TypingAfterGotoLeavesTheLineOfAnEarlierSelectionAlone) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back("line " + std::to_string(i));
    std::string after;
    std::vector<Step> steps = {[this] {
        for (int i = 0; i < 5; ++i)
            driver.PressKey(VK_DOWN);
        driver.PressKey(VK_END, TestDriver::Shift); // "line 6" selected
    }};
    for (const Step& step : TextCommand('G'))
        steps.push_back(step);
    steps.push_back([this] {
        TypeOver("9");
        driver.PressKey(VK_RETURN);
    });
    steps.push_back([this] { driver.TypeText("X"); });
    steps.push_back([&] { after = Marked(Document()); });
    int code = Run(lines, 0, 0, steps);
    EXPECT_TRUE(driver.ScriptFinished());
    EXPECT_EQ(code, TestDriver::ScriptEndedExitCode) << "still running at the end";
    EXPECT_EQ(after, "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n"
                     "line 9X|\nline 10\nline 11\nline 12");
}

// The dialogs show the remembered texts and settings, the radio buttons turn each other off,
// OK stores, Esc keeps, and a new main window starts with empty texts.
TEST_F(SearchCommandsTest, TheDialogsShowWhatWasChosenAndCancelKeepsIt) {
    auto look = [this](std::initializer_list<int> edits, std::initializer_list<int> buttons) {
        HWND dialog = GetActiveWindow();
        std::string text;
        for (int id : edits)
            text += "'" + driver.WindowText(GetDlgItem(dialog, id)) + "' ";
        for (int id : buttons)
            text += IsDlgButtonChecked(dialog, id) == BST_CHECKED ? '1' : '0';
        if (edits.size() && GetFocus() != GetDlgItem(dialog, *edits.begin()))
            text += " (focus not on the first edit)";
        return text;
    };
    auto lookAtFind = [&] { return look({100}, {101, 102, 103, 104}); };
    std::vector<std::string> looks;
    std::string settingsAfterEsc;
    Run({"haystack"}, 0, 0,
        Join({TextCommand('F'),
              {[&] {
                   looks.push_back(lookAtFind());
                   TypeOver("needle");
                   Choose(101, true);
                   Choose(104, true);
               },
               [&] {
                   looks.push_back(look({}, {101, 102, 103, 104})); // after the clicks
                   driver.PressKey(VK_RETURN);
               },
               Answer(VK_RETURN)},
              TextCommand('F'),
              {[&] {
                  looks.push_back(lookAtFind());
                  TypeOver("changed");
                  Choose(102, true);
                  Choose(103, true);
                  driver.PressKey(VK_ESCAPE);
              }},
              TextCommand('R'),
              {[&] {
                   looks.push_back(look({100, 101}, {102, 103, 106, 104, 105}));
                   Choose(104, true);
               },
               [&] {
                   looks.push_back(look({}, {104, 105}));
                   driver.PressKey(VK_ESCAPE);
               },
               [&] {
                   settingsAfterEsc = std::string(SearchText) + " " +
                                      std::to_string(Settings.FindCaseSensitive()) +
                                      std::to_string(Settings.FindWholeWords()) +
                                      std::to_string(Settings.FindStartAtTop()) +
                                      std::to_string(Settings.RepStartAtTop());
               }}}),
        [](TavrinEdit&) {
            Settings.ClearFindCaseSensitive();
            Settings.ClearFindWholeWords();
            Settings.SetFindStartAtTop();
            Settings.SetRepCaseSensitive();
            Settings.ClearRepWholeWords();
            Settings.SetRepPrompt();
            Settings.ClearRepStartAtTop();
        });
    EXPECT_EQ(looks, (std::vector<std::string>{"'' 0010", "1001", "'needle' 1001",
                                               "'needle' '' 10101", "10"}));
    EXPECT_EQ(settingsAfterEsc, "needle 1000");
    EXPECT_EQ(seen, std::vector<std::string>{"Search string 'needle' was not found."});

    looks.clear();
    Run({"haystack"}, 0, 0, Join({TextCommand('R'), {[&] {
                                      looks.push_back(look({100, 101}, {}));
                                      driver.PressKey(VK_ESCAPE);
                                  }}}));
    EXPECT_EQ(looks, std::vector<std::string>{"'' '' "}) << "a new main window forgets them";
}

// With the program's text in UTF-8, Find, Search Again and Replace All work on characters:
// letters of Latin, Greek and Cyrillic fold, whole words see letters of any script, and every
// match found is replaced.
TEST_F(SearchCommandsTest, Utf8TextIsSearchedAndReplacedByCharacters) {
    const struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string find, replacement;
        Choices choices;
        std::string found; // after Find and one F3
        std::string replaced;
    } cases[] = {
        {"accented Latin",
         {"L'été, ÉTÉ", "Été"},
         "ÉTÉ",
         "summer",
         {},
         "L'été, [ÉTÉ]|\nÉté",
         "L'summer, summer\nsummer|"},
        {"Greek, whole words",
         {"Αθήνα ΑΘΉΝΑ Αθήναι αθήνα"},
         "αθήνα",
         "Athens",
         {false, true},
         "Αθήνα [ΑΘΉΝΑ]| Αθήναι αθήνα",
         "Athens Athens Αθήναι Athens|"},
        {"Cyrillic", {"Москва МОСКВА"}, "москва", "X", {}, "Москва [МОСКВА]|", "X X|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found, replaced;
        Run(c.lines, 0, 0,
            Join({Find(c.find, c.choices),
                  {[this] { driver.PressKey(VK_F3); }},
                  {Look(found)},
                  Replace(c.find, c.replacement, c.choices, true),
                  {Look(replaced)}}),
            [](TavrinEdit&) { SetProgramCodePage(CP_UTF8); });
        SetProgramCodePage(CP_WINDOWS_1252);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], c.found);
        ASSERT_EQ(replaced.size(), 1u);
        EXPECT_EQ(replaced[0], c.replaced);
    }
}

// Replace All without the question on a long document, with time passing as it works: after 0.3 s
// the busy cursor shows; the window catches up with the work and is shown as it goes, never
// twice within 0.1 s; at the end it shows the last replacement and, back at the loop, the cursor
// is the usual one.
TEST_F(SearchCommandsTest, ALongReplaceAllShowsItIsWorking) {
    constexpr LineNumber Lines = 2500;
    std::vector<std::string> lines(Lines, "a cat");
    uint64_t began = 0, ended = 0;
    bool busyAtTheEnd = true, catLeft = true;
    LineNumber topLine = 0, cursorLine = 0;
    int rows = 0;
    std::vector<Step> steps = Replace("cat", "dog", {}, true);
    Step confirm = steps.back();
    steps.back() = [&, confirm] {
        began = driver.Now();
        driver.SetClockStepPerReading(1);
        confirm();
    };
    steps.push_back([&] {
        driver.SetClockStepPerReading(0);
        ended = driver.Now();
        busyAtTheEnd = driver.BusyCursorShown();
        topLine = main->CurrentWindow->TopLineNo;
        rows = main->CurrentWindow->Rows();
        cursorLine = Document().LineNo;
        catLeft = Marked(Document()).find("cat") != std::string::npos;
    });
    Run(lines, 0, 0, steps);
    EXPECT_FALSE(catLeft) << "every match replaced";
    ASSERT_GT(ended - began, 1000u) << "the work took long enough to be seen";

    std::vector<uint64_t> busy = driver.BusyCursorTimes();
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_GE(busy[0] - began, 300u);
    EXPECT_LE(busy[0] - began, 400u);
    EXPECT_FALSE(busyAtTheEnd) << "the usual cursor back at the loop";

    std::vector<uint64_t> answered;
    for (uint64_t at : driver.HostAnsweredTimes())
        if (at > began && at < ended)
            answered.push_back(at);
    EXPECT_GE(answered.size(), 5u) << "the host answered as the work goes on";
    for (size_t i = 1; i < answered.size(); ++i)
        EXPECT_GE(answered[i] - answered[i - 1], 100u) << "answered " << i;

    std::vector<uint64_t> shown;
    for (uint64_t at : driver.PresentTimes())
        if (at > began && at < ended)
            shown.push_back(at);
    ASSERT_FALSE(shown.empty());
    shown.pop_back(); // by the loop, once the work has ended
    EXPECT_GE(shown.size(), 5u) << "shown as it works";
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i] - shown[i - 1], 100u) << "presentation " << i;

    EXPECT_EQ(cursorLine, Lines - 1);
    EXPECT_GE(cursorLine, topLine);
    EXPECT_LT(cursorLine, topLine + LineNumber(rows)) << "the last replacement is in view";
}

// Alt+L in the Replace dialog brings up the prompt while Alt and L are still held. The host then
// gives the prompt the keyboard: it releases both in the dialog and reports Alt held again in
// the prompt before the user lets go. That Alt is no menu key: Enter answers each prompt Yes.
TEST_F(SearchCommandsTest, AltLThenEnterAnswersThePromptWhenTheHostMovesTheKeyboard) {
    std::vector<Step> steps = TextCommand('R');
    steps.push_back([this] {
        TypeOver("cat");
        driver.PressKey(VK_TAB);
        TypeOver("dog");
        Choose(106, true);
        driver.KeyDown(VK_MENU);
        driver.KeyDown('L');
    });
    steps.push_back([this] {
        driver.KeyUp('L');
        driver.KeyUp(VK_MENU);
        driver.KeyStillHeld(VK_MENU);
        driver.KeyUp(VK_MENU);
    });
    std::vector<std::string> looks;
    steps.insert(steps.end(), {Answer(VK_RETURN), Answer(VK_RETURN), Look(looks)});
    Run({"a cat and a cat"}, 0, 0, steps);
    EXPECT_EQ(looks, std::vector<std::string>{"a dog and a dog|"});
    EXPECT_EQ(seen, (std::vector<std::string>{"Replace this text?", "Replace this text?"}));
    EXPECT_FALSE(driver.IsMenuOpen());
}
