#include "UserTestSupport.h"
#include "dialog/MessageBoxDialog.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace {
using MessageBoxTest = UserTest;

std::string Words(size_t length) {
    std::string text;
    for (int i = 0; text.size() < length; ++i)
        text += "word" + std::to_string(i) + " ";
    text.resize(length);
    return text;
}

std::string LongPath(size_t length) {
    std::string path;
    while (path.size() < length)
        path += "/folder" + std::to_string(path.size());
    return "Unable to open file " + path + "/notes.txt";
}

// Every message shows whole: the box fits the screen, its text keeps every character of the
// message (lines broken at spaces, or inside a long path), and each line fits the text's place.
TEST_F(MessageBoxTest, LongMessagesWrapToFitTheScreen) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const std::string& message : {std::string("Short."), Words(1000), Words(4000),
                                       LongPath(600), "Two\nlines, " + Words(300)}) {
        SCOPED_TRACE(message.substr(0, 30));
        RECT box{}, textRect{};
        std::string shown;
        int widest = 0;
        driver.SetIdleScript({[&] {
            HWND dialog = driver.ActiveWindow();
            HWND text = GetDlgItem(dialog, MessageBoxDialog::MessageTextId);
            box = driver.WindowRect(dialog);
            textRect = driver.WindowRect(text);
            shown = driver.WindowText(text);
            HDC dc = GetDC(text);
            HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(text, WM_GETFONT, 0, 0)));
            std::istringstream lines(shown);
            for (std::string line; std::getline(lines, line);) {
                SIZE size{};
                GetTextExtentPoint(dc, line.data(), static_cast<int>(line.size()), &size);
                widest = std::max<int>(widest, size.cx);
            }
            SelectObject(dc, old);
            ReleaseDC(text, dc);
            driver.PressKey(VK_RETURN);
        }});
        EXPECT_EQ(MessageBox(nullptr, message.c_str(), "Caption", MB_OK | MB_ICONEXCLAMATION),
                  IDOK);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, screenWidth);
        EXPECT_LE(box.bottom, screenHeight);
        EXPECT_GT(box.right - box.left, 100);
        std::string joined = shown;
        joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
        std::string expected = message;
        expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
        EXPECT_EQ(joined, expected) << "nothing of the message is lost";
        EXPECT_LE(widest, textRect.right - textRect.left);
        EXPECT_TRUE(textRect.left >= box.left && textRect.right <= box.right);
    }
}
} // namespace
