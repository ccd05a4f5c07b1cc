/*
 * Holds the shared settings and passes each bit's number to the FlagBits helpers.
 */
#include "SettingsRecord.h"

#include "FlagBits.h"

// All zero, tab width included, until ReadSettings fills it.
SettingsRecord Settings;

bool SettingsRecord::Test(SettingBit bit) const {
    return TestFlag(Flags, static_cast<unsigned>(bit));
}

void SettingsRecord::Set(SettingBit bit) {
    SetFlag(Flags, static_cast<unsigned>(bit));
}

void SettingsRecord::Clear(SettingBit bit) {
    ClearFlag(Flags, static_cast<unsigned>(bit));
}
