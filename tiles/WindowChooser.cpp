#include "WindowChooser.h"

#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "YListBox.h"

namespace {

constexpr DWORD ListStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL;

} // namespace

WindowChooser::WindowChooser(YWindow* parent) : YModalDialog("WINDOW_DLG", parent) {}

// The windows in window order, each by its document's name; a document shown twice is listed
// twice.
void WindowChooser::SetupDialog() {
    List = new YListBox(this, ListId, ListStyle);
    if (!List)
        return;
    TavEditWindow* first = TheMainWindow->FirstBufferWin();
    TavEditWindow* window = first;
    while (window) {
        List->AddString(window->Buffer ? window->Buffer->GetName() : "");
        window = TheMainWindow->NextBufferWin(window);
        if (window == first)
            break;
    }
    List->SetCurSel(0);
    FocusId = ListId;
}

int16_t WindowChooser::OnCommand(UINT id, UINT notifyCode) {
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
