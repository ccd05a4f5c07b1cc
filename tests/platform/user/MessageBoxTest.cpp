/*
 * Checks that message text is broken into lines that fit, once in a real message box and once on
 * the wrapping code directly. The first test shows boxes with short, long and unbroken texts;
 * MessageBox blocks until it is answered, so an idle script measures the open box, stores the
 * results in the test's locals and presses Enter. The second wraps a UTF-8 text against a screen
 * device context and compares the line ends with the text's character boundaries.
 */
#include "UserTestSupport.h"
#include "controls/LabelText.h"
#include "dialog/MessageBoxDialog.h"

#include <algorithm>
#include <string>

namespace {
using MessageBoxTest = UserTest;

// Builds numbered words and cuts them to the exact length, so the last may be incomplete:
// Words(10) gives "word0 word".
std::string Words(size_t length) {
    std::string text;
    for (int i = 0; text.size() < length; ++i)
        text += "word" + std::to_string(i) + " ";
    text.resize(length);
    return text;
}

// The length is a minimum for the path, which grows by whole folders: for 10 it becomes
// /folder0/folder8, 16 characters. The path has no space, so it can only be broken inside.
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
            // The lines must be counted with the control's own font, or the count would not match
            // what is drawn. The earlier font goes back before the context is released.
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
// In the UTF-8 code page a word wider than the line breaks between characters, never inside one,
// and every line fits.
TEST_F(MessageBoxTest, Utf8TextWrapsBetweenCharacters) {
    SetProgramCodePage(CP_UTF8);
    std::string word;
    // Mixes 20 characters of two bytes with 40 of three, so breaking at a fixed byte step would
    // soon land inside one.
    for (int i = 0; i < 60; ++i)
        word += i % 3 ? "\xE6\x97\xA5" : "\xC3\xA9";
    const std::string text = "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 " + word;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    LabelText label(text, false);
    // Walks the text one character at a time: 0, 2, 4, 6, 8, 10 for the Greek letters, 11 after
    // the space, then 13, 16, 19. The end of the text is included, as the last line ends there.
    std::vector<size_t> boundaries = {0};
    while (boundaries.back() < text.size()) {
        size_t at = boundaries.back();
        boundaries.push_back(
            at + CharacterLength(text.data() + at, static_cast<int>(text.size() - at), nullptr));
    }
    auto isBoundary = [&](size_t at) {
        return std::find(boundaries.begin(), boundaries.end(), at) != boundaries.end();
    };
    const int width = 150;
    std::vector<LabelText::Line> lines = label.Wrap(dc, width);
    // Breaking at the single space gives two lines, so a third proves that the long word itself
    // was divided.
    EXPECT_GT(lines.size(), 2u);
    for (const LabelText::Line& line : lines) {
        SCOPED_TRACE(text.substr(line.begin, line.end - line.begin));
        EXPECT_LE(label.Width(dc, line.begin, line.end), width);
        EXPECT_TRUE(isBoundary(line.begin) && isBoundary(line.end));
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetProgramCodePage(CP_WINDOWS_1252);
}
} // namespace
