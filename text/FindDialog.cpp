/*
 * Fills the dialog from the stored search text and settings, and on OK copies the controls back
 * before the base class handles the command.
 */
#include "FindDialog.h"

#include "SettingsRecord.h"
#include "TavrinEdit.h"
#include "YButton.h"
#include "YEdit.h"

void FindDialog::SetupDialog() {
    Text = MakeEdit(TextId);
    MatchCase = MakeButton(MatchCaseId, Settings.FindCaseSensitive());
    WholeWords = MakeButton(WholeWordsId, Settings.FindWholeWords());
    StartAtTop = MakeButton(StartAtTopId, Settings.FindStartAtTop());
    MakeButton(StartAtCursorId, !Settings.FindStartAtTop()); // the pair turn each other off
    // The code below uses Text, so setup stops here when the controls were not made.
    if (!ControlsMade("FindDialog"))
        return;
    Text->SetText(SearchText);
    FocusId = TextId;
}

int16_t FindDialog::OnCommand(UINT id, UINT notifyCode) {
    if (id == IDOK) {
        Text->GetText(SearchText, SearchTextSize);
        Settings.Put(SettingBit::FindCaseSensitive, IsChecked(MatchCase));
        Settings.Put(SettingBit::FindWholeWords, IsChecked(WholeWords));
        // StartAtCursor is not read, being the opposite of this one.
        Settings.Put(SettingBit::FindStartAtTop, IsChecked(StartAtTop));
    }
    return TextDialog::OnCommand(id, notifyCode);
}
