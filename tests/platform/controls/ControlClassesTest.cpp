/*
 * Checks what the control classes share whatever their kind: they are found by name in upper or
 * lower case and from any instance, and a control reports back the font it was given. Classes are
 * looked up with GetClassInfo, then controls are made from them.
 */
#include "ControlFixture.h"

#include <strings.h>

using ControlClassesTest = ControlFixture;

TEST_F(ControlClassesTest, ClassesAreSystemClassesFoundWithoutRegardToCase) {
    EXPECT_TRUE(RegisterControlClasses()); // a second call finds them registered
    for (LPCSTR name : {"EDIT", "Edit", "listbox", "ListBox", "BUTTON", "static"}) {
        WNDCLASS info{};
        EXPECT_TRUE(GetClassInfo(nullptr, name, &info)) << name;
        EXPECT_TRUE(info.style & CS_GLOBALCLASS) << name;
    }
    WNDCLASS edit{}, list{};
    GetClassInfo(nullptr, "EDIT", &edit);
    GetClassInfo(nullptr, "ListBox", &list);
    // Without CS_DBLCLKS a window gets two plain presses and no double-click message.
    EXPECT_TRUE(edit.style & CS_DBLCLKS);
    EXPECT_TRUE(list.style & CS_DBLCLKS);

    // Any instance handle finds them.
    HINSTANCE program = reinterpret_cast<HINSTANCE>(uintptr_t(0x1234));
    HWND made = CreateWindowEx(0, "edit", "text", WS_CHILD, 0, 0, 40, 20, parent,
                               reinterpret_cast<HMENU>(uintptr_t(5)), program, nullptr);
    ASSERT_NE(made, nullptr);
    char name[16] = {};
    GetClassName(made, name, sizeof name);
    EXPECT_EQ(strcasecmp(name, "EDIT"), 0);
    EXPECT_EQ(driver.WindowText(made), "text");
}

TEST_F(ControlClassesTest, FontFromWmSetFontIsKeptAndReported) {
    HWND label = Make("Static", "Label", SS_LEFT, RECT{0, 0, 80, 20}, 1);
    // Zero means that no font was set and the system font is in use.
    EXPECT_EQ(SendMessage(label, WM_GETFONT, 0, 0), 0);
    HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Sans");
    ASSERT_NE(font, nullptr);
    SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessage(label, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    // The label goes first, because it still holds the handle of the font deleted next.
    DestroyWindow(label);
    DeleteObject(font);
}
