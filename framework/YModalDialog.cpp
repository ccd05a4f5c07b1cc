#include "YModalDialog.h"

#include "YApp.h"
#include "YError.h"

// A dialog made with new is deleted while DialogBox still runs, when its window goes; so the
// answer is kept in a local and the object is touched afterwards only if it still exists (a
// dialog whose window was never made was never bound, and still exists).
int16_t YModalDialog::Execute() {
    HWND parent = CreateInfo.Parent ? CreateInfo.Parent->GetHandle() : nullptr;
    bool survives = !IsDeleteable();
    LPCSTR name = ResourceName;
    if (!FindResource(App.GetInstance(), name, RT_DIALOG)) {
        Result = -1;
        ReportError("Could not load dialog resource '%s'", name);
        return 0;
    }
    int result = DialogBox(App.GetInstance(), name, parent, YLibDialogProc);
    if (result == -1) { // the template is there, but its window or a control could not be made
        Result = NoAnswer;
        ReportError("Could not create dialog '%s'", name);
        return 0;
    }
    if (survives)
        Result = static_cast<int16_t>(result == IDABORT ? NoAnswer : result);
    return 1;
}
