/*
 * Registers the window classes of the four standard controls, each with ControlProc made for its
 * control type as the window procedure.
 */
#include "controls/ControlClasses.h"

#include "ButtonControl.h"
#include "EditControl.h"
#include "ListBoxControl.h"
#include "StaticControl.h"

namespace {
// A class name that is already registered counts as success, so a second call does no harm. A
// negative background leaves the class without a brush.
BOOL RegisterOne(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor, int background) {
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, name, &existing))
        return TRUE;
    WNDCLASS info{};
    info.style = CS_GLOBALCLASS | style;
    info.lpfnWndProc = proc;
    info.hCursor = LoadCursor(nullptr, cursor);
    // A system colour index + 1, as class brushes may name one.
    info.hbrBackground =
        background >= 0 ? reinterpret_cast<HBRUSH>(uintptr_t(background) + 1) : nullptr;
    info.lpszClassName = name;
    return RegisterClass(&info);
}
} // namespace

BOOL RegisterControlClasses() {
    // Each result is stored before they are combined, so one failure does not keep the later
    // classes from being registered.
    BOOL edit = RegisterOne("EDIT", ControlBase::ControlProc<EditControl>, CS_DBLCLKS, IDC_IBEAM,
                            COLOR_WINDOW);
    BOOL list = RegisterOne("ListBox", ControlBase::ControlProc<ListBoxControl>, CS_DBLCLKS,
                            IDC_ARROW, COLOR_WINDOW);
    BOOL button = RegisterOne("Button", ControlBase::ControlProc<ButtonControl>, 0, IDC_ARROW, -1);
    BOOL label = RegisterOne("Static", ControlBase::ControlProc<StaticControl>, 0, IDC_ARROW, -1);
    return edit && list && button && label;
}
