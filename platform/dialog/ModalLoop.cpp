#include "ModalLoop.h"

#include "DialogNavigation.h"
#include "DialogState.h"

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
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (defaultFocus && first)
            DialogNavigation::FocusControl(dialog, first);
        else
            DialogNavigation::ShowDefaultButton(dialog, GetFocus());
        UpdateWindow(dialog);
    }
    MSG msg{};
    while ((state = DialogState::Of(dialog)) && !state->Ended) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    int result = state && state->Ended ? state->Result : IDCANCEL;
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    DialogState::Remove(dialog);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return result;
}
