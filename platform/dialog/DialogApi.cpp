// DialogBox and its modal loop, EndDialog, the dialog window procedure and the dialog item
// helpers.
#include "DialogNavigation.h"
#include "DialogState.h"
#include "dialog/DialogBuilder.h"
#include "dialog/ModalLoop.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A dialog remembers which control had the focus, so that it comes back with the dialog.
void RestoreFocus(HWND dialog, DialogState& state) {
    // The saved handle may be stale: the control can have been destroyed, or the handle can now
    // belong to a window elsewhere. It counts only while it is still a direct child of this
    // dialog; otherwise the first tab stop gets the focus.
    HWND focus = state.SavedFocus;
    if (!focus || !IsWindow(focus) || GetParent(focus) != dialog)
        focus = DialogNavigation::FirstTabStop(dialog);
    if (focus)
        DialogNavigation::FocusControl(dialog, focus);
}

// Returns true when the message is dealt with and result holds the answer; false sends it on to
// DefWindowProc.
bool DefaultDialogAction(HWND dialog, DialogState& state, UINT message, WPARAM wParam,
                         LRESULT& result) {
    switch (message) {
    case WM_CLOSE:
        // Closing is turned into the command that Esc sends, so the dialog procedure decides
        // whether the dialog ends. Nothing here destroys the window.
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(0, BN_CLICKED));
        return true;
    case WM_SETFOCUS:
        RestoreFocus(dialog, state);
        return true;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // A focus outside the direct children is not recorded, so the last one saved stays in
            // force.
            if (focus && GetParent(focus) == dialog)
                state.SavedFocus = focus;
        } else {
            RestoreFocus(dialog, state);
        }
        return true;
    case DM_GETDEFID:
        // The flag in the high word tells the sender that the low word holds a default id.
        result = MAKELONG(state.DefaultId, DC_HASDEFID);
        return true;
    case DM_SETDEFID:
        state.DefaultId = static_cast<int>(wParam);
        DialogNavigation::ShowDefaultButton(dialog, GetFocus());
        return true;
    case WM_NCDESTROY:
        // The state is freed here, but false is still returned so that DefWindowProc gets the
        // message too.
        DialogState::Remove(dialog);
        return false;
    default:
        return false;
    }
}

} // namespace

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // DialogBuilder::Build adds the state only after CreateWindowEx returns, so messages sent
    // during creation find none and get the plain window treatment.
    DialogState* state = DialogState::Of(dialog);
    if (!state)
        return DefWindowProc(dialog, message, wParam, lParam);
    if (state->Proc) {
        BOOL handled = state->Proc(dialog, message, wParam, lParam);
        // The answer to WM_INITDIALOG is itself the result: zero means that the procedure placed
        // the focus, not that it ignored the message.
        if (message == WM_INITDIALOG)
            return handled;
        if (handled)
            return handled;
        // Remove deletes the DialogState, so the pointer fetched before the call cannot be reused.
        state = DialogState::Of(dialog); // the procedure may have ended the dialog
        if (!state)
            return 0;
    }
    LRESULT result = 0;
    if (DefaultDialogAction(dialog, *state, message, wParam, result))
        return result;
    return DefWindowProc(dialog, message, wParam, lParam);
}

namespace {
const DialogTemplate* FindTemplate(HINSTANCE instance, LPCSTR templateName) {
    HRSRC found = FindResource(instance, templateName, RT_DIALOG);
    int count = 0;
    const void* data = found ? LockResourceData(found, &count) : nullptr;
    // A resource that is not found or holds no elements gives null, so callers have one failure to
    // test.
    return data && count >= 1 ? static_cast<const DialogTemplate*>(data) : nullptr;
}
} // namespace

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                   LPARAM initParam) {
    const DialogTemplate* found = FindTemplate(instance, templateName);
    if (!found)
        return -1;
    HWND dialog = DialogBuilder::Build(instance, *found, owner, dialogProc, false);
    if (!dialog)
        return -1;
    // Build leaves the dialog hidden and uninitialised, so initParam travels on to the modal loop.
    return ModalLoop::Run(dialog, owner, initParam);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                       LPARAM initParam) {
    const DialogTemplate* found = FindTemplate(instance, templateName);
    HWND dialog =
        found ? DialogBuilder::Build(instance, *found, owner, dialogProc, false) : nullptr;
    if (!dialog)
        return nullptr;
    HWND first = DialogNavigation::FirstTabStop(dialog);
    // A nonzero answer asks for the focus to go to the first tab stop; zero keeps it where the
    // procedure put it.
    bool defaultFocus =
        SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) != 0;
    if (!IsWindow(dialog))
        return nullptr; // the procedure destroyed it
    // The template must be asked, since Build strips WS_VISIBLE from the window's own style.
    if (found->style & WS_VISIBLE) {
        DialogNavigation::ShowFirst(dialog, first, defaultFocus);
    }
    return dialog;
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc) {
    return CreateDialogParam(instance, templateName, owner, dialogProc, 0);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc) {
    return DialogBoxParam(instance, templateName, owner, dialogProc, 0);
}

// Only records the answer and raises the Ended flag; the window still exists when this returns, so
// a dialog procedure can go on using it. FALSE means the window has no dialog state.
BOOL EndDialog(HWND dialog, int result) {
    DialogState* state = DialogState::Of(dialog);
    if (!state)
        return FALSE;
    state->Result = result;
    state->Ended = true;
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    // A missing control gives 0, which looks the same as a control that answered 0.
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // A missing control leaves an empty string, which lets GetDlgItemInt parse its buffer
        // without a separate test.
        if (buffer && maxCount > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, "-2147483648", takes 11 characters and a terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[32];
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // There must be at least one digit and nothing after the number, so "12" passes while "" and
    // "12a" fail. Unsigned reading accepts 0 to 65535; signed reading also goes down to -32768.
    bool ok = end != text && *end == 0 && (isSigned || value >= 0) && value <= 0xFFFF &&
              value >= (isSigned ? -32768 : 0);
    if (translated)
        *translated = ok;
    // A negative number comes back in two's complement: "-5" read as signed gives a UINT that
    // casts back to int as -5. Zero is also the failure value, so only translated tells the two
    // apart.
    return ok ? static_cast<UINT>(value) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    return SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0) >= 0;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // The ids run from firstId to lastId inclusive, and gaps are harmless. Each button but checkId
    // is cleared in the same pass, so a checkId outside the range clears them all.
    for (int id = firstId; id <= lastId; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkId, 0);
    return TRUE;
}
