/*
 * Asks for both values afresh on each call; nothing is cached here.
 */
#include "EditorTabs.h"

#include "SettingsRecord.h"
#include "TavrinEdit.h"

const char* EditorTabs::SpaceFill() const {
    return ::SpaceFill;
}

uint16_t EditorTabs::TabWidth() const {
    return static_cast<uint16_t>(Settings.TabWidth());
}
