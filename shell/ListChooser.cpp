#include "ListChooser.h"

#include "YListBox.h"

#include <algorithm>
#include <vector>

namespace {

// Room beside the longest entry: the scroll bar and a little air at both ends.
int Margin() {
    return GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXBORDER) + 4;
}

// The width the list's entries take in its own font.
int WidestEntry(HWND list) {
    HDC dc = GetDC(list);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::vector<char> text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1);
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size() - 1), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    return widest;
}

} // namespace

ListChooser::ListChooser(const char* templateName, YWindow* parent, DWORD listStyle)
    : YModalDialog(templateName, parent), ListStyle(listStyle) {}

void ListChooser::SetupDialog() {
    List = new YListBox(this, ListId, ListStyle);
    if (!List)
        return;
    FillList(*List);
    FitListToEntries(List->GetHandle());
    List->SetCurSel(0);
    FocusId = ListId;
}

int16_t ListChooser::OnCommand(UINT id, UINT notifyCode) {
    bool doubleClick = id == ListId && notifyCode == LBN_DBLCLK;
    if ((id == IDOK || doubleClick) && List)
        Selection = List->GetCurSel();
    if (doubleClick) {
        Result = 1;
        Destroy();
        return 1;
    }
    return YModalDialog::OnCommand(id, notifyCode);
}

// A long name is shown whole: the list and the dialog grow to the right by what the widest entry
// lacks, as far as the screen allows. Short names leave the dialog as it is laid out.
void ListChooser::FitListToEntries(HWND list) {
    RECT listRect, dialogRect;
    GetWindowRect(list, &listRect);
    GetWindowRect(GetHandle(), &dialogRect);
    int listWidth = listRect.right - listRect.left;
    int dialogWidth = dialogRect.right - dialogRect.left;
    int screen = GetSystemMetrics(SM_CXSCREEN);
    int grow = std::min(WidestEntry(list) + Margin() - listWidth, screen - dialogWidth);
    if (grow <= 0)
        return;
    POINT listAt{listRect.left, listRect.top};
    ScreenToClient(GetHandle(), &listAt);
    SetWindowPos(list, nullptr, listAt.x, listAt.y, listWidth + grow,
                 listRect.bottom - listRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    int left = std::clamp(static_cast<int>(dialogRect.left), 0, screen - (dialogWidth + grow));
    SetWindowPos(GetHandle(), nullptr, left, dialogRect.top, dialogWidth + grow,
                 dialogRect.bottom - dialogRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
