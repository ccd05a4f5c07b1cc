#include "UserTestSupport.h"
#include "controls/LabelText.h"
#include "dialog/MessageBoxDialog.h"

#include <algorithm>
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

// Every message shows whole: the box fits the screen, its text is the message, and the text's
// place is high enough for every line the text breaks into (at spaces, or inside a long path).
TEST_F(MessageBoxTest, LongMessagesWrapToFitTheScreen) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const std::string& message : {std::string("Short."), Words(1000), Words(4000),
                                       LongPath(600), "Two\nlines, " + Words(300)}) {
        SCOPED_TRACE(message.substr(0, 30));
        RECT box{}, textRect{};
        std::string shown;
        size_t lines = 0;
        int lineHeight = 0;
        driver.SetIdleScript({[&] {
            HWND dialog = driver.ActiveWindow();
            HWND text = GetDlgItem(dialog, MessageBoxDialog::MessageTextId);
            box = driver.WindowRect(dialog);
            textRect = driver.WindowRect(text);
            shown = driver.WindowText(text);
            HDC dc = GetDC(text);
            HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(text, WM_GETFONT, 0, 0)));
            TEXTMETRIC metrics{};
            GetTextMetrics(dc, &metrics);
            lineHeight = metrics.tmHeight;
            lines = LabelText(shown, false).Wrap(dc, textRect.right - textRect.left).size();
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
        EXPECT_EQ(shown, message);
        EXPECT_LE(static_cast<LONG>(lines) * lineHeight, textRect.bottom - textRect.top)
            << lines << " lines";
        EXPECT_TRUE(textRect.left >= box.left && textRect.right <= box.right);
        EXPECT_TRUE(textRect.top >= box.top && textRect.bottom <= box.bottom);
    }
}
} // namespace
