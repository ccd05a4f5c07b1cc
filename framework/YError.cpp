#include "YError.h"

#include "YApp.h"
#include "YMainWindow.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void AssertFailed(const char* expressionText, const char* moduleName, unsigned line) {
    char text[80];
    std::snprintf(text, sizeof text, "at line %u in file %s: \"%s\"", line, moduleName,
                  expressionText);
    MessageBeep(0);
    if (MessageBox(nullptr, text, "ASSERTION FAILURE", MB_OKCANCEL | MB_ICONSTOP | MB_TASKMODAL) ==
        IDOK)
        return;
    // The program ends as the close box ends it, asking about unsaved work first; the close waits
    // in the queue until the operation under way has let go of what it was using.
    HWND mainWindow = App.MainWindow ? App.MainWindow->GetHandle() : nullptr;
    if (mainWindow && IsWindow(mainWindow) && PostMessage(mainWindow, WM_CLOSE, 0, 0))
        return;
    std::exit(-1); // no main window: nothing of the user's is open
}

int ReportError(const char* format, ...) {
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return MessageBox(nullptr, text, nullptr, MB_ICONEXCLAMATION | MB_TASKMODAL);
}
