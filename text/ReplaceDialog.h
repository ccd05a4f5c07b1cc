// The Replace dialog: the text to find, its replacement and the Replace settings (case, whole
// words, prompting, where to start). Replace and Replace All store them and end the dialog with
// their own id; Cancel changes nothing.
#pragma once

#include "TextDialog.h"

class ReplaceDialog : public TextDialog {
public:
    enum ControlId : UINT {
        TextId = 100,
        NewTextId = 101,
        MatchCaseId = 102,
        WholeWordsId = 103,
        StartAtTopId = 104,
        StartAtCursorId = 105,
        PromptId = 106,
        ReplaceAllId = 107
    };

    explicit ReplaceDialog(YWindow* parent) : TextDialog("REPLACE_DLG", parent) {}

    void SetupDialog() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;

private:
    void StoreChoices();

    YEdit* Text = nullptr;
    YEdit* NewText = nullptr;
    YButton* MatchCase = nullptr;
    YButton* WholeWords = nullptr;
    YButton* Prompt = nullptr;
    YButton* StartAtTop = nullptr;
};
