/*
 * Runs a dialog built in memory and ties its window to the C++ object behind it. RunModal hands
 * `this` to the modal loop; Proc stores it as a window property on WM_INITDIALOG and uses it to
 * pass later messages to Handle, which calls OnInit and OnCommand.
 */
#include "CommonDialogBox.h"

#include "DialogPlacement.h"
#include "dialog/DialogBuilder.h"
#include "dialog/ModalLoop.h"

namespace {

const char ObjectProperty[] = "CommonDialogBox";

} // namespace

int CommonDialogBox::RunModal(const char* title, short width, short height,
                              const std::vector<DialogItemTemplate>& items, HWND owner) {
    DialogTemplate box{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                       0,
                       0,
                       width,
                       height,
                       title,
                       items.data(),
                       static_cast<int>(items.size())};
    // An owner window that no longer exists counts as none.
    if (owner && !IsWindow(owner))
        owner = nullptr;
    dialog_ = DialogBuilder::Build(nullptr, box, owner, Proc, false);
    if (!dialog_)
        return Failed;
    PlaceOverOwner(dialog_, owner);
    int result = ModalLoop::Run(dialog_, owner, reinterpret_cast<LPARAM>(this));
    dialog_ = nullptr;
    return result;
}

BOOL CALLBACK CommonDialogBox::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        SetProp(dialog, ObjectProperty, reinterpret_cast<HANDLE>(lParam));
    auto* self = static_cast<CommonDialogBox*>(GetProp(dialog, ObjectProperty));
    // Messages that come before WM_INITDIALOG find no property yet and are left unhandled.
    if (!self)
        return FALSE;
    // The property goes before Handle sees WM_DESTROY; `self` is already fetched, so that message
    // still reaches the object.
    if (message == WM_DESTROY)
        RemoveProp(dialog, ObjectProperty);
    // Nothing may leave the dialog procedure by exception; a failure ends the dialog.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        EndDialog(dialog, Failed);
        return TRUE;
    }
}

BOOL CommonDialogBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return TRUE; // the first tab stop takes the focus
    case WM_COMMAND:
        OnCommand(static_cast<int>(LOWORD(wParam)), HIWORD(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}
