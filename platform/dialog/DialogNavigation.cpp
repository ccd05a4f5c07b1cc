/*
 * Moves the focus among a dialog's direct children and turns keys into focus moves and WM_COMMAND
 * messages. A message loop enters through IsDialogMessage, which hands key presses to HandleKey
 * and characters to HandleMnemonic; TRUE means the message is used up. Controls describe
 * themselves through WM_GETDLGCODE, and that answer decides which keys they keep and whether they
 * act as push buttons. Sibling order serves as tab order, with WS_GROUP marking where arrow groups
 * begin. Focus changes made through FocusControl also refresh the look of the default button.
 */
#include "DialogNavigation.h"

#include "DialogState.h"

#include <cctype>
#include <cstring>

namespace {

bool Usable(HWND control) {
    return IsWindowVisible(control) && IsWindowEnabled(control);
}
LONG_PTR StyleOf(HWND control) {
    return GetWindowLong(control, GWL_STYLE);
}
HWND FirstChild(HWND dialog) {
    return GetWindow(dialog, GW_CHILD);
}
HWND NextSibling(HWND control) {
    return GetWindow(control, GW_HWNDNEXT);
}
HWND PreviousSibling(HWND control) {
    return GetWindow(control, GW_HWNDPREV);
}

// Null when the dialog has no children.
HWND LastChild(HWND dialog) {
    HWND last = FirstChild(dialog);
    for (HWND next = last; next; next = NextSibling(next))
        last = next;
    return last;
}

// The sibling after (before) control, wrapping around the dialog's children.
HWND Step(HWND dialog, HWND control, bool previous) {
    HWND next = previous ? PreviousSibling(control) : NextSibling(control);
    return next ? next : (previous ? LastChild(dialog) : FirstChild(dialog));
}

// The letter after a single '&' in a control's text, upper-cased; 0 when it has none.
char MnemonicOf(HWND control) {
    char text[256];
    // Only the first 255 characters are searched.
    int n = GetWindowText(control, text, sizeof text);
    for (int i = 0; i + 1 < n; ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        // Skips the second half of "&&", which stands for a literal ampersand: "Save && E&xit"
        // passes over the pair and yields 'X'.
        ++i;
    }
    return 0;
}

HWND FocusedChild(HWND dialog) {
    HWND focus = GetFocus();
    return focus && GetParent(focus) == dialog ? focus : nullptr;
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    // With no control given, the walk starts at the opposite end, so the first step wraps round to
    // the first child going forward, or the last going back.
    HWND start = control ? control : (previous ? FirstChild(dialog) : LastChild(dialog));
    if (!start)
        return nullptr;
    // The control must be a child of the dialog, since the walk ends only at a match or on coming
    // back to its start. The start is itself tested last, so a lone tab stop is its own successor.
    for (HWND next = Step(dialog, start, previous);; next = Step(dialog, next, previous)) {
        if ((StyleOf(next) & WS_TABSTOP) && Usable(next))
            return next;
        if (next == start)
            return control;
    }
}

// A group runs from a WS_GROUP control up to the one before the next WS_GROUP. With A (group), B,
// C, D (group), forward from C wraps to A, and back from A wraps to C.
HWND GetNextDlgGroupItem(HWND, HWND control, BOOL previous) {
    if (!control)
        return nullptr;
    for (HWND next = control;;) {
        // Forward, a WS_GROUP control starts the next group: wrap to the start of this one.
        if (!previous) {
            HWND after = NextSibling(next);
            if (!after || (StyleOf(after) & WS_GROUP)) {
                // Also stops at the first child, so controls ahead of any WS_GROUP form a group of
                // their own.
                while (!(StyleOf(next) & WS_GROUP) && PreviousSibling(next))
                    next = PreviousSibling(next);
            } else {
                next = after;
            }
        } else if (StyleOf(next) & WS_GROUP || !PreviousSibling(next)) {
            // Going back from the group's head means running forward to its last member.
            for (HWND after = NextSibling(next); after && !(StyleOf(after) & WS_GROUP);
                 after = NextSibling(after))
                next = after;
        } else {
            next = PreviousSibling(next);
        }
        // Hidden and disabled members are passed over, but the starting control ends the walk even
        // if it is unusable; otherwise a group with no usable member would loop for ever.
        if (next == control || Usable(next))
            return next;
    }
}

HWND DialogNavigation::FirstTabStop(HWND dialog) {
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

void DialogNavigation::ShowFirst(HWND dialog, HWND first, bool defaultFocus) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    // When the procedure has placed the focus itself, it is left alone and only the look of the
    // buttons is brought up to date.
    if (defaultFocus && first)
        FocusControl(dialog, first);
    else
        ShowDefaultButton(dialog, GetFocus());
    UpdateWindow(dialog);
}

// With a message the control can answer for that particular key; with null it describes itself in
// general.
UINT DialogNavigation::CodeOf(HWND control, const MSG* msg) {
    return static_cast<UINT>(
        SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

static bool IsPushButton(UINT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void DialogNavigation::ShowDefaultButton(HWND dialog, HWND focus) {
    DialogState* state = DialogState::Of(dialog);
    // A focused push button takes over the default look; with the focus anywhere else, it returns
    // to the button with DefaultId.
    HWND pressed = focus && IsPushButton(CodeOf(focus, nullptr)) ? focus : nullptr;
    if (!pressed && state)
        pressed = GetDlgItem(dialog, state->DefaultId);
    for (HWND child = FirstChild(dialog); child; child = NextSibling(child)) {
        UINT code = CodeOf(child, nullptr);
        if (!IsPushButton(code))
            continue;
        bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
        // Only buttons whose look has to change get a message. Tabbing from OK to Help restyles
        // those two and leaves a third button untouched.
        if (isDefault != (child == pressed))
            SendMessage(child, BM_SETSTYLE, child == pressed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                        TRUE);
    }
}

void DialogNavigation::FocusControl(HWND dialog, HWND control) {
    SetFocus(control);
    // Controls with selectable text have it selected on arrival, so typing replaces it.
    if (CodeOf(control, nullptr) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    ShowDefaultButton(dialog, control);
}

void DialogNavigation::PressDefault(HWND dialog, HWND focus) {
    // IDOK stands only when no push button has the focus and the dialog has no state.
    int id = IDOK;
    if (focus && IsPushButton(CodeOf(focus, nullptr)))
        id = GetDlgCtrlID(focus);
    else if (DialogState* state = DialogState::Of(dialog))
        id = state->DefaultId;
    HWND button = GetDlgItem(dialog, id);
    // A disabled default button beeps and sends nothing. An id without a button still sends its
    // command, so Enter reaches the procedure of a dialog that has no OK button.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, BN_CLICKED));
}

// A push button's mnemonic chooses it at once; check boxes and radio buttons take the focus and
// are clicked as the space bar clicks them.
void DialogNavigation::Click(HWND button) {
    HWND dialog = GetParent(button);
    if (IsPushButton(CodeOf(button, nullptr))) {
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)),
                    MAKELPARAM(0, BN_CLICKED));
        return;
    }
    FocusControl(dialog, button);
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessage(button, WM_KEYUP, VK_SPACE, 0);
}

bool DialogNavigation::HandleMnemonic(HWND dialog, char key, bool alt) {
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    HWND focus = FocusedChild(dialog);
    // The search begins after the focused control, so pressing a letter shared by several controls
    // moves on from one to the next. Without a focus it begins after the last child, which is the
    // first one.
    HWND start = focus ? focus : LastChild(dialog);
    if (!start)
        return false;
    for (HWND child = Step(dialog, start, false);; child = Step(dialog, child, false)) {
        if (MnemonicOf(child) == wanted && Usable(child)) {
            // A label cannot take the focus itself, so its mnemonic goes to the next tab stop
            // after it, such as the edit field it names.
            if (CodeOf(child, nullptr) & DLGC_STATIC) {
                if (HWND next = GetNextDlgTabItem(dialog, child, FALSE))
                    FocusControl(dialog, next);
            } else {
                Click(child);
            }
            return true;
        }
        if (child == start)
            break;
    }
    // Only an Alt combination beeps when nothing matches; a plain character goes back to the
    // caller unhandled.
    if (alt)
        MessageBeep(0);
    return false;
}

bool DialogNavigation::HandleKey(HWND dialog, const MSG& msg) {
    HWND focus = FocusedChild(dialog);
    // The message goes along, so the focused control can claim this very key before the dialog
    // uses it.
    UINT code = focus ? CodeOf(focus, &msg) : 0;
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (msg.wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        // A negative key state means that Shift is down.
        if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
            FocusControl(dialog, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        HWND next =
            GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        // Null means that nothing had the focus, and the same control means there is nowhere else
        // to go. The arrow key is used up in both cases.
        if (next && next != focus) {
            FocusControl(dialog, next);
            // Arrows choose a radio button as well as moving to it.
            if (CodeOf(next, nullptr) & DLGC_RADIOBUTTON)
                Click(next);
        }
        return true;
    }
    case VK_RETURN:
        PressDefault(dialog, focus);
        return true;
    case VK_ESCAPE:
        // Sent whether or not the dialog has a Cancel button; the procedure decides what it means.
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(0, BN_CLICKED));
        return true;
    default:
        return false;
    }
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    // Only messages for the dialog or its direct children qualify; those for windows nested deeper
    // are left to the caller.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && GetParent(msg->hwnd) != dialog))
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
        return DialogNavigation::HandleKey(dialog, *msg);
    case WM_SYSCHAR:
        return DialogNavigation::HandleMnemonic(dialog, static_cast<char>(msg->wParam), true);
    case WM_CHAR: {
        HWND focus = GetFocus();
        UINT code = focus ? static_cast<UINT>(SendMessage(focus, WM_GETDLGCODE, msg->wParam,
                                                          reinterpret_cast<LPARAM>(msg)))
                          : 0;
        // A plain letter serves as a mnemonic only when the focused control does not take
        // characters itself. In an edit field 'n' is typed, while on a push button it can choose
        // "&No".
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
            return FALSE;
        return DialogNavigation::HandleMnemonic(dialog, static_cast<char>(msg->wParam), false);
    }
    default:
        return FALSE;
    }
}
