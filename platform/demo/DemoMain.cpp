// The platform's demonstration program. With no arguments it opens its window on the display;
// with --animate N it first redraws N frames as fast as it can and reports the time taken; with
// --headless-reference OUT.png TEXT it types TEXT into the same window on the headless backend,
// saves the window's pixels as OUT.png and prints where the pane and the caret are (window
// coordinates), so a test on a real display can compare pixels.
#include "DemoWindow.h"
#include "PlatformStart.h"
#include "SdlHost.h"
#include "TestDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
HINSTANCE ProgramInstance() {
    return reinterpret_cast<HINSTANCE>(1);
}

void PrintRect(const char* name, HWND top, HWND hwnd, RECT clientRect) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT window;
    GetWindowRect(top, &window);
    int dx = static_cast<int>(origin.x - window.left), dy = static_cast<int>(origin.y - window.top);
    std::printf("%s %d %d %d %d\n", name, static_cast<int>(clientRect.left) + dx,
                static_cast<int>(clientRect.top) + dy, static_cast<int>(clientRect.right) + dx,
                static_cast<int>(clientRect.bottom) + dy);
}

int HeadlessReference(const char* outPath, const std::string& text) {
    DemoWindow demo; // outlives the driver, which destroys the window when it goes
    TestDriver driver;
    if (!demo.Create(ProgramInstance()))
        return 1;
    driver.RunUntilIdle(demo.Handle(), demo.Accelerators());
    driver.TypeText(text);
    driver.RunUntilIdle(demo.Handle(), demo.Accelerators());
    if (driver.SavePng(demo.Handle(), outPath).empty())
        return 1;
    RECT pane;
    GetClientRect(demo.Pane(), &pane);
    PrintRect("pane", demo.Handle(), demo.Pane(), pane);
    POINT caret = driver.CaretPos();
    TEXTMETRIC tm{};
    HDC dc = GetDC(demo.Pane());
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    GetTextMetrics(dc, &tm);
    ReleaseDC(demo.Pane(), dc);
    // The caret blinks, so its cell (with a pixel either side) is left out of comparisons.
    PrintRect(
        "caret", demo.Handle(), demo.Pane(),
        RECT{caret.x - 1, caret.y, caret.x + 3, caret.y + tm.tmHeight + tm.tmExternalLeading});
    return 0;
}

int RealWindow(int animateFrames) {
    if (!InstallSdlBackend())
        return 2;
    PlatformStart::Program();
    DemoWindow demo;
    if (!demo.Create(ProgramInstance())) {
        std::fprintf(stderr, "platform_demo: could not create the window\n");
        return 1;
    }
    if (animateFrames > 0) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        demo.Text().Animate(animateFrames);
    }
    int code = demo.Run();
    CloseSdlBackend();
    return code;
}
} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 4 && std::strcmp(argv[1], "--headless-reference") == 0)
        return HeadlessReference(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--animate") == 0)
        return RealWindow(std::atoi(argv[2]));
    if (argc == 1)
        return RealWindow(0);
    std::fprintf(stderr,
                 "usage: platform_demo [--animate FRAMES | --headless-reference OUT.png TEXT]\n");
    return 2;
}
