#include "ControlFixture.h"

#include <cstdlib>

// One of each control, as a dialog shows them, saved as an image for a person to look at.
TEST_F(ControlFixture, GalleryOfEveryControlIsDrawn) {
    Make("Static", "&Text to find:", SS_LEFT, RECT{10, 8, 200, 24}, 0xFFFF);
    HWND edit = Make("EDIT", "hello world", WS_BORDER | WS_TABSTOP, RECT{10, 26, 200, 50}, 100);
    Make("Button", "Options", BS_GROUPBOX, RECT{10, 60, 200, 130}, 900);
    HWND box =
        Make("Button", "&Case Sensitive", BS_AUTOCHECKBOX | WS_TABSTOP, RECT{20, 78, 190, 98}, 101);
    HWND unchecked =
        Make("Button", "&Whole Words Only", BS_AUTOCHECKBOX, RECT{20, 100, 190, 120}, 102);
    Make("Button", "Origin", BS_GROUPBOX, RECT{10, 136, 200, 206}, 901);
    HWND top = Make("Button", "Start at &Top", BS_AUTORADIOBUTTON | WS_GROUP,
                    RECT{20, 154, 190, 174}, 103);
    Make("Button", "Start at C&ursor", BS_AUTORADIOBUTTON, RECT{20, 176, 190, 196}, 104);
    HWND list = Make("ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS,
                     RECT{220, 26, 340, 150}, 200);
    for (const char* item : {"readme.txt", "main.c\t12 KB", "notes", "a.bat", "b.bat", "c.bat",
                             "d.bat", "e.bat", "f.bat", "g.bat"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Make("Button", "&Find", BS_DEFPUSHBUTTON | WS_TABSTOP, RECT{360, 20, 436, 50}, IDOK);
    Make("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, RECT{360, 60, 436, 90}, IDCANCEL);
    HWND disabled = Make("Button", "&Help", BS_PUSHBUTTON, RECT{360, 100, 436, 130}, 3);
    EnableWindow(disabled, FALSE);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(top, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(6, 11));
    driver.RunUntilIdle();

    // Outside ctest, which names the output directory, the image goes to the temporary one.
    std::string name = "controls-gallery.png";
    if (!std::getenv("TAVRIN_TEST_OUTPUT"))
        name = ::testing::TempDir() + name;
    std::string saved = driver.SavePng(parent, name);
    ASSERT_FALSE(saved.empty());
    // The pieces a person looks for: the selection inverted, the list's highlight, the check's
    // cross.
    EXPECT_EQ(driver.PixelAt(list, POINT{100, SystemMetrics().tmHeight + 2}),
              GetSysColor(COLOR_HIGHLIGHT));
    POINT boxCentre{6, 9};
    EXPECT_EQ(driver.PixelAt(box, boxCentre), RGB(0, 0, 0));
    EXPECT_EQ(driver.PixelAt(unchecked, boxCentre), RGB(255, 255, 255));
}
