// The dialog templates, in dialog units.
#include "DialogTemplates.h"

#include <cstring>

namespace {

// Describes nine dialogs as constant tables and hands them out by name. An item table lists a
// dialog's controls with class, text, id, style, position and size; TEMPLATE joins it to a frame
// and caption, and Dialogs joins that to a resource name. RegisterDialogTemplates passes the
// entries to RegisterResource for one instance, while FindDialogTemplate searches the same table
// directly and so works without registration.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD Label = SS_LEFT;
// WS_GROUP starts a group that runs up to the next control with WS_GROUP. Arrow keys move within a
// group, Tab between the controls that have WS_TABSTOP.
constexpr DWORD Edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
constexpr DWORD FirstCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
constexpr DWORD Check = BS_AUTOCHECKBOX | WS_TABSTOP;
// Automatic radio buttons clear the others in their own group, so only the first may carry
// WS_GROUP; on the second it would split the pair and let both be checked.
constexpr DWORD FirstRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP;
constexpr DWORD Radio = BS_AUTORADIOBUTTON;
constexpr DWORD Group = BS_GROUPBOX | WS_GROUP;
constexpr DWORD DefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP;
constexpr DWORD Button = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD List = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
constexpr int NoId = -1;

// With SS_ICON the text names an icon resource, so YAPPICON must be registered for the picture to
// appear. The button is centred: 52 + 38 / 2 = 71, half of the width 142.
const DialogItemTemplate AboutItems[] = {
    {"Static", "YAPPICON", NoId, SS_ICON, 12, 10, 20, 20},
    {"Static", "TavrinEdit", NoId, Label | SS_NOPREFIX, 44, 12, 80, 8},
    {"Static", "Version 1.0", NoId, Label | SS_NOPREFIX, 44, 24, 80, 8},
    {"Button", "OK", IDOK, DefaultButton, 52, 46, 38, 16},
};

// The order of the items is the Tab order, and a label's & key moves the focus to the control
// after it, so a label must stay directly before its field. WS_GROUP on the Find button ends the
// radio group.
const DialogItemTemplate FindItems[] = {
    {"Static", "&Text to find:", NoId, Label, 5, 4, 96, 8},
    {"EDIT", "", 100, Edit, 5, 14, 96, 12},
    {"Button", "Options", 900, Group, 5, 30, 96, 37},
    {"Button", "Case Sensitive", 101, FirstCheck, 10, 40, 86, 12},
    {"Button", "Whole Words Only", 102, Check, 10, 52, 86, 12},
    {"Button", "Origin", 901, Group, 5, 72, 96, 37},
    {"Button", "Start at Top", 103, FirstRadio, 10, 82, 77, 12},
    {"Button", "Start at Cursor", 104, Radio, 10, 94, 77, 12},
    {"Button", "&Find", IDOK, DefaultButton, 112, 13, 38, 18},
    {"Button", "&Cancel", IDCANCEL, Button, 112, 42, 38, 18},
};

// Ids count within one dialog only: 101 is a check box in FindItems but the second edit field
// here, and Start at Top is 103 there and 104 here.
const DialogItemTemplate ReplaceItems[] = {
    {"Static", "&Text to find", NoId, Label, 8, 7, 39, 9},
    {"EDIT", "", 100, Edit, 51, 6, 123, 12},
    {"Static", "&New text", NoId, Label, 8, 18, 39, 9},
    {"EDIT", "", 101, Edit, 51, 18, 123, 12},
    {"Button", "Options", 900, Group, 7, 35, 82, 49},
    {"Button", "Case Sensitive", 102, FirstCheck, 11, 44, 75, 12},
    {"Button", "Whole Words Only", 103, Check, 11, 56, 75, 12},
    {"Button", "Prompt on Replace", 106, Check, 11, 68, 75, 12},
    {"Button", "Origin", 900, Group, 93, 35, 81, 37},
    {"Button", "Start at Top", 104, FirstRadio, 98, 44, 64, 12},
    {"Button", "Start at Cursor", 105, Radio, 98, 56, 64, 12},
    {"Button", "&Replace", IDOK, DefaultButton, 12, 91, 47, 18},
    {"Button", "Replace A&ll", 107, Button, 67, 91, 47, 18},
    {"Button", "&Cancel", IDCANCEL, Button, 122, 91, 47, 18},
};

// Cancel is also the default button, so Enter stops the printing just as Esc does.
const DialogItemTemplate PrintItems[] = {
    {"Static", "Printing page 1", 100, Label | SS_NOPREFIX, 10, 10, 100, 8},
    {"Button", "Cancel", IDCANCEL, DefaultButton, 41, 26, 38, 16},
};

const DialogItemTemplate GotoItems[] = {
    {"Static", "&Goto Line", NoId, Label, 20, 11, 35, 11},
    {"EDIT", "", 100, Edit, 57, 10, 31, 12},
    {"Button", "&OK", IDOK, DefaultButton, 9, 33, 38, 18},
    {"Button", "&Cancel", IDCANCEL, Button, 62, 33, 38, 18},
};

// Position in the table, not the id, sets the Tab order: 105 comes before 104. Item 102 starts a
// new group, which keeps the boxes below apart from the two scroll bar boxes.
const DialogItemTemplate EnvironmentItems[] = {
    {"Button", "&Scroll Bars", 900, Group, 5, 5, 116, 38},
    {"Button", "Show &Vertical Scroll Bars", 100, FirstCheck, 10, 16, 105, 12},
    {"Button", "Show &Horizontal Scroll Bars", 101, Check, 10, 28, 105, 12},
    {"Button", "Create Backup Files (.BAK)", 102, FirstCheck, 10, 49, 105, 12},
    {"Button", "&Unix (LF) files", 103, Check, 10, 61, 105, 12},
    {"Button", "UTF-&8 text", 105, Check, 10, 73, 105, 12},
    {"Button", "&Desktop keys", 104, Check, 10, 85, 105, 12},
    {"Button", "&OK", IDOK, DefaultButton, 128, 11, 38, 18},
    {"Button", "&Cancel", IDCANCEL, Button, 128, 37, 38, 18},
};

// A horizontal dialog unit is a quarter of the average character width, so 14 units hold about
// three characters; ES_AUTOHSCROLL lets a longer entry scroll.
const DialogItemTemplate TabItems[] = {
    {"Static", "New &Tab Width:", NoId, Label, 20, 12, 55, 11},
    {"EDIT", "", 100, Edit, 81, 11, 14, 12},
    {"Button", "&OK", IDOK, DefaultButton, 12, 34, 38, 18},
    {"Button", "&Cancel", IDCANCEL, Button, 65, 34, 38, 18},
};

const DialogItemTemplate FileItems[] = {
    {"Static", "&Files", NoId, Label, 5, 4, 21, 8},
    {"ListBox", "", 100, List, 5, 15, 91, 73},
    {"Button", "&OK", IDOK, DefaultButton, 5, 93, 38, 18},
    {"Button", "&Cancel", IDCANCEL, Button, 58, 93, 38, 18},
};

const DialogItemTemplate WindowItems[] = {
    {"Static", "&Windows", NoId, Label, 10, 6, 37, 8},
    {"ListBox", "", 100, List, 10, 17, 91, 73},
    {"Button", "&OK", IDOK, DefaultButton, 10, 97, 38, 18},
    {"Button", "&Cancel", IDCANCEL, Button, 63, 97, 38, 18},
};

// The count comes from sizeof, so `items` must be the array itself: a pointer would compile and
// give a wrong count. AboutItems gives 4.
#define TEMPLATE(x, y, cx, cy, caption, items)                                                     \
    DialogTemplate {                                                                               \
        DialogStyle, x, y, cx, cy, caption, items, sizeof items / sizeof *items                    \
    }

// Static storage keeps the addresses given out by both functions below valid for the whole run;
// callers must not free them.
const struct {
    const char* name;
    DialogTemplate dialog;
} Dialogs[] = {
    {"ABOUT_DLG", TEMPLATE(20, 20, 142, 70, "About TavrinEdit", AboutItems)},
    {"FIND_DLG", TEMPLATE(18, 35, 160, 120, "Find Text", FindItems)},
    {"REPLACE_DLG", TEMPLATE(13, 23, 182, 117, "Replace Text", ReplaceItems)},
    {"GOTO_DLG", TEMPLATE(19, 19, 109, 61, "Goto Line", GotoItems)},
    {"PRINT_DLG", TEMPLATE(30, 30, 120, 50, "Printing", PrintItems)},
    {"ENV_DLG", TEMPLATE(18, 18, 173, 103, "Environment Options", EnvironmentItems)},
    {"TAB_DLG", TEMPLATE(18, 18, 115, 63, "Tab Width", TabItems)},
    {"FILE_DLG", TEMPLATE(18, 24, 101, 116, "Choose File to Edit", FileItems)},
    {"WINDOW_DLG", TEMPLATE(18, 18, 112, 122, "Choose Window to Edit", WindowItems)},
};

#undef TEMPLATE

} // namespace

bool RegisterDialogTemplates(HINSTANCE instance) {
    // Stops at the first failure; entries registered before it are not taken back.
    for (const auto& entry : Dialogs)
        if (!RegisterResource(instance, RT_DIALOG, entry.name, &entry.dialog, 1))
            return false;
    return true;
}

// The name must match exactly, upper and lower case included, and must not be null, since strcmp
// reads it. An unknown name gives null.
const DialogTemplate* FindDialogTemplate(const char* name) {
    for (const auto& entry : Dialogs)
        if (std::strcmp(entry.name, name) == 0)
            return &entry.dialog;
    return nullptr;
}
