#include "ListChooser.h"

#include "YListBox.h"

ListChooser::ListChooser(const char* templateName, YWindow* parent, DWORD listStyle)
    : YModalDialog(templateName, parent), ListStyle(listStyle) {}

void ListChooser::SetupDialog() {
    List = new YListBox(this, ListId, ListStyle);
    if (!List)
        return;
    FillList(*List);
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
