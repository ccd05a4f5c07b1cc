/*
 * Drives the Open and Save dialogs over real files and checks the returned record, the error code
 * and what the dialog showed. The dialog functions block until the dialog closes, so each test
 * queues its steps first; the steps store what they see in local variables, which are mostly
 * checked after the call. An action and the reading of its effect usually stand in separate steps,
 * so that the dialog can react in between. A successful choice leaves the working directory in the
 * chosen file's folder, and later calls in the same test start from there.
 */
#include "FileDialogFixture.h"

#include <cstring>
#include <functional>

namespace {
using Id = FileDialog::ControlId;
using Names = std::vector<std::string>;
} // namespace

TEST_F(FileDialogTest, TypingANameAndEnterOpensItWithTheFullPathAndTitle) {
    UseEditorRecord();
    bool focusOnNameBox = false, ownerDisabled = false;
    std::string nameBoxAtStart, directoryShown;
    Names files, directories, filters;
    driver.SetIdleScript({
        [&] {
            // Focus, the owner's state and the lists can be observed only while the dialog is up,
            // so they are all taken before anything is typed.
            focusOnNameBox = driver.Focus() == Item(Id::FileNameEdit);
            ownerDisabled = !IsWindowEnabled(owner);
            nameBoxAtStart = Text(Id::FileNameEdit);
            directoryShown = Text(Id::DirectoryText);
            files = ListItems(Id::FileList);
            directories = ListItems(Id::DirectoryList);
            filters = ListItems(Id::FilterList);
            EXPECT_NE(driver.SavePng(Dialog(), "file-dialog.png"), "");
        },
        [&] { TypeAndEnter("notes.txt"); },
    });
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::string(file), root + "/notes.txt");
    EXPECT_EQ(std::string(title), "notes.txt");
    // Both offsets index into the path buffer: one to the first character after the last slash,
    // the other to the one after the dot.
    EXPECT_EQ(std::string(file + record.nFileOffset), "notes.txt");
    EXPECT_EQ(std::string(file + record.nFileExtension), "txt");
    EXPECT_EQ(record.nFilterIndex, 1u);

    EXPECT_TRUE(focusOnNameBox);
    EXPECT_TRUE(ownerDisabled);
    // The owner is disabled for the duration of the dialog and must be usable again once the call
    // has returned.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(nameBoxAtStart, "*.*");
    EXPECT_EQ(directoryShown, root);
    // In byte order capitals come before small letters, so Zeta.TXT stands ahead of main.c.
    EXPECT_EQ(files, (Names{"README", "Zeta.TXT", "main.c", "notes.txt", "util.c"}))
        << "sorted by byte value, hidden files left out";
    // The parent entry comes first, and .git is left out like the hidden file.
    EXPECT_EQ(directories, (Names{"..", "docs", "src"}));
    EXPECT_EQ(filters, Names{"All Files (*.*)"});
}

TEST_F(FileDialogTest, ATypedPathKeepsItsCaseAndLength) {
    // 123 characters: valid as a file name, but too long for the line that shows the directory.
    std::string longName(120, 'd');
    longName += "Dir";
    std::filesystem::create_directory(root + "/" + longName);
    Write(longName + "/MixedCase.TXT");
    UseEditorRecord();
    // Larger than the fixture's buffer, so that the length of the path plays no part here.
    char longFile[1024] = {};
    record.lpstrFile = longFile;
    record.nMaxFile = sizeof longFile;
    std::string directoryShown;
    driver.SetIdleScript({
        [&] { TypeAndEnter(longName); },
        [&] {
            directoryShown = Text(Id::DirectoryText);
            // Goes up and into the same directory again; the returned path must have the ".."
            // resolved.
            TypeAndEnter("../" + longName + "/MixedCase.TXT");
        },
    });
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(directoryShown.substr(0, 3), "...") << "a long directory shows its end";
    // Only the shown text is shortened, at its front; the returned path below is complete.
    EXPECT_EQ(directoryShown.substr(directoryShown.size() - 7), "ddddDir");
    EXPECT_EQ(std::string(longFile), root + "/" + longName + "/MixedCase.TXT");
    EXPECT_EQ(std::string(title), "MixedCase.TXT");
    EXPECT_EQ(WorkingDirectory(), root + "/" + longName)
        << "the next dialog starts where this one ended";
}

TEST_F(FileDialogTest, DoubleClickingAFileChoosesIt) {
    UseEditorRecord();
    // The double-click alone closes the dialog, so no Enter follows.
    driver.SetIdleScript({[&] { DoubleClickItem(Id::FileList, "main.c"); }});
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(std::string(file), root + "/main.c");
}

TEST_F(FileDialogTest, DirectoriesAreEnteredByTypingTheirNameAndByDoubleClicking) {
    UseEditorRecord();
    std::string inSrc, nameBoxInSrc, backUp;
    Names filesInSrc, directoriesInSrc, filesBackUp;
    driver.SetIdleScript({
        [&] { TypeAndEnter("src"); },
        [&] {
            inSrc = Text(Id::DirectoryText);
            nameBoxInSrc = Text(Id::FileNameEdit);
            filesInSrc = ListItems(Id::FileList);
            directoriesInSrc = ListItems(Id::DirectoryList);
            // Leaves src again, and the next step checks that the full list of root is back.
            DoubleClickItem(Id::DirectoryList, "..");
        },
        [&] {
            backUp = Text(Id::DirectoryText);
            filesBackUp = ListItems(Id::FileList);
            DoubleClickItem(Id::DirectoryList, "src");
        },
        [&] { DoubleClickItem(Id::FileList, "lib.c"); },
    });
    // Kept in a variable so that the checks on the visited directories are still reported when the
    // final choice fails.
    bool chosen = GetOpenFileName(&record);
    EXPECT_EQ(inSrc, root + "/src");
    // Entering a directory puts the pattern back in place of the typed name.
    EXPECT_EQ(nameBoxInSrc, "*.*");
    EXPECT_EQ(filesInSrc, Names{"lib.c"});
    EXPECT_EQ(directoriesInSrc, Names{".."});
    EXPECT_EQ(backUp, root);
    EXPECT_EQ(filesBackUp.size(), 5u);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::string(file), root + "/src/lib.c");
    EXPECT_EQ(WorkingDirectory(), root + "/src");
}

TEST_F(FileDialogTest, ATypedPatternFiltersTheListCaseSensitively) {
    const struct {
        const char* pattern;
        Names files;
    } cases[] = {
        {"*.c", {"main.c", "util.c"}},
        {"*.txt", {"notes.txt"}},
        {"*.TXT", {"Zeta.TXT"}},
        {"*.c; *.txt", {"main.c", "notes.txt", "util.c"}},
        {"*", {"README", "Zeta.TXT", "main.c", "notes.txt", "util.c"}},
        {".*", {".hidden"}},
        {"src/*.c", {"lib.c"}},
    };
    UseEditorRecord();
    std::vector<Names> listed;
    std::vector<std::string> nameBox;
    std::vector<std::function<void()>> steps;
    for (const auto& c : cases) {
        // The reference to c holds because it names an element of cases, which outlives the dialog
        // call.
        steps.push_back([&] { TypeAndEnter(c.pattern); });
        steps.push_back([&] {
            listed.push_back(ListItems(Id::FileList));
            nameBox.push_back(Text(Id::FileNameEdit));
        });
    }
    // Patterns never close the dialog, so after the seven pairs of steps it has to be cancelled.
    steps.push_back([&] { driver.PressKey(VK_ESCAPE); });
    driver.SetIdleScript(steps);
    EXPECT_FALSE(GetOpenFileName(&record));
    // Guards the loop below: a step that did not run would leave fewer lists than patterns.
    ASSERT_EQ(listed.size(), std::size(cases));
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i], cases[i].files) << cases[i].pattern;
        EXPECT_NE(nameBox[i].find('*'), std::string::npos) << "the pattern stays in the name box";
    }
}

TEST_F(FileDialogTest, ARefusedNameShowsAMessageAndKeepsTheDialogOpen) {
    // A missing directory is refused for a plain name only with OFN_PATHMUSTEXIST, but for a
    // pattern even without flags, because there would be nothing to list. The message names the
    // directory alone in the first case and the whole typed text in the second.
    const struct {
        DWORD flags;
        const char* typed;
        const char* message; // "" when the name is accepted
    } cases[] = {
        {OFN_PATHMUSTEXIST, "nowhere/a.txt", "nowhere\nThis directory does not exist."},
        {0, "nowhere/*.c", "nowhere/*.c\nThis directory does not exist."},
        {OFN_FILEMUSTEXIST, "missing.txt", "missing.txt\nThis file does not exist."},
        {OFN_PATHMUSTEXIST, "missing.txt", ""}, // the editor reports a missing file itself
        {0, "nowhere/a.txt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        UseEditorRecord();
        record.Flags = c.flags | OFN_HIDEREADONLY;
        HWND dialog = nullptr;
        std::string message;
        bool backInNameBox = false;
        driver.SetIdleScript({
            [&] {
                // Remembered so that the last step can tell the same dialog from a new one.
                dialog = Dialog();
                TypeAndEnter(c.typed);
            },
            [&] {
                message = MessageText();
                // Enter is meant for a message box only, and an accepted name brings none up.
                if (!message.empty())
                    driver.PressKey(VK_RETURN);
            },
            [&] {
                backInNameBox = Dialog() == dialog && driver.Focus() == Item(Id::FileNameEdit);
                driver.PressKey(VK_ESCAPE);
            },
        });
        BOOL chosen = GetOpenFileName(&record);
        // An empty expected message stands for an accepted name, so the call must succeed just in
        // those rows.
        EXPECT_EQ(chosen, *c.message == 0);
        if (*c.message) {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_TRUE(backInNameBox);
        } else {
            EXPECT_EQ(message, "");
            EXPECT_EQ(std::string(file), root + "/" + c.typed);
        }
        // Every row types a path relative to root, so each one has to start there.
        ASSERT_EQ(chdir(root.c_str()), 0);
    }
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndNoKeepsTheDialogOpen) {
    UseEditorRecord();
    // notes.txt exists in the tree, so this flag makes the dialog ask before it returns the name.
    record.Flags |= OFN_OVERWRITEPROMPT;
    std::string firstQuestion, secondQuestion;
    bool openAfterNo = false;
    driver.SetIdleScript({
        [&] { TypeAndEnter("notes.txt"); },
        [&] {
            firstQuestion = MessageText();
            ClickButton(driver.ActiveWindow(), IDNO);
        },
        [&] {
            // After No the typed name is still in the box, so Enter alone submits it a second
            // time.
            openAfterNo = GetWindowTextLength(Dialog()) && Text(Id::FileNameEdit) == "notes.txt";
            driver.PressKey(VK_RETURN);
        },
        [&] {
            secondQuestion = MessageText();
            ClickButton(driver.ActiveWindow(), IDYES);
        },
    });
    ASSERT_TRUE(GetSaveFileName(&record));
    EXPECT_NE(firstQuestion.find("notes.txt already exists."), std::string::npos) << firstQuestion;
    EXPECT_TRUE(openAfterNo);
    // Asking the same again shows that the first answer was not remembered.
    EXPECT_EQ(secondQuestion, firstQuestion);
    EXPECT_EQ(std::string(file), root + "/notes.txt");
}

TEST_F(FileDialogTest, SaveTakesNamesAsTypedOrWithTheDefaultExtension) {
    // The default extension is added only to a name without one: "report" becomes report.txt,
    // while report.md stays and sets OFN_EXTENSIONDIFFERENT. A dot at the very start does not
    // begin an extension, so .profile becomes .profile.txt. The two names typed with the overwrite
    // flag do not exist yet, hence no question.
    const struct {
        DWORD extraFlags;
        const char* defaultExtension;
        const char* typed;
        const char* chosen;
        bool extensionDifferent;
    } cases[] = {
        {0, nullptr, "notes.txt", "notes.txt", false}, // the editor's own flags: no question
        {OFN_OVERWRITEPROMPT, "txt", "report", "report.txt", false},
        {OFN_OVERWRITEPROMPT, "txt", "report.md", "report.md", true},
        {0, "txt", ".profile", ".profile.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        UseEditorRecord();
        record.Flags |= c.extraFlags;
        record.lpstrDefExt = c.defaultExtension;
        std::string message;
        driver.SetIdleScript({[&] { TypeAndEnter(c.typed); },
                              [&] {
                                  message = MessageText();
                                  // No row should bring up a box; if one does, Escape closes it
                                  // and the check on the message reports it.
                                  if (!message.empty())
                                      driver.PressKey(VK_ESCAPE);
                              }});
        ASSERT_TRUE(GetSaveFileName(&record));
        EXPECT_EQ(message, "");
        EXPECT_EQ(std::string(file), root + "/" + c.chosen);
        EXPECT_EQ((record.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDifferent);
    }
}

TEST_F(FileDialogTest, APathThatDoesNotFitTheBufferIsAnErrorNeverCut) {
    const std::string path = root + "/notes.txt";
    // The size must include the terminator. A path of 36 characters fails with 36 bytes and
    // reports 37, and succeeds with 37. The title follows the same rule: notes.txt has 9
    // characters and needs 10 bytes, so 9 leave it empty without failing the call.
    const struct {
        DWORD maxFile;
        DWORD maxTitle;
        BOOL result;
        DWORD error;
        const char* title;
    } cases[] = {
        {static_cast<DWORD>(path.size()), 15, FALSE, FNERR_BUFFERTOOSMALL, ""},
        {static_cast<DWORD>(path.size() + 1), 15, TRUE, 0, "notes.txt"},
        {static_cast<DWORD>(path.size() + 1), 9, TRUE, 0, ""}, // a title is left out, not cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxFile);
        UseEditorRecord();
        // The filler shows which bytes were written; the zero in front means that no name is
        // proposed.
        std::vector<char> buffer(c.maxFile, 'x');
        buffer[0] = 0;
        record.lpstrFile = buffer.data();
        record.nMaxFile = c.maxFile;
        record.nMaxFileTitle = c.maxTitle;
        driver.SetIdleScript({[&] { TypeAndEnter("notes.txt"); }});
        EXPECT_EQ(GetOpenFileName(&record), c.result);
        EXPECT_EQ(CommDlgExtendedError(), c.error);
        EXPECT_EQ(std::string(title), c.title);
        if (c.result) {
            EXPECT_EQ(std::string(buffer.data()), path);
        } else {
            WORD needed = 0;
            // On this error the first two bytes of the buffer hold the size needed as a WORD, not
            // text. Everything behind them must still be filler.
            memcpy(&needed, buffer.data(), sizeof needed);
            EXPECT_EQ(needed, path.size() + 1) << "the size needed is reported";
            EXPECT_EQ(std::string(buffer.data() + 2, buffer.size() - 2),
                      std::string(buffer.size() - 2, 'x'))
                << "nothing of the path is written";
        }
    }
}

TEST_F(FileDialogTest, CancelReturnsFalseWithoutErrorAndKeepsTheWorkingDirectory) {
    UseEditorRecord();
    // Set after UseEditorRecord, which empties the buffer. Moving into src before cancelling gives
    // the dialog a directory change to take back.
    strcpy(file, "untouched");
    driver.SetIdleScript({
        [&] { TypeAndEnter("src"); },
        [&] { ClickButton(Dialog(), IDCANCEL); },
    });
    EXPECT_FALSE(GetOpenFileName(&record));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::string(file), "untouched");
    EXPECT_EQ(WorkingDirectory(), root);
}

TEST_F(FileDialogTest, ARecordTheDialogCannotUseIsRefusedWithoutADialog) {
    // Each row spoils one field of an otherwise valid record, so the error code can be traced to
    // that field.
    const struct {
        const char* what;
        std::function<void(OPENFILENAME&)> spoil;
        DWORD error;
    } cases[] = {
        {"size", [](OPENFILENAME& r) { r.lStructSize = 12; }, CDERR_STRUCTSIZE},
        {"no buffer", [](OPENFILENAME& r) { r.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
        {"empty buffer", [](OPENFILENAME& r) { r.nMaxFile = 0; }, CDERR_INITIALIZATION},
        {"hook", [](OPENFILENAME& r) { r.Flags |= OFN_ENABLEHOOK; }, CDERR_NOHOOK},
    };
    for (const auto& c : cases) {
        UseEditorRecord();
        c.spoil(record);
        bool dialogShown = false;
        driver.SetIdleScript({[&] {
            dialogShown = true;
            // Should a dialog come up after all, this closes it, so the test fails instead of
            // waiting for ever.
            driver.PressKey(VK_ESCAPE);
        }});
        EXPECT_FALSE(GetOpenFileName(&record)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
        EXPECT_FALSE(dialogShown) << c.what;
    }
    // Without a record there is nowhere to report to except the extended error.
    EXPECT_FALSE(GetOpenFileName(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

TEST_F(FileDialogTest, TheKeyboardAloneChoosesFromTheLists) {
    UseEditorRecord();
    std::string nameAfterDown, directoryAfterEnter;
    driver.SetIdleScript({
        [&] { driver.PressKey(VK_TAB); },  // to the file list
        [&] { driver.PressKey(VK_DOWN); }, // its first file
        [&] {
            // Tab only moved the focus, so the first Down selects the first row, README, and not
            // the second.
            nameAfterDown = Text(Id::FileNameEdit);
            driver.PressKey('D', TestDriver::Alt); // the directory list
        },
        [&] { driver.PressKey(VK_END); }, // "src"
        [&] { driver.PressKey(VK_RETURN); },
        [&] {
            // Enter in the directory list opened the selected directory and did not close the
            // dialog.
            directoryAfterEnter = Text(Id::DirectoryText);
            driver.PressKey('N', TestDriver::Alt); // back to the name box
            // The typed name takes the place of the pattern in the box, as the path returned below
            // confirms.
            TypeAndEnter("lib.c");
        },
    });
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(nameAfterDown, "README") << "a file chosen in the list goes into the name box";
    EXPECT_EQ(directoryAfterEnter, root + "/src");
    EXPECT_EQ(std::string(file), root + "/src/lib.c");
}

TEST_F(FileDialogTest, TheListOfTypesFiltersAndItsChoiceIsReturned) {
    UseEditorRecord();
    // Two pairs, counted from 1, so index 2 starts the dialog with the C sources.
    record.lpstrFilter = "Text (*.txt)\0*.txt\0C Sources (*.c;*.h)\0*.c;*.h\0";
    record.nFilterIndex = 2;
    // "Typed" is a description followed by an empty pattern, because the rest of the array is
    // zero.
    char custom[64] = "Typed";
    record.lpstrCustomFilter = custom;
    record.nMaxCustFilter = sizeof custom;
    Names atStart, afterClick, types;
    std::string nameBoxAfterClick;
    driver.SetIdleScript({
        [&] {
            atStart = ListItems(Id::FileList);
            types = ListItems(Id::FilterList);
            // Half a row down hits the first type, the text files.
            driver.Click(Item(Id::FilterList), POINT{10, ItemHeight() / 2});
        },
        [&] {
            afterClick = ListItems(Id::FileList);
            nameBoxAfterClick = Text(Id::FileNameEdit);
            // A click only places the caret, so Home and Shift+End select the old pattern for the
            // typing to replace.
            driver.Click(Item(Id::FileNameEdit), POINT{5, 5});
            driver.PressKey(VK_HOME);
            driver.PressKey(VK_END, TestDriver::Shift);
            TypeAndEnter("*.TXT");
        },
        [&] { TypeAndEnter("Zeta.TXT"); },
    });
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(types, (Names{"Text (*.txt)", "C Sources (*.c;*.h)"}))
        << "a custom pair without patterns is not offered";
    EXPECT_EQ(atStart, (Names{"main.c", "util.c"}));
    EXPECT_EQ(afterClick, Names{"notes.txt"});
    EXPECT_EQ(nameBoxAfterClick, "*.txt");
    // The index follows the click, from 2 to 1; the pattern typed afterwards does not change it.
    EXPECT_EQ(record.nFilterIndex, 1u);
    EXPECT_EQ(std::string(custom), "Typed");
    // The description takes 5 characters and a zero, so the pattern starts at offset 6.
    EXPECT_EQ(std::string(custom + 6), "*.TXT") << "the typed pattern is kept for the next call";
    EXPECT_EQ(std::string(file), root + "/Zeta.TXT");
}

TEST_F(FileDialogTest, TheReadOnlyBoxAppearsUnlessHiddenAndReturnsItsState) {
    UseEditorRecord();
    // Replaces all the editor's flags, so OFN_HIDEREADONLY is gone and the box appears, already
    // checked.
    record.Flags = OFN_READONLY;
    UINT checkedAtStart = 0;
    driver.SetIdleScript({
        [&] {
            checkedAtStart = IsDlgButtonChecked(Dialog(), Id::ReadOnlyCheck);
            EXPECT_NE(driver.SavePng(Dialog(), "file-dialog-read-only.png"), "");
            ClickButton(Dialog(), Id::ReadOnlyCheck);
        },
        [&] { DoubleClickItem(Id::FileList, "notes.txt"); },
    });
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(checkedAtStart, static_cast<UINT>(BST_CHECKED));
    // The flag went in set and comes back cleared, because the click unchecked the box.
    EXPECT_FALSE(record.Flags & OFN_READONLY);

    UseEditorRecord(); // OFN_HIDEREADONLY
    // Starts as true, so the check below also fails if the step never runs.
    bool boxShown = true;
    driver.SetIdleScript({[&] {
        boxShown = Item(Id::ReadOnlyCheck) != nullptr;
        driver.PressKey(VK_ESCAPE);
    }});
    EXPECT_FALSE(GetOpenFileName(&record));
    EXPECT_FALSE(boxShown);
}

TEST_F(FileDialogTest, TheDialogStartsWhereTheRecordPoints) {
    // A start directory that does not exist falls back to the working directory. A path in the
    // proposed name supplies the directory and leaves only its last part in the name box. A
    // proposed pattern filters the list, but a plain name such as new.txt does not, even when no
    // such file exists.
    const struct {
        const char* initialDirectory;
        const char* proposed;
        const char* directory; // below root
        const char* nameBox;
        Names files;
    } cases[] = {
        {"src", "", "/src", "*.*", {"lib.c"}},
        {"/no/such/place", "", "", "*.*", {"README", "Zeta.TXT", "main.c", "notes.txt", "util.c"}},
        {nullptr, "src/lib.c", "/src", "lib.c", {"lib.c"}},
        {"docs", "*.c", "/docs", "*.c", {}},
        {nullptr,
         "new.txt",
         "",
         "new.txt",
         {"README", "Zeta.TXT", "main.c", "notes.txt", "util.c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.initialDirectory ? c.initialDirectory : "-") + " " + c.proposed);
        UseEditorRecord();
        record.lpstrInitialDir = c.initialDirectory;
        // Has to follow UseEditorRecord, which empties the buffer.
        strcpy(file, c.proposed);
        std::string directory, nameBox;
        Names files;
        driver.SetIdleScript({[&] {
            directory = Text(Id::DirectoryText);
            nameBox = Text(Id::FileNameEdit);
            files = ListItems(Id::FileList);
            driver.PressKey(VK_ESCAPE);
        }});
        // Cancelling keeps the working directory, so the next row starts in root without a chdir.
        EXPECT_FALSE(GetOpenFileName(&record));
        EXPECT_EQ(directory, root + c.directory);
        EXPECT_EQ(nameBox, c.nameBox);
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(std::string(file), c.proposed) << "a cancelled dialog leaves the record alone";
    }
}

// Host names are UTF-8 bytes; the dialog shows and takes them in the program's character set, and
// a name the set cannot spell still chooses the very file that is listed.
TEST_F(FileDialogTest, Utf8NamesShowAsTheProgramsCharactersAndChooseTheSameFile) {
    // The accented letters take two bytes each on the host; `folder` below is the same name with
    // one byte each.
    const std::string folderHost = "D\xC3\xA9j\xC3\xA0";
    std::filesystem::create_directory(root + "/" + folderHost);
    std::ofstream(root + "/" + folderHost + "/R\xC3\xA9sum\xC3\xA9 2026.txt") << "cv";
    // A name with two difficulties: a character outside the program's set and a lone byte that is
    // not valid UTF-8.
    std::ofstream(root + "/" + folderHost + "/\xE6\x97\xA5 caf\xE9.txt") << "odd";
    const std::string folder = "D\xE9j\xE0";
    // Each byte that cannot be converted is shown behind a \x81 mark. The three bytes of the first
    // character become six, and the stray \xE9 stays distinct from a real accented letter, so the
    // shown name leads back to one file.
    const std::string unspellable = "\x81\xE6\x81\x97\x81\xA5 caf\x81\xE9.txt";
    // Opens through _lopen because the returned path is in the program's character set, which the
    // standard streams would pass to the host as it stands. One byte of the buffer is held back
    // for the terminator.
    auto contents = [](const char* path) {
        HFILE file = _lopen(path, OF_READ);
        char bytes[16] = {};
        if (file != HFILE_ERROR) {
            _lread(file, bytes, sizeof bytes - 1);
            _lclose(file);
        }
        return std::string(bytes);
    };

    UseEditorRecord();
    Names directories, files;
    std::string directoryShown;
    driver.SetIdleScript({
        [&] {
            directories = ListItems(Id::DirectoryList);
            TypeAndEnter(folder);
        },
        [&] {
            files = ListItems(Id::FileList);
            directoryShown = Text(Id::DirectoryText);
            TypeAndEnter("R\xE9sum\xE9 2026.txt");
        },
    });
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(directories, (Names{"..", folder, "docs", "src"}));
    EXPECT_EQ(files, (Names{"R\xE9sum\xE9 2026.txt", unspellable}));
    EXPECT_EQ(directoryShown, root + "/" + folder);
    EXPECT_EQ(std::string(file), root + "/" + folder + "/R\xE9sum\xE9 2026.txt");
    EXPECT_EQ(contents(file), "cv");
    // The record has the path in the program's characters, but the working directory is read
    // straight from the host and so is UTF-8.
    EXPECT_EQ(WorkingDirectory(), root + "/" + folderHost);

    UseEditorRecord();
    // No directory step is needed, because the previous choice left the working directory in this
    // folder.
    driver.SetIdleScript({[&] { DoubleClickItem(Id::FileList, unspellable); }});
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(contents(file), "odd") << "the listed file, by the name shown";

    UseEditorRecord();
    // No file of this name exists yet, so the flag brings up no question.
    record.Flags |= OFN_OVERWRITEPROMPT;
    driver.SetIdleScript({[&] { TypeAndEnter("na\xEFve.txt"); }});
    ASSERT_TRUE(GetSaveFileName(&record));
    // The dialog returns only a name, so the file is created here to see which host name it gets.
    HFILE made = _lcreat(file, 0);
    ASSERT_NE(made, HFILE_ERROR);
    _lclose(made);
    EXPECT_TRUE(std::filesystem::exists(root + "/" + folderHost + "/na\xC3\xAFve.txt"))
        << "a typed new name is written in UTF-8";
}
