// The program's entry, apart from the application object: code that only shows the class
// library's boxes uses the object without needing an AppMain.
#include "YApp.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR cmdLine, int cmdShow) {
    App.Init(hInstance, hPrevInstance, cmdLine, cmdShow);
    AppMain(App);
    return App.ExitCode;
}
