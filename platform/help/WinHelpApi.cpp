// WinHelp: opens, brings forward and closes the help viewer's windows.
#include "HelpWindow.h"

#include <string>

namespace {

// A file already shown is brought forward with the text it was loaded with, not read again.
// Loading comes before the window is made, so an unreadable file leaves no window behind.
BOOL ShowContents(HWND owner, const std::string& path) {
    if (HWND shown = HelpWindow::Find(path)) {
        HelpWindow::BringForward(shown);
        return TRUE;
    }
    HelpDocument document;
    if (!document.Load(path)) {
        std::string text = "Cannot open help file '" + path + "'.";
        MessageBox(owner && IsWindow(owner) ? owner : nullptr, text.c_str(), "Help",
                   MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return HelpWindow::Open(path, document) != nullptr;
}

// A null name closes all help windows; a file that no window shows still counts as success.
BOOL Quit(LPCSTR helpFile) {
    if (!helpFile) {
        for (HWND shown : HelpWindow::All())
            DestroyWindow(shown);
        return TRUE;
    }
    if (HWND shown = HelpWindow::Find(helpFile))
        DestroyWindow(shown);
    return TRUE;
}

} // namespace

// Exceptions, such as those from failed allocations, end here as FALSE. Only HELP_CONTENTS insists
// on a name, and the last argument is ignored.
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, uintptr_t) {
    try {
        switch (command) {
        case HELP_CONTENTS:
            return helpFile && *helpFile ? ShowContents(owner, helpFile) : FALSE;
        case HELP_QUIT:
            return Quit(helpFile);
        default:
            return FALSE;
        }
    } catch (...) {
        return FALSE;
    }
}
