// The user's preferences in memory: sixteen on/off bits and five numbers, read from the settings
// file at start and written back at Exit. Each setting has its own operations; the general ones
// take a bit number or a value index.
#pragma once

#include <cstdint>

enum class SettingBit : unsigned {
    HorizScrollBar = 0,
    VertScrollBar = 1,
    ShowInfoBar = 2,
    AutoIndent = 3,
    BAKFiles = 4,
    FindCaseSensitive = 5,
    FindStartAtTop = 6,
    FindWholeWords = 7,
    RepCaseSensitive = 8,
    RepStartAtTop = 9,
    RepWholeWords = 10,
    RepPrompt = 11,
    UnixFiles = 12,   // files whose lines end in LF alone are opened and saved as such
    DesktopKeys = 13, // the keys and clicks of today's desktop editors beside the usual ones
    Utf8Text = 14,    // text is read, shown and typed as UTF-8
};

enum class SettingValue : unsigned {
    WinLeftPos = 0,
    WinTopPos = 1,
    WinRightPos = 2,
    WinBottomPos = 3,
    TabWidth = 4,
};

#define TAVRIN_SETTING_BIT(name)                                                                   \
    bool name() const {                                                                            \
        return Test(SettingBit::name);                                                             \
    }                                                                                              \
    void Set##name() {                                                                             \
        Set(SettingBit::name);                                                                     \
    }                                                                                              \
    void Clear##name() {                                                                           \
        Clear(SettingBit::name);                                                                   \
    }

#define TAVRIN_SETTING_VALUE(name)                                                                 \
    int16_t name() const {                                                                         \
        return Get(SettingValue::name);                                                            \
    }                                                                                              \
    void Set##name(int16_t value) {                                                                \
        Put(SettingValue::name, value);                                                            \
    }

class SettingsRecord {
public:
    static constexpr int16_t MinTabWidth = 1;
    static constexpr int16_t MaxTabWidth = 64;
    static constexpr int16_t DefaultTabWidth = 8;

    uint8_t Flags[2] = {};
    int16_t Values[5] = {};

    bool Test(SettingBit bit) const;
    void Set(SettingBit bit);
    void Clear(SettingBit bit);
    void Put(SettingBit bit, bool on) { on ? Set(bit) : Clear(bit); }
    int16_t Get(SettingValue index) const { return Values[static_cast<unsigned>(index)]; }
    void Put(SettingValue index, int16_t value) { Values[static_cast<unsigned>(index)] = value; }

    TAVRIN_SETTING_BIT(HorizScrollBar)
    TAVRIN_SETTING_BIT(VertScrollBar)
    TAVRIN_SETTING_BIT(ShowInfoBar)
    TAVRIN_SETTING_BIT(AutoIndent)
    TAVRIN_SETTING_BIT(BAKFiles)
    TAVRIN_SETTING_BIT(FindCaseSensitive)
    TAVRIN_SETTING_BIT(FindStartAtTop)
    TAVRIN_SETTING_BIT(FindWholeWords)
    TAVRIN_SETTING_BIT(RepCaseSensitive)
    TAVRIN_SETTING_BIT(RepStartAtTop)
    TAVRIN_SETTING_BIT(RepWholeWords)
    TAVRIN_SETTING_BIT(RepPrompt)
    TAVRIN_SETTING_BIT(UnixFiles)
    TAVRIN_SETTING_BIT(DesktopKeys)
    TAVRIN_SETTING_BIT(Utf8Text)

    TAVRIN_SETTING_VALUE(WinLeftPos)
    TAVRIN_SETTING_VALUE(WinTopPos)
    TAVRIN_SETTING_VALUE(WinRightPos)
    TAVRIN_SETTING_VALUE(WinBottomPos)
    TAVRIN_SETTING_VALUE(TabWidth)
};

#undef TAVRIN_SETTING_BIT
#undef TAVRIN_SETTING_VALUE

extern SettingsRecord Settings;
