#include "YMainWindow.h"

#include "YApp.h"

// A predefined icon (a number, not a name) comes from the system, any other from the program.
static HICON LoadProgramIcon(LPCSTR name) {
    return LoadIcon(IS_INTRESOURCE(name) ? nullptr : App.GetInstance(), name);
}

YMainWindow::YMainWindow(LPCSTR className) : YWindow(className, nullptr, 0) {
    CreateInfo.WindowName = className;
    CreateInfo.Style = WS_OVERLAPPEDWINDOW;
    CreateInfo.MenuName = "YAppMenu";
    CreateInfo.Icon = LoadProgramIcon("YAppIcon");
    if (!CreateInfo.Icon)
        CreateInfo.Icon = LoadProgramIcon(IDI_APPLICATION);
}

YMainWindow::~YMainWindow() {
    App.PostQuit(0);
    if (App.MainWindow == this)
        App.MainWindow = nullptr; // the loop must not reach into a deleted main window
}

int16_t YMainWindow::Idle() {
    return 0;
}
