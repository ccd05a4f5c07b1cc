/*
 * Asks for a line number, and on OK parses it into Entered before the base class sees the command.
 */
#include "GotoDialog.h"

#include "TavrinEdit.h"
#include "YEdit.h"

#include <cstdint>

void GotoDialog::SetupDialog() {
    Number = MakeEdit(NumberId);
    if (!ControlsMade("GotoDialog"))
        return;
    Number->SetText("");
    Number->LimitText(MaxDigits);
    FocusId = NumberId;
}

int16_t GotoDialog::OnCommand(UINT id, UINT notifyCode) {
    if (id == IDOK) {
        char text[ReadLimit + 1] = {};
        Number->GetText(text, sizeof text);
        Entered = ParseNumber(text);
        if (Entered <= 0) {
            TavrinEdit::ShowInfo("Invalid line number.");
            return 1;
        }
    }
    return TextDialog::OnCommand(id, notifyCode);
}

int64_t GotoDialog::ParseNumber(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int64_t number = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (number <= UINT32_MAX)
            number = number * 10 + (*text - '0');
    return negative ? -number : number;
}
