/*
 * Builds a real main window for each test, then offers documents, editing windows and pixel checks
 * on top of it. A buffer from Document goes to Show, whose window goes to Focus and to the pixel
 * helpers. SetUp must come first, since Show needs the main window as parent and Document writes
 * into the scratch folder. Placing or focusing a window runs the loop until idle, so that checks
 * see a settled screen.
 */
#include "ViewFixture.h"

#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "TavrinEdit.h"
#include "YApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
HINSTANCE const Instance = reinterpret_cast<HINSTANCE>(0x7E58);
}

// These tests build the main window themselves and run the loop through the test driver.
void AppMain(YApp&) {}

void ViewTest::SetUp() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together keep the folders of different tests apart; clearing the folder
    // first drops whatever an earlier run left.
    Scratch = ::testing::TempDir() + "view-" + test->test_suite_name() + "-" + test->name();
    std::filesystem::remove_all(Scratch);
    std::filesystem::create_directories(Scratch);
    ASSERT_TRUE(ProgramResources::Register(Instance));
    App.Init(Instance, nullptr, "", SW_SHOWNORMAL);
    Main = new TavrinEdit;
    ASSERT_NE(Main, nullptr);
    ASSERT_GT(Main->CharWidth, 0);
    ASSERT_GT(Main->CharHeight, 0);
    Settings.SetVertScrollBar();
    Settings.SetHorizScrollBar();
    MoveWindow(Main->GetHandle(), 0, 0, 800, 600, TRUE);
    ShowWindow(Main->GetHandle(), SW_SHOW);
    driver.RunUntilIdle();
}

void ViewTest::TearDown() {
    if (Main && IsWindow(Main->GetHandle())) {
        Main->CurrentWindow = nullptr;
        DestroyWindow(Main->GetHandle());
    }
    // Freed only after the main window is destroyed, since views were given plain pointers to
    // these buffers.
    Documents.clear();
    std::filesystem::remove_all(Scratch);
}

std::string ViewTest::PathFor(const std::string& name) const {
    return Scratch + "/" + name;
}

void ViewTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ViewTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TavEditBuffer* ViewTest::Document(const std::string& text) {
    std::string path = PathFor("document" + std::to_string(Documents.size()) + ".txt");
    WriteFile(path, text);
    // Each buffer is allocated on its own, so the pointer handed out stays valid while the list
    // grows.
    Documents.push_back(std::make_unique<TavEditBuffer>());
    TavEditBuffer* document = Documents.back().get();
    EXPECT_EQ(document->Load(path.c_str()), 1);
    document->SetName(path.c_str());
    return document;
}

TavEditWindow* ViewTest::Show(TavEditBuffer* document, RECT at) {
    TavEditWindow* window = document->CreateView(Main, NextId++);
    EXPECT_NE(window, nullptr);
    // CreateView leaves both links to its caller: the document must list the window, and the
    // window must be given the document.
    document->AttachWindow(window);
    window->SetBuffer(document);
    MoveWindow(window->GetHandle(), at.left, at.top, at.right - at.left, at.bottom - at.top, TRUE);
    driver.RunUntilIdle();
    return window;
}

void ViewTest::Focus(TavEditWindow* window) {
    Main->CurrentWindow = window;
    window->Focus();
    driver.RunUntilIdle();
}

int ViewTest::InkIn(HWND hwnd, RECT rect) const {
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ink += (driver.PixelAt(hwnd, {x, y}) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

// With cells 8 pixels wide, columns 2 to 5 span 16 to 40 pixels from the left margin; c2 itself is
// left out.
RECT ViewTest::Cells(const TavEditWindow* window, int row, int c1, int c2) {
    int cw = TavEditWindow::CharWidth(), ch = TavEditWindow::CharHeight();
    int x = window->LeftMargin(), y = window->TopMargin() + row * ch;
    return {x + c1 * cw, y, x + c2 * cw, y + ch};
}

std::vector<uint32_t> ViewTest::Pixels(HWND hwnd) const {
    RECT client = driver.ClientRect(hwnd);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(driver.PixelAt(hwnd, {x, y}));
    return pixels;
}

void ViewTest::ExpectBoxes(int count) {
    BoxTexts.clear();
    auto answer = [this] {
        HWND text = GetDlgItem(GetActiveWindow(), 0xFFFF);
        if (!text)
            return;
        // Read before Enter is pressed, which may close the box and take its text control along.
        BoxTexts.push_back(driver.WindowText(text));
        driver.PressKey(VK_RETURN);
    };
    // One step per box expected; a box beyond them is answered too, so that it shows up in
    // BoxTexts instead of hanging the test.
    driver.SetIdleScript(std::vector<std::function<void()>>(count, answer), answer);
}
