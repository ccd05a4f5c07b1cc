// A directory tree under /tmp for the file dialogs to browse, an owner window, and the steps a
// person takes in the dialog: typing into the name box, double-clicking list items, reading the
// lists and the message boxes that come up.
#pragma once

#include "TestDriver.h"
#include "commdlg/FileDialog.h"
#include "dialog/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// SetUp builds the tree and makes it the working directory. A test then fills the record, queues
// its steps and calls the dialog function, which returns only when the dialog closes. The helpers
// below look at the active window at that moment, so they are meant to run inside the queued
// steps.
class FileDialogTest : public ::testing::Test {
protected:
    // notes.txt main.c util.c README Zeta.TXT .hidden, src/lib.c, docs/, .git/
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/tavrin-commdlg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The working directory is reported without symbolic links, so root must be resolved too
        // or path comparisons fail where /tmp is a link.
        char* resolved = realpath(pattern, nullptr);
        ASSERT_NE(resolved, nullptr);
        root = resolved;
        free(resolved);
        for (const char* name : {"notes.txt", "main.c", "util.c", "README", "Zeta.TXT", ".hidden"})
            Write(name);
        for (const char* name : {"src", "docs", ".git"})
            std::filesystem::create_directory(root + "/" + name);
        // Comes after the directories, since opening a stream does not create missing ones.
        Write("src/lib.c");
        char* cwd = getcwd(nullptr, 0);
        ASSERT_NE(cwd, nullptr);
        savedDirectory = cwd;
        free(cwd);
        // A record without an initial directory makes the dialog start here.
        ASSERT_EQ(chdir(root.c_str()), 0);

        WNDCLASS ownerClass{};
        ownerClass.lpfnWndProc = DefWindowProc;
        // A system colour serves as a class brush when given as its index plus one.
        ownerClass.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_APPWORKSPACE) + 1);
        ownerClass.lpszClassName = "FileDialogOwner";
        RegisterClass(&ownerClass);
        owner = CreateWindowEx(0, "FileDialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                               0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        driver.RunUntilIdle();
    }

    void TearDown() override {
        // A dialog may have changed the working directory; it is restored before the tree is
        // removed.
        EXPECT_EQ(chdir(savedDirectory.c_str()), 0);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void Write(const std::string& name, const std::string& text = "text") {
        std::ofstream(root + "/" + name, std::ios::binary) << text;
    }

    // The record the editor's Open and Save As commands pass.
    void UseEditorRecord() {
        // Clears what an earlier call left, such as flags, filter and offsets, since tests reuse
        // the record in loops.
        record = OPENFILENAME{};
        record.lStructSize = sizeof record;
        record.hwndOwner = owner;
        record.lpstrFilter = EditorFilter;
        record.nFilterIndex = 1;
        record.lpstrFile = file;
        record.nMaxFile = sizeof file;
        record.lpstrFileTitle = title;
        // Offers 15 of the 16 bytes, so the last one stays zero.
        record.nMaxFileTitle = sizeof title - 1;
        record.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        // A name left in the buffer would be taken as the proposed name.
        file[0] = title[0] = 0;
    }

    // While a message box is in front, this is that box and not the file dialog.
    HWND Dialog() const { return driver.ActiveWindow(); }
    HWND Item(int id) const { return GetDlgItem(Dialog(), id); }
    std::string Text(int id) const { return driver.WindowText(Item(id)); }

    std::vector<std::string> ListItems(int id) const {
        std::vector<std::string> items;
        HWND list = Item(id);
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT copies without a limit, so listed names must stay below 512 bytes.
            char text[512] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    // The keys go to the control that has the focus, and nothing is selected first. Text that is
    // to be replaced must already be selected.
    void TypeAndEnter(const std::string& text) {
        driver.TypeText(text);
        driver.PressKey(VK_RETURN);
    }

    // Two clicks on the item that shows `text`, close enough in time to be a double-click.
    void DoubleClickItem(int id, const std::string& text) {
        std::vector<std::string> items = ListItems(id);
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == text)
                index = static_cast<int>(i);
        // Leaves only this helper; the calling step goes on.
        ASSERT_GE(index, 0) << text << " is not listed";
        int top = static_cast<int>(SendMessage(Item(id), LB_GETTOPINDEX, 0, 0));
        int height = ItemHeight();
        // Aims at the middle of the row: item 7 with item 2 on top and rows 16 high gives y = 5 *
        // 16 + 8 = 88. It does not scroll, so the item must be in view.
        POINT point{10, (index - top) * height + height / 2};
        driver.Click(Item(id), point);
        driver.Click(Item(id), point);
    }

    // The text of the message box in front, or "" when none is.
    std::string MessageText() const {
        HWND box = driver.ActiveWindow();
        HWND text = GetDlgItem(box, MessageBoxDialog::MessageTextId);
        return text ? driver.WindowText(text) : std::string();
    }

    void ClickButton(HWND window, int id) {
        HWND button = GetDlgItem(window, id);
        ASSERT_NE(button, nullptr);
        RECT r = driver.ClientRect(button);
        driver.Click(button, POINT{r.right / 2, r.bottom / 2});
    }

    // Taken as the height of a list row: one line of the system font. The old font is selected
    // back before the DC is released.
    static int ItemHeight() {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return metrics.tmHeight;
    }

    static std::string WorkingDirectory() {
        char* cwd = getcwd(nullptr, 0);
        std::string result = cwd ? cwd : "";
        free(cwd);
        return result;
    }

    // Pairs of description and pattern, each ended by a zero; the literal's own terminator adds
    // the empty string that ends the list.
    static constexpr char EditorFilter[] = "All Files (*.*)\0*.*\0";

    TestDriver driver;
    std::string root;
    std::string savedDirectory;
    HWND owner = nullptr;
    OPENFILENAME record{};
    char file[200] = {};
    char title[16] = {};
};
