// Tab expansion as the editor sets it: the spaces come from the main window's SpaceFill and the
// width from the settings.
#pragma once

#include "TabSource.h"

class EditorTabs : public TabSource {
public:
    const char* SpaceFill() const override;
    uint16_t TabWidth() const override;
};
