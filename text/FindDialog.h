// The Find dialog: the text to find and the Find settings (case, whole words, where to start).
// OK stores them in SearchText and the settings; Cancel changes nothing.
#pragma once

#include "TextDialog.h"

class FindDialog : public TextDialog {
public:
    enum ControlId : UINT {
        TextId = 100,
        MatchCaseId = 101,
        WholeWordsId = 102,
        StartAtTopId = 103,
        StartAtCursorId = 104
    };

    explicit FindDialog(YWindow* parent) : TextDialog("FIND_DLG", parent) {}

    void SetupDialog() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;

private:
    YEdit* Text = nullptr;
    YButton* MatchCase = nullptr;
    YButton* WholeWords = nullptr;
    YButton* StartAtTop = nullptr;
};
