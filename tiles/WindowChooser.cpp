#include "WindowChooser.h"

#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "YListBox.h"

namespace {

constexpr DWORD WindowListStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL;

} // namespace

WindowChooser::WindowChooser(YWindow* parent) : ListChooser("WINDOW_DLG", parent, WindowListStyle) {}

// The windows in window order, each by its document's name; a document shown twice is listed
// twice.
void WindowChooser::FillList(YListBox& list) {
    TavEditWindow* first = TheMainWindow->FirstBufferWin();
    TavEditWindow* window = first;
    while (window) {
        list.AddString(window->Buffer ? window->Buffer->GetName() : "");
        window = TheMainWindow->NextBufferWin(window);
        if (window == first)
            break;
    }
}
