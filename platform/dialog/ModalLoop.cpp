#include "dialog/ModalLoop.h"

#include "DialogNavigation.h"
#include "DialogState.h"

namespace {
bool IsRunning(HWND dialog) {
    DialogState* state = DialogState::Of(dialog);
    return state && !state->Ended;
}
} // namespace

// The modal loop: the owner is disabled while the dialog runs; the program's own idle work and
// accelerators do not run, but every window keeps painting. A WM_QUIT ends the dialog and is
// passed on to the loop outside.
int ModalLoop::Run(HWND dialog, HWND owner, LPARAM initParam) {
    HWND first = DialogNavigation::FirstTabStop(dialog);
    bool defaultFocus =
        SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) != 0;
    DialogState* state = DialogState::Of(dialog);
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (state && !state->Ended) {
        if (owner)
            EnableWindow(owner, FALSE);
        DialogNavigation::ShowFirst(dialog, first, defaultFocus);
    }
    MSG msg{};
    // The state is looked up afresh after every call that can dispatch: a handler may end or
    // destroy the dialog, and its state goes with it.
    while (IsRunning(dialog)) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Ended by EndDialog: its value. Destroyed from outside or ended by WM_QUIT: no answer, which
    // must not pass for OK or Cancel.
    state = DialogState::Of(dialog);
    int result = state && state->Ended ? state->Result : IDABORT;
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    DialogState::Remove(dialog);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return result;
}
