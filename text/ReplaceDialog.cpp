/*
 * Fills the controls from the shared search texts and settings, and writes them back when the user
 * chooses Replace or Replace All. SetupDialog must have made the controls before StoreChoices
 * reads them. Any other command goes to TextDialog unchanged, so leaving by Cancel stores nothing.
 */
#include "ReplaceDialog.h"

#include "SettingsRecord.h"
#include "TavrinEdit.h"
#include "YButton.h"
#include "YEdit.h"

void ReplaceDialog::SetupDialog() {
    Text = MakeEdit(TextId);
    NewText = MakeEdit(NewTextId);
    MatchCase = MakeButton(MatchCaseId, Settings.RepCaseSensitive());
    WholeWords = MakeButton(WholeWordsId, Settings.RepWholeWords());
    Prompt = MakeButton(PromptId, Settings.RepPrompt());
    StartAtTop = MakeButton(StartAtTopId, Settings.RepStartAtTop());
    MakeButton(StartAtCursorId, !Settings.RepStartAtTop()); // the pair turn each other off
    // The lines below use the edit controls, so they are reached only when all controls were made.
    if (!ControlsMade("ReplaceDialog"))
        return;
    Text->SetText(SearchText);
    NewText->SetText(ReplaceText);
    FocusId = TextId;
}

void ReplaceDialog::StoreChoices() {
    Text->GetText(SearchText, SearchTextSize);
    NewText->GetText(ReplaceText, SearchTextSize);
    Settings.Put(SettingBit::RepCaseSensitive, IsChecked(MatchCase));
    Settings.Put(SettingBit::RepWholeWords, IsChecked(WholeWords));
    Settings.Put(SettingBit::RepPrompt, IsChecked(Prompt));
    Settings.Put(SettingBit::RepStartAtTop, IsChecked(StartAtTop));
}

// Replace is the default button (IDOK); Replace All ends the dialog the same way with its id.
int16_t ReplaceDialog::OnCommand(UINT id, UINT notifyCode) {
    if (id == IDOK)
        StoreChoices();
    if (id != ReplaceAllId)
        return TextDialog::OnCommand(id, notifyCode);
    // The choices are read before Destroy, while the controls still exist.
    if (CanClose()) {
        StoreChoices();
        Result = ReplaceAllId;
        Destroy();
    }
    return 1;
}
