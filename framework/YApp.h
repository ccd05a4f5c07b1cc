// The application object: what the program was started with, the accelerator table, the main
// window, and the message loop that gives the main window idle time.
#pragma once

#include <windows.h>

#include <cstdint>

class YMainWindow;

class YApp {
public:
    HINSTANCE HInstance = nullptr;
    LPCSTR CmdLine = nullptr;
    HINSTANCE HPrevInstance = nullptr;
    int CmdShow = 0;
    int ExitCode = 0; // wParam of the WM_QUIT that ended the loop
    HACCEL HAccTable = nullptr;
    YMainWindow* MainWindow = nullptr;

    void Init(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR cmdLine, int cmdShow);
    int Run();
    HINSTANCE GetInstance() const { return HInstance; }
    void PostQuit(int code) { PostQuitMessage(code); }
};

extern YApp App;

// The program's entry: initialises App, runs AppMain and returns the exit code.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR cmdLine, int cmdShow);

// Defined by the application: constructs the main window, stores it in MainWindow and calls Run.
void AppMain(YApp& app);
