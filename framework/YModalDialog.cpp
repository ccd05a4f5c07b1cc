#include "YModalDialog.h"

#include "YApp.h"
#include "YError.h"

// A dialog made with new is deleted while DialogBox still runs, when its window goes; so the
// answer is kept in a local and the object is touched afterwards only if it still exists.
int16_t YModalDialog::Execute() {
    HWND parent = CreateInfo.Parent ? CreateInfo.Parent->GetHandle() : nullptr;
    bool survives = !IsDeleteable();
    LPCSTR name = ResourceName;
    int result = DialogBox(App.GetInstance(), name, parent, YLibDialogProc);
    if (survives || result == -1) // no window was made when the template failed
        Result = static_cast<int16_t>(result);
    if (result == -1) {
        ReportError("Could not load dialog resource '%s'", name);
        return 0;
    }
    return 1;
}
