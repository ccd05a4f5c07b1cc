#include "FileChooser.h"

#include "PtrListIter.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "YListBox.h"

FileChooser::FileChooser(YWindow* parent) : YModalDialog("FILE_DLG", parent) {}

void FileChooser::SetupDialog() {
    List = new YListBox(this, ListId, 0);
    if (!List)
        return;
    PtrListIter documents(TheMainWindow->Buffers);
    for (void* item = documents.FirstItem(); item; item = documents.NextItem())
        List->AddString(static_cast<TavEditBuffer*>(item)->GetName());
    List->SetCurSel(0);
    FocusId = ListId;
}

int16_t FileChooser::OnCommand(UINT id, UINT notifyCode) {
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
