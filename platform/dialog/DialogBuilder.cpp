/*
 * Turns a dialog template into a window with its child controls, converting dialog units to pixels
 * on the way. Build makes sure the classes exist, creates a hidden frame, fits it round the client
 * area, attaches the DialogState and then adds the controls in template order. Showing the window
 * and sending WM_INITDIALOG are left to the caller. A failure at any control takes the half-built
 * dialog down again and returns null.
 */
#include "dialog/DialogBuilder.h"

#include "DialogState.h"
#include "controls/ControlClasses.h"

#include <cstring>
#include <strings.h>

int DialogBuilder::UnitsToPixelsX(int units) {
    // A horizontal unit is a quarter of the base width, and the 2 rounds to the nearest pixel:
    // with a base width of 7, 5 units are 35 + 2 = 37, giving 9 for 8.75.
    return (units * LOWORD(GetDialogBaseUnits()) + 2) / 4;
}

int DialogBuilder::UnitsToPixelsY(int units) {
    // A vertical unit is an eighth of the base height, rounded by the 4: with a height of 13, 3
    // units are 39 + 4 = 43, giving 5 for 4.875.
    return (units * HIWORD(GetDialogBaseUnits()) + 4) / 8;
}

// The dialog is not consulted, as the units come from the system's base units and are the same for
// each dialog.
BOOL MapDialogRect(HWND, LPRECT rect) {
    if (!rect)
        return FALSE;
    rect->left = DialogBuilder::UnitsToPixelsX(rect->left);
    rect->right = DialogBuilder::UnitsToPixelsX(rect->right);
    rect->top = DialogBuilder::UnitsToPixelsY(rect->top);
    rect->bottom = DialogBuilder::UnitsToPixelsY(rect->bottom);
    return TRUE;
}

bool DialogBuilder::RegisterClasses() {
    if (!RegisterControlClasses())
        return false;
    WNDCLASS known;
    // Build comes here each time, so a class that is already registered counts as success.
    if (GetClassInfo(nullptr, DialogClassName, &known))
        return true;
    WNDCLASS dialogClass{};
    dialogClass.style = CS_GLOBALCLASS | CS_SAVEBITS;
    dialogClass.lpfnWndProc = DefDlgProc;
    dialogClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    dialogClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    dialogClass.lpszClassName = DialogClassName;
    return RegisterClass(&dialogClass) != 0;
}

// The first default push button is the dialog's default; IDOK when it has none.
int DialogBuilder::DefaultButtonId(const DialogTemplate& dialog) {
    for (int i = 0; i < dialog.itemCount; ++i) {
        const DialogItemTemplate& item = dialog.items[i];
        // The low four style bits hold the button's kind as a number, so they are compared as a
        // whole and not tested as flags.
        if (strcasecmp(item.className, "Button") == 0 && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
            return item.id;
    }
    return IDOK;
}

// The window's frame and caption come on top of the client area the template asks for.
void DialogBuilder::SizeClientArea(HWND dialog, int width, int height) {
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // A client rectangle starts at 0,0, so its right and bottom are its size. A window 200 wide
    // with a client width of 194 has 6 of frame, and a client width of 300 then needs 306.
    int frameWidth = (window.right - window.left) - client.right;
    int frameHeight = (window.bottom - window.top) - client.bottom;
    MoveWindow(dialog, window.left, window.top, width + frameWidth, height + frameHeight, FALSE);
}

HWND DialogBuilder::Build(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                          DLGPROC proc, bool inPixels) {
    if (!RegisterClasses())
        return nullptr;
    auto x = [inPixels](int units) { return inPixels ? units : UnitsToPixelsX(units); };
    auto y = [inPixels](int units) { return inPixels ? units : UnitsToPixelsY(units); };

    POINT origin{x(dialog.x), y(dialog.y)};
    // The template's position is relative to the owner's client area; without an owner it is taken
    // as screen coordinates.
    if (owner)
        ClientToScreen(owner, &origin);
    // The window stays hidden while it is filled, whatever the template says.
    DWORD style = (dialog.style & ~WS_VISIBLE) | WS_POPUP;
    HWND window =
        CreateWindowEx(0, DialogClassName, dialog.caption ? dialog.caption : "", style, origin.x,
                       origin.y, x(dialog.cx), y(dialog.cy), owner, nullptr, instance, nullptr);
    if (!window)
        return nullptr;
    SizeClientArea(window, x(dialog.cx), y(dialog.cy));
    // The state goes in before the controls, so that messages reaching the dialog while they are
    // created already find its procedure and default id.
    DialogState::Add(window, proc)->DefaultId = DefaultButtonId(dialog);

    for (int i = 0; i < dialog.itemCount; ++i) {
        const DialogItemTemplate& item = dialog.items[i];
        HWND control = CreateWindowEx(
            0, item.className, item.text ? item.text : "", item.style | WS_CHILD | WS_VISIBLE,
            x(item.x), y(item.y), x(item.cx), y(item.cy), window,
            reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance, nullptr);
        if (!control) {
            DestroyWindow(window);
            // Destroying comes first so that the procedure still sees its last messages. Removing
            // a state that WM_NCDESTROY has already removed does nothing.
            DialogState::Remove(window);
            return nullptr;
        }
        // The template's order is the tab order: each control goes below the ones before it.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return window;
}
