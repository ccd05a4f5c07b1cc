#include "SettingsFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct BitKey {
    const char* key;
    SettingBit bit;
};

// The on/off keys in the order the file is written.
const BitKey BitKeys[] = {
    {"VertScrollBar", SettingBit::VertScrollBar},
    {"HorizScrollBar", SettingBit::HorizScrollBar},
    {"AutoIndent", SettingBit::AutoIndent},
    {"ShowInfoBar", SettingBit::ShowInfoBar},
    {"BAKFiles", SettingBit::BAKFiles},
    {"FindCaseSensitive", SettingBit::FindCaseSensitive},
    {"FindWholeWords", SettingBit::FindWholeWords},
    {"FindStartAtTop", SettingBit::FindStartAtTop},
    {"RepCaseSensitive", SettingBit::RepCaseSensitive},
    {"RepWholeWords", SettingBit::RepWholeWords},
    {"RepStartAtTop", SettingBit::RepStartAtTop},
    {"RepPrompt", SettingBit::RepPrompt},
};

// Beyond the usual keys, written only once they have been on.
const struct {
    const char* key;
    SettingBit bit;
} ExtraBitKeys[] = {
    {"UnixFiles", SettingBit::UnixFiles},     // LF files opened and saved as such
    {"DesktopKeys", SettingBit::DesktopKeys}, // the keys of today's desktop editors
    {"Utf8Text", SettingBit::Utf8Text},       // text read, shown and typed as UTF-8
};
// Beyond the usual keys: the font's style, kept only once it has not been regular.
const char FontWeightKey[] = "FontWeight";
const char FontItalicKey[] = "FontItalic";
constexpr int16_t HeaviestWeight = 1000;

struct ValueKey {
    const char* key;
    SettingValue index;
    int16_t fallback;
};

const ValueKey PositionKeys[] = {
    {"WinLeftPos", SettingValue::WinLeftPos, 50},
    {"WinTopPos", SettingValue::WinTopPos, 50},
    {"WinRightPos", SettingValue::WinRightPos, 550},
    {"WinBottomPos", SettingValue::WinBottomPos, 400},
};

// The keys of one write of the file with their values, in the order they are written.
struct KeyList {
    static constexpr int Room = 32;
    const char* Keys[Room];
    const char* Values[Room];
    char Numbers[Room][16];
    int Count = 0;

    void Add(const char* key, const char* value) {
        Keys[Count] = key;
        Values[Count] = value;
        ++Count;
    }
    void AddNumber(const char* key, long value) {
        std::snprintf(Numbers[Count], sizeof Numbers[Count], "%ld", value);
        Add(key, Numbers[Count]);
    }
};

// Numbers are kept as signed 16-bit values. As with atoi, leading digits count, what follows them
// does not, and a value without any reads as 0; a number beyond 16 bits is taken as missing.
int16_t ReadNumber(const char* key, int fallback, const char* iniPath) {
    static const char Missing[] = "\x01";
    char text[32];
    GetPrivateProfileString(SettingsFile::Section, key, Missing, text, sizeof text, iniPath);
    if (std::strcmp(text, Missing) == 0)
        return static_cast<int16_t>(fallback);
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || value < INT16_MIN || value > INT16_MAX)
        return static_cast<int16_t>(fallback);
    return static_cast<int16_t>(value);
}

bool HasKey(const char* key, const char* iniPath) {
    static const char Missing[] = "\x01";
    char text[2];
    GetPrivateProfileString(SettingsFile::Section, key, Missing, text, sizeof text, iniPath);
    return std::strcmp(text, Missing) != 0;
}

} // namespace

void SettingsFile::Read(const char* iniPath, SettingsRecord& settings, LOGFONT& font) {
    for (const ValueKey& value : PositionKeys)
        settings.Put(value.index, ReadNumber(value.key, value.fallback, iniPath));
    int16_t tabWidth = ReadNumber("TabWidth", SettingsRecord::DefaultTabWidth, iniPath);
    if (tabWidth < SettingsRecord::MinTabWidth || tabWidth > SettingsRecord::MaxTabWidth)
        tabWidth = SettingsRecord::DefaultTabWidth;
    settings.SetTabWidth(tabWidth);

    LOGFONT fallback{};
    DefaultFont(fallback);
    GetPrivateProfileString(Section, "FontFace", fallback.lfFaceName, font.lfFaceName,
                            sizeof font.lfFaceName, iniPath);
    font.lfWidth = ReadNumber("FontWidth", fallback.lfWidth, iniPath);
    if (font.lfWidth < 0 || font.lfWidth > MaxFontPixels)
        font.lfWidth = fallback.lfWidth;
    font.lfHeight = ReadNumber("FontHeight", fallback.lfHeight, iniPath);
    if (font.lfHeight < -MaxFontPixels || font.lfHeight > MaxFontPixels)
        font.lfHeight = fallback.lfHeight;

    font.lfWeight = ReadNumber(FontWeightKey, fallback.lfWeight, iniPath);
    if (font.lfWeight < 0 || font.lfWeight > HeaviestWeight)
        font.lfWeight = fallback.lfWeight;
    font.lfItalic = ReadNumber(FontItalicKey, 0, iniPath) != 0;

    for (const BitKey& bitKey : BitKeys) // any number but 0 means on
        settings.Put(bitKey.bit, ReadNumber(bitKey.key, 1, iniPath) != 0);
    for (const auto& extra : ExtraBitKeys)
        settings.Put(extra.bit, ReadNumber(extra.key, 0, iniPath) != 0);
}

void SettingsFile::DefaultFont(LOGFONT& font) {
    font = LOGFONT{};
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Fixedsys");
    font.lfHeight = -12;
}

// All keys go to the file in one replace: a file that cannot take them (a read-only file or
// folder, anything but a regular file, a link out of the program's folder) is left as it is and
// the write reports it.
bool SettingsFile::Write(const char* iniPath, const SettingsRecord& settings, const LOGFONT& font,
                         HWND mainWindow) {
    KeyList list;
    LONG_PTR style = GetWindowLong(mainWindow, GWL_STYLE);
    if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        RECT place;
        GetWindowRect(mainWindow, &place);
        const LONG edges[] = {place.left, place.top, place.right, place.bottom};
        for (int i = 0; i < 4; ++i)
            list.AddNumber(PositionKeys[i].key, edges[i]);
    }
    list.Add("FontFace", font.lfFaceName);
    list.AddNumber("FontWidth", font.lfWidth);
    list.AddNumber("FontHeight", font.lfHeight);
    list.AddNumber("TabWidth", settings.TabWidth());
    list.Add("VersionMaj", "1");
    list.Add("VersionMin", "00");
    for (const BitKey& bitKey : BitKeys)
        list.Add(bitKey.key, settings.Test(bitKey.bit) ? "1" : "0");
    // Off by default: a file that never had them on keeps its usual keys.
    for (const auto& extra : ExtraBitKeys)
        if (settings.Test(extra.bit) || HasKey(extra.key, iniPath))
            list.Add(extra.key, settings.Test(extra.bit) ? "1" : "0");
    bool regularWeight = font.lfWeight == FW_DONTCARE || font.lfWeight == FW_NORMAL;
    if (!regularWeight || HasKey(FontWeightKey, iniPath))
        list.AddNumber(FontWeightKey, font.lfWeight);
    if (font.lfItalic || HasKey(FontItalicKey, iniPath))
        list.Add(FontItalicKey, font.lfItalic ? "1" : "0");
    return WritePrivateProfileKeys(Section, list.Keys, list.Values, list.Count, iniPath) != FALSE;
}
