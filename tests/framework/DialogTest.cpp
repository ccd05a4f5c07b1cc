/*
 * Runs modal dialogs and message boxes against a scripted user and checks what they answer, store
 * and log. A test builds a dialog, gives the driver a list of steps and then calls Execute, which
 * blocks; the steps run one at a time from inside that call whenever the message loop has nothing
 * else to do. The script must therefore be set before Execute or MessageBox, and its last input
 * has to end the dialog or the call would not return. The dialogs and their owner window write to
 * the fixture's one log, and the dialogs' entries are told apart by their prefix.
 */
#include "FrameworkFixture.h"

#include "YButton.h"
#include "YEdit.h"
#include "YModalDialog.h"

#include <windlg.h>

namespace {

// The order of the items is the Tab order: after Cancel comes the static text, which has no
// WS_TABSTOP, so Tab goes on to edit 100. WS_GROUP on 103 starts a group that 104 belongs to, so
// choosing one radio button clears the other.
const DialogItemTemplate FindItems[] = {
    {"Button", "&OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 112, 13, 38, 18},
    {"Button", "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 112, 42, 38, 18},
    {"Static", "&Find What", 0, SS_LEFT, 5, 4, 96, 8}, // id 0, as FocusId 0 must not find
    {"EDIT", "", 100, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 5, 14, 96, 12},
    {"Button", "Options", -1, BS_GROUPBOX, 5, 30, 96, 37},
    {"Button", "Ca&se Sensitive", 101, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 10, 40, 86, 12},
    {"Button", "&Whole Word", 102, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 52, 86, 12},
    {"Button", "Origin", -1, BS_GROUPBOX, 5, 72, 96, 37},
    {"Button", "From C&ursor", 103, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 10, 82, 77, 12},
    {"Button", "From &Top", 104, BS_AUTORADIOBUTTON, 10, 94, 77, 12},
};
const DialogTemplate FindTemplate = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                     18,
                                     35,
                                     160,
                                     120,
                                     "Find Text",
                                     FindItems,
                                     sizeof FindItems / sizeof *FindItems};

// A template whose window cannot be made: one of its controls has no class.
const DialogItemTemplate BrokenItems[] = {
    {"Button", "&OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 38, 18},
    {"NoSuchClass", "", 100, WS_TABSTOP, 10, 40, 38, 18},
};
// The count is written by hand here, so it must change together with BrokenItems.
const DialogTemplate BrokenTemplate = {WS_POPUP | WS_CAPTION, 0, 0, 100, 80, "Broken",
                                       BrokenItems,           2};

// A dialog shaped like the editor's Find dialog, storing what the user chose on OK.
class FindLikeDialog : public YModalDialog {
public:
    // Keeps a reference to the log, which must outlive the dialog. The template name has to match
    // the one registered in SetUp.
    FindLikeDialog(YWindow* parent, CallLog& log) : YModalDialog("TEST_FIND", parent), Log(log) {}

    // Binds objects to the template's controls by id and sets the state the user starts from. The
    // text "old" has three characters, and the selection test counts on that length.
    void SetupDialog() override {
        Text = new YEdit(this, 100, 0);
        Text->SetText("old");
        Case = new YButton(this, 101, 0);
        FromCursor = new YButton(this, 103, 0);
        FromTop = new YButton(this, 104, 0);
        FromCursor->SetCheck(1);
        FocusId = FocusOn;
    }
    // Logs before the base class decides whether the dialog may end, so refused attempts appear in
    // the log too. With IDOK = 1 and IDCANCEL = 2 the entries read "dialog OnCommand 1" and
    // "dialog OnCommand 2".
    int16_t OnCommand(UINT id, UINT code) override {
        if (id == IDOK || id == IDCANCEL) // the controls' own notifications are not logged
            Log.push_back("dialog OnCommand " + std::to_string(id));
        // The controls have to be read before the base handler runs, because that call can end the
        // dialog and take its window away. Cancel skips this and leaves the stored values at their
        // defaults.
        if (id == IDOK) {
            char buffer[64];
            Text->GetText(buffer, sizeof buffer);
            Found = buffer;
            CaseChecked = Case->GetCheck();
            TopChecked = FromTop->GetCheck();
        }
        return YModalDialog::OnCommand(id, code);
    }
    // Zero refuses OK and Cancel alike. A script step may change Closable while the dialog is
    // open.
    int16_t CanClose() override { return Closable; }

    CallLog& Log;
    YEdit* Text = nullptr;
    YButton *Case = nullptr, *FromCursor = nullptr, *FromTop = nullptr;
    // Copied to FocusId in SetupDialog, so a test must set it before Execute.
    UINT FocusOn = 100;
    int16_t Closable = 1;
    // Plain copies of the controls' contents, still readable after Execute has returned and the
    // window is gone.
    std::string Found;
    UINT CaseChecked = 0, TopChecked = 0;
};

// Gives each test a visible owner window and the two registered templates. Tests use the owner to
// see whether a modal window disables it and enables it again.
class DialogTest : public FrameworkTest {
protected:
    // What reached the dialog's handlers, without the owner's traffic.
    CallLog DialogCalls() const {
        CallLog calls;
        // rfind with position 0 can match only at the very start, so this is a prefix test:
        // "dialog OnCommand 1" is kept and "OnActivate 1 0" is dropped.
        for (const std::string& entry : log)
            if (entry.rfind("dialog", 0) == 0)
                calls.push_back(entry);
        return calls;
    }

    void SetUp() override {
        App.Init(TestInstance, nullptr, "", SW_SHOWNORMAL);
        log.clear();
        // The dialogs find their templates by these names. "NO_SUCH_DLG" is left out on purpose
        // for the test of a missing template.
        RegisterResource(TestInstance, RT_DIALOG, "TEST_FIND", &FindTemplate, 1);
        RegisterResource(TestInstance, RT_DIALOG, "TEST_BROKEN", &BrokenTemplate, 1);
        // CreateInfo belongs to no single window, so position and style have to be filled in
        // before the Create call that is to use them.
        CreateInfo.SetPosition(10, 10, 500, 400);
        owner = new LoggingWindow("TestOwner", nullptr, 0, log);
        CreateInfo.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        owner->Create();
    }
    void TearDown() override {
        // The owner goes while the fixture still stands: its handlers and its destructor write to
        // log, which is a member of the fixture.
        if (IsWindow(owner->GetHandle()))
            owner->Destroy();
        FrameworkTest::TearDown();
    }
    // The middle of a control of the dialog, in its client coordinates.
    static POINT Middle(HWND control) {
        // A client rectangle starts at 0,0, so right and bottom are the width and height and their
        // halves give the middle.
        RECT r;
        GetClientRect(control, &r);
        return {r.right / 2, r.bottom / 2};
    }

    LoggingWindow* owner = nullptr;
};

} // namespace

TEST_F(DialogTest, AUserFillsInADialogAndItKeepsWhatWasChosen) {
    FindLikeDialog dialog(owner, log);
    bool ownerDisabled = false;
    // The text is typed without a click first, so it arrives only if the edit has the initial
    // focus. It replaces "old" only if that text is selected; otherwise the two would be mixed.
    // The picture is taken before Enter, while the window still exists.
    driver.SetIdleScript({
        [&] { ownerDisabled = !IsWindowEnabled(owner->GetHandle()); },
        [&] { driver.TypeText("needle"); },
        [&] {
            driver.Click(GetDlgItem(dialog.GetHandle(), 101),
                         Middle(GetDlgItem(dialog.GetHandle(), 101)));
        },
        [&] {
            driver.Click(GetDlgItem(dialog.GetHandle(), 104),
                         Middle(GetDlgItem(dialog.GetHandle(), 104)));
        },
        [&] { driver.SavePng(dialog.GetHandle(), "find-dialog.png"); },
        [&] { driver.PressKey(VK_RETURN); },
    });
    // Execute returning 1 says that the dialog ran, not that OK was chosen: it returns 1 after
    // Cancel as well. The answer is in Result.
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner->GetHandle()));
    EXPECT_EQ(dialog.Result, 1);
    EXPECT_EQ(dialog.Found, "needle") << "the edit had the focus and its old text selected";
    EXPECT_EQ(dialog.CaseChecked, 1u);
    EXPECT_EQ(dialog.TopChecked, 1u);
    EXPECT_EQ(dialog.GetHandle(), nullptr) << "a local dialog is detached when it ends";
}

TEST_F(DialogTest, EnterAndEscapeEndTheDialogThroughOnCommand) {
    const struct {
        UINT key;
        int16_t result;
        const char* command;
    } cases[] = {{VK_RETURN, 1, "dialog OnCommand 1"}, {VK_ESCAPE, 0, "dialog OnCommand 2"}};
    // Enter presses the default button, OK, and Escape stands for Cancel, though neither button
    // has the focus by a click. Both must pass through OnCommand exactly once.
    for (const auto& c : cases) {
        // Both rounds share the fixture's log, so the first round's entry has to go before the
        // second is compared.
        log.clear();
        FindLikeDialog dialog(owner, log);
        driver.SetIdleScript({[&] { driver.PressKey(c.key); }});
        EXPECT_EQ(dialog.Execute(), 1);
        EXPECT_EQ(dialog.Result, c.result);
        EXPECT_EQ(DialogCalls(), CallLog{c.command});
    }
}

TEST_F(DialogTest, ADialogThatCannotCloseStaysOpenOnOkAndCancel) {
    FindLikeDialog dialog(owner, log);
    dialog.Closable = 0;
    bool openAfterBoth = false;
    // The first two keys are refused. The third step notes that the window is still there, then
    // lifts the refusal and presses Escape again; without that Execute would never return.
    driver.SetIdleScript({[&] { driver.PressKey(VK_RETURN); }, [&] { driver.PressKey(VK_ESCAPE); },
                          [&] {
                              openAfterBoth = IsWindow(dialog.GetHandle()) != 0;
                              dialog.Closable = 1;
                              driver.PressKey(VK_ESCAPE);
                          }});
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_TRUE(openAfterBoth);
    EXPECT_EQ(dialog.Result, 0);
    // Three entries for three key presses: the two refused commands reached the handler just like
    // the one that closed the dialog.
    EXPECT_EQ(DialogCalls(),
              (CallLog{"dialog OnCommand 1", "dialog OnCommand 2", "dialog OnCommand 2"}));
}

TEST_F(DialogTest, FocusIdChoosesTheFirstFocusAndZeroLeavesItToTheDialogManager) {
    const struct {
        UINT focusId;
        int expectedId;
    } cases[] = {{102, 102}, {0, IDOK}};
    // Id 102 is neither the first control nor the default, so focus there can come only from
    // FocusId. With 0 the dialog manager takes the first tab stop, OK, and not the static text
    // whose id is 0.
    for (const auto& c : cases) {
        FindLikeDialog dialog(owner, log);
        dialog.FocusOn = c.focusId;
        int focused = 0;
        // The focus is read from inside the dialog's loop, since the controls no longer exist once
        // Execute returns.
        driver.SetIdleScript({[&] {
            focused = GetDlgCtrlID(GetFocus());
            driver.PressKey(VK_ESCAPE);
        }});
        dialog.Execute();
        EXPECT_EQ(focused, c.expectedId) << "FocusId " << c.focusId;
    }
}

TEST_F(DialogTest, AnEditSelectsAllItsTextWhenItGetsTheFocus) {
    FindLikeDialog dialog(owner, log);
    // Starting on Cancel means the edit has not had the focus yet, so Tab gives it a real change
    // of focus.
    dialog.FocusOn = IDCANCEL;
    LRESULT byKeyboard = 0, byMouse = 0;
    // The focus is moved back to Cancel between the two readings, so that the click gives the edit
    // the focus anew. A click normally just places the caret; here the whole text must still end
    // up selected.
    driver.SetIdleScript({
        [&] { driver.PressKey(VK_TAB); }, // Cancel -> the edit
        [&] { byKeyboard = SendDlgItemMessage(dialog.GetHandle(), 100, EM_GETSEL, 0, 0); },
        [&] { SetFocus(GetDlgItem(dialog.GetHandle(), IDCANCEL)); },
        [&] {
            HWND edit = GetDlgItem(dialog.GetHandle(), 100);
            driver.Click(edit, Middle(edit));
        },
        [&] { byMouse = SendDlgItemMessage(dialog.GetHandle(), 100, EM_GETSEL, 0, 0); },
        [&] { driver.PressKey(VK_ESCAPE); },
    });
    dialog.Execute();
    // EM_GETSEL returns the start in the low word and the end in the high word. For "old" that is
    // 0 and 3, or 0x30000.
    EXPECT_EQ(byKeyboard, MAKELONG(0, 3));
    EXPECT_EQ(byMouse, MAKELONG(0, 3));
}

TEST_F(DialogTest, AMissingTemplateIsReportedAndExecuteSaysSo) {
    class Missing : public YModalDialog {
    public:
        explicit Missing(YWindow* parent) : YModalDialog("NO_SUCH_DLG", parent) {}
    } dialog(owner);
    std::string shown, caption;
    // Execute blocks in the error box, which is the active window at that time. The step reads the
    // caption and the text control, 0xFFFF, before Enter closes the box and lets Execute return.
    driver.SetIdleScript({[&] {
        HWND box = GetActiveWindow();
        caption = driver.WindowText(box);
        shown = driver.WindowText(GetDlgItem(box, 0xFFFF));
        driver.PressKey(VK_RETURN);
    }});
    EXPECT_EQ(dialog.Execute(), 0);
    EXPECT_EQ(dialog.Result, -1);
    EXPECT_EQ(shown, "Could not load dialog resource 'NO_SUCH_DLG'");
    EXPECT_EQ(caption, "Error");
}

// A dialog that ends without an answer passes neither for OK nor for Cancel: destroyed from
// outside, or ended by WM_QUIT (which goes on to the loop outside). -1 stays for a missing
// template; a template whose window cannot be made is reported as such.
TEST_F(DialogTest, ADialogEndedWithoutAnAnswerSaysSo) {
    const struct {
        const char* name;
        std::function<void(HWND)> end;
    } cases[] = {
        {"destroyed from outside",
         [](HWND dialog) {
             // DestroyWindow does its work at once and can leave the queue empty, with the
             // dialog's loop waiting. The posted message wakes the loop so that it can notice the
             // window has gone.
             DestroyWindow(dialog);
             PostMessage(nullptr, WM_NULL, 0, 0); // the next message the loop takes
         }},
        {"ended by WM_QUIT", [](HWND) { PostQuitMessage(5); }},
    };
    // The WM_QUIT case has to come last: its message stays pending after Execute and would end the
    // next dialog as well.
    for (const auto& c : cases) {
        FindLikeDialog dialog(owner, log);
        // The second argument takes over once the steps are used up. Doing nothing there keeps
        // further idle time from adding input.
        driver.SetIdleScript({[&] { c.end(dialog.GetHandle()); }}, [] {});
        EXPECT_EQ(dialog.Execute(), 1) << c.name;
        EXPECT_EQ(dialog.Result, YDialog::NoAnswer) << c.name;
        EXPECT_TRUE(IsWindowEnabled(owner->GetHandle())) << c.name;
    }
    // The quit must still be in the queue with its code, 5, for an outer loop to find. Removing it
    // here also keeps it from ending the error box shown below.
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.wParam, 5u);

    class Broken : public YModalDialog {
    public:
        explicit Broken(YWindow* parent) : YModalDialog("TEST_BROKEN", parent) {}
    } broken(owner);
    std::string shown;
    driver.SetIdleScript({[&] {
        shown = driver.WindowText(GetDlgItem(GetActiveWindow(), 0xFFFF));
        driver.PressKey(VK_RETURN);
    }});
    // Execute returns 0 as it does for a missing template. Result tells the two apart: NoAnswer
    // here, -1 there.
    EXPECT_EQ(broken.Execute(), 0);
    EXPECT_EQ(broken.Result, YDialog::NoAnswer);
    EXPECT_EQ(shown, "Could not create dialog 'TEST_BROKEN'");
}

// A dialog made with new is deleted while DialogBox still runs; Execute must not touch it after.
TEST_F(DialogTest, ADialogMadeWithNewGoesAwayWithItsWindow) {
    // There is no delete here because the object is freed along with its window. After Execute the
    // pointer is dead, so the check below reads the fixture's log and not dialog->Result.
    auto* dialog = new FindLikeDialog(owner, log);
    ASSERT_TRUE(dialog->IsDeleteable());
    driver.SetIdleScript({[&] { driver.PressKey(VK_RETURN); }});
    EXPECT_EQ(dialog->Execute(), 1);
    EXPECT_EQ(DialogCalls(), CallLog{"dialog OnCommand 1"});
}

TEST_F(DialogTest, MessageBoxesAnswerWithTheButtonChosen) {
    const struct {
        UINT type;
        std::vector<std::pair<UINT, unsigned>> keys;
        int answer;
        const char* picture;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, {{VK_RETURN, 0}}, IDOK, "box-information.png"},
        {MB_OK, {{VK_ESCAPE, 0}}, IDOK, nullptr},
        {MB_YESNO | MB_ICONQUESTION,
         {{VK_ESCAPE, 0}, {'N', TestDriver::Alt}},
         IDNO,
         "box-question.png"},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, {{VK_ESCAPE, 0}}, IDCANCEL, "box-exclamation.png"},
        {MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2, {{VK_RETURN, 0}}, IDCANCEL, "box-stop.png"},
        {MB_YESNO, {{VK_TAB, 0}, {VK_RETURN, 0}}, IDNO, nullptr},
    };
    for (const auto& c : cases) {
        // The picture, if one is wanted, must be the first step, since a later key closes the box.
        std::vector<std::function<void()>> steps;
        if (c.picture)
            steps.push_back([&] { driver.SavePng(GetActiveWindow(), c.picture); });
        // press is copied into the step because the step runs only later, inside MessageBox, when
        // this loop is over.
        for (const auto& press : c.keys)
            steps.push_back([&, press] { driver.PressKey(press.first, press.second); });
        driver.SetIdleScript(steps);
        EXPECT_EQ(MessageBox(owner->GetHandle(), "Line one of the text\nand a second, longer line",
                             "Caption", c.type),
                  c.answer)
            << std::hex << c.type;
    }
}

TEST_F(DialogTest, AMessageBoxWithoutAnOwnerDisablesEveryWindowWhileItShows) {
    // Starts as true so that the test fails if the step never runs.
    bool ownerEnabledDuring = true;
    driver.SetIdleScript({[&] {
        ownerEnabledDuring = IsWindowEnabled(owner->GetHandle());
        driver.PressKey(VK_RETURN);
    }});
    EXPECT_EQ(MessageBox(nullptr, "Task-modal", nullptr, MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner->GetHandle()));
}

TEST_F(DialogTest, TheOwnerOfAModalDialogTakesNoClicksInItsChildren) {
    auto* child = new LoggingWindow("TestChild", owner, 5, log);
    child->Name = "child";
    CreateInfo.SetPosition(0, 0, 200, 150);
    child->Create();
    FindLikeDialog dialog(owner, log);
    driver.SetIdleScript({[&] {
                              // The dialog stands over the owner's top left; click beside it.
                              RECT dialogRect = driver.WindowRect(dialog.GetHandle());
                              RECT childRect = driver.WindowRect(child->GetHandle());
                              // Tries a point two pixels inside the child's top left corner. If
                              // that point is not left of or above the dialog, the dialog may
                              // cover it, and the opposite corner is used.
                              POINT free{childRect.left + 2, childRect.top + 2};
                              if (free.x >= dialogRect.left && free.y >= dialogRect.top)
                                  free = {childRect.right - 2, childRect.bottom - 2};
                              driver.ClickScreen(free);
                          },
                          [&] { driver.PressKey(VK_ESCAPE); }});
    dialog.Execute();
    // The whole log is searched, not just the child's part: owner and child write mouse entries in
    // the same form, so this catches a click that reached either of them.
    for (const std::string& entry : log)
        EXPECT_EQ(entry.rfind("OnMouse", 0), std::string::npos) << entry;
}
