// The Window popup: which of its fixed items can be chosen, the numbered list of the editing
// windows behind them, and the chooser for the windows the list has no room for.
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "WindowChooser.h"

#include <cstdio>
#include <initializer_list>

namespace {

enum WindowCommand : UINT {
    SplitWidthCommand = 500,
    SplitHeightCommand = 501,
    CloseWindowCommand = 502,
    NextWindowCommand = 503,
    PreviousWindowCommand = 504,
    FirstListedCommand = 510,
    MoreWindowsCommand = 599,
};

constexpr UINT FixedWindowItems = 7; // Split Window Width ... Previous Window
constexpr int ListedWindows = 9;
constexpr int MaxListedName = 96;

void Enable(HMENU menu, UINT id, bool enabled) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// "&n name", at most 99 characters, in lower case for the menu only (the document keeps its name
// as it is). Case knows only the letters A to Z, as everywhere in the editor.
void MakeItemText(int n, const char* name, char (&text)[100]) {
    std::snprintf(text, sizeof text, "&%d %.*s", n, MaxListedName, name);
    for (char* c = text; *c; ++c)
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
}

} // namespace

// Splitting needs a window; closing one and moving between them make sense from one and two on.
void TavrinEdit::InitWindowMenu(HMENU menu) {
    Enable(menu, SplitWidthCommand, WindowCount >= 1);
    Enable(menu, SplitHeightCommand, WindowCount >= 1);
    for (UINT id : {CloseWindowCommand, NextWindowCommand, PreviousWindowCommand})
        Enable(menu, id, WindowCount >= 2);
    BuildWindowMenu(menu);
}

void TavrinEdit::BuildWindowMenu(HMENU menu) {
    for (int count = GetMenuItemCount(menu); count > 0; --count)
        RemoveMenu(menu, FixedWindowItems, MF_BYPOSITION);
    if (WindowCount == 0)
        return;
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    TavEditWindow* first = FirstBufferWin();
    TavEditWindow* window = first;
    int n = 1;
    do {
        char text[100];
        MakeItemText(n, window->Buffer ? window->Buffer->GetName() : "", text);
        UINT flags = MF_STRING | (window == CurrentWindow ? MF_CHECKED : MF_UNCHECKED);
        AppendMenu(menu, flags, FirstListedCommand - 1 + n, text);
        ++n;
        window = NextBufferWin(window);
    } while (window != first && n <= ListedWindows);
    if (window != first)
        AppendMenu(menu, MF_STRING, MoreWindowsCommand, "&More...");
}

// The window `index` steps on from the first in window order, or null when there is none.
TavEditWindow* TavrinEdit::WindowInOrder(int index) {
    TavEditWindow* window = FirstBufferWin();
    for (int i = 0; window && i < index; ++i)
        window = NextBufferWin(window);
    return window;
}

void TavrinEdit::SelectWindowItem(UINT command) {
    if (TavEditWindow* window = WindowInOrder(static_cast<int>(command - FirstListedCommand)))
        SetCurrentWindow(window);
}

void TavrinEdit::ChooseWindow() {
    if (WindowCount == 0)
        return;
    // A local dialog object outlives its window, so its answer can be read afterwards.
    WindowChooser chooser(this);
    if (!chooser.Execute() || chooser.Result != 1 || chooser.Selection < 0)
        return;
    if (TavEditWindow* window = WindowInOrder(chooser.Selection))
        SetCurrentWindow(window);
}
