/*
 * Edits one setting: SetupDialog puts the current tab width in the box, and OK reads it back
 * through ReadDecimal. An accepted width is stored before the base class handles the command; a
 * refused one never reaches the base.
 */
#include "TabWidthDialog.h"

#include "SettingsRecord.h"
#include "TavrinEdit.h"
#include "YEdit.h"

#include <cctype>
#include <climits>
#include <cstdio>

TabWidthDialog::TabWidthDialog(YWindow* parent) : YModalDialog("TAB_DLG", parent) {
    Execute();
}

void TabWidthDialog::SetupDialog() {
    Width = new YEdit(this, WidthId, 0);
    if (Width) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", Settings.TabWidth());
        Width->SetText(text);
        Width->LimitText(MaxDigits);
    }
    FocusId = WidthId;
}

int16_t TabWidthDialog::OnCommand(UINT id, UINT notifyCode) {
    if (id == IDOK && Width) {
        char text[TextSize] = {};
        Width->GetText(text, TextSize);
        int width = ReadDecimal(text);
        // An empty box reads as 0, so it is refused here too.
        if (width < SettingsRecord::MinTabWidth || width > SettingsRecord::MaxTabWidth) {
            TavrinEdit::ShowInfo("The Tab Width must be between 1 and %d",
                                 SettingsRecord::MaxTabWidth);
            return 0;
        }
        Settings.SetTabWidth(static_cast<int16_t>(width));
    }
    return YModalDialog::OnCommand(id, notifyCode);
}

int TabWidthDialog::ReadDecimal(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Wider than the result and no longer grown once past INT_MAX, so it cannot overflow:
    // 99999999999 stops at 9999999999 and returns INT_MAX.
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        if (value <= INT_MAX)
            value = value * 10 + (*text - '0');
    if (negative)
        value = -value;
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}
