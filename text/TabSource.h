// Where tab expansion finds its spaces and its width. The editor installs its own source at start
// (the main window owns the block of spaces, the settings own the width); until then tabs are 8
// columns wide.
#pragma once

#include <cstdint>

class TabSource {
public:
    static constexpr uint16_t MaxTabWidth = 64;
    static constexpr uint16_t DefaultTabWidth = 8;

    virtual ~TabSource() = default;
    // At least MaxTabWidth space bytes.
    virtual const char* SpaceFill() const = 0;
    // 1 to MaxTabWidth.
    virtual uint16_t TabWidth() const = 0;

    static const TabSource& Current();
    // Null puts the default back.
    static void Install(const TabSource* source);
};
