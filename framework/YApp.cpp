#include "YApp.h"

#include "YError.h"
#include "YMainWindow.h"

YApp App;

void YApp::Init(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR cmdLine, int cmdShow) {
    HInstance = hInstance;
    HPrevInstance = hPrevInstance;
    CmdLine = cmdLine;
    CmdShow = cmdShow;
    MainWindow = nullptr;
    HAccTable = nullptr;
    if (FindResource(hInstance, "YAPPKEYS", RT_ACCELERATOR))
        HAccTable = LoadAccelerators(hInstance, "YAPPKEYS");
}

// Polls while the main window wants idle time, then waits. Accelerators are translated against
// the main window whatever window a message is for; its handle is kept so that messages still
// waiting after the main window is gone never reach into the deleted object.
int YApp::Run() {
    YASSERT(MainWindow, "YAPP");
    if (!MainWindow)
        return ExitCode;
    HWND mainHandle = MainWindow->GetHandle();
    MainWindow->Show(CmdShow);
    MainWindow->Update();

    MSG msg{};
    bool idle = true;
    for (;;) {
        if (idle) {
            if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                idle = MainWindow && MainWindow->Idle() != 0;
                continue;
            }
            if (msg.message == WM_QUIT)
                break;
        } else if (!GetMessage(&msg, nullptr, 0, 0)) {
            break;
        }
        if (HAccTable && TranslateAccelerator(mainHandle, HAccTable, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ExitCode = static_cast<int>(msg.wParam);
    return ExitCode;
}
