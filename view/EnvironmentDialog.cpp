/*
 * Ties each check box to one settings bit through a single table. SetupDialog fills the boxes from
 * the settings, and OnCommand writes them back on OK before the base class handles the command.
 */
#include "EnvironmentDialog.h"

#include "SettingsRecord.h"
#include "YButton.h"

namespace {

struct Box {
    UINT id;
    SettingBit setting;
};
// A row's position is also its index in Boxes, so the table needs exactly BoxCount rows.
constexpr Box BoxSettings[] = {
    {EnvironmentDialog::VertScrollBarId, SettingBit::VertScrollBar},
    {EnvironmentDialog::HorizScrollBarId, SettingBit::HorizScrollBar},
    {EnvironmentDialog::BAKFilesId, SettingBit::BAKFiles},
    {EnvironmentDialog::UnixFilesId, SettingBit::UnixFiles},
    {EnvironmentDialog::Utf8TextId, SettingBit::Utf8Text},
    {EnvironmentDialog::DesktopKeysId, SettingBit::DesktopKeys},
};

} // namespace

EnvironmentDialog::EnvironmentDialog(YWindow* parent) : YModalDialog("ENV_DLG", parent) {
    // In the constructor's body Boxes is already null-filled and virtual calls reach this class's
    // overrides.
    Execute();
}

void EnvironmentDialog::SetupDialog() {
    for (int i = 0; i < BoxCount; ++i) {
        Boxes[i] = new YButton(this, BoxSettings[i].id, 0);
        if (Boxes[i])
            Boxes[i]->SetCheck(Settings.Test(BoxSettings[i].setting) ? 1 : 0);
    }
    FocusId = IDOK;
}

int16_t EnvironmentDialog::OnCommand(UINT id, UINT notifyCode) {
    if (id == IDOK)
        for (int i = 0; i < BoxCount; ++i)
            if (Boxes[i])
                Settings.Put(BoxSettings[i].setting, Boxes[i]->GetCheck() != 0);
    return YModalDialog::OnCommand(id, notifyCode);
}
