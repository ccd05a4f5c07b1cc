// The settings file: a private profile beside the program with one section of 22 keys, read once
// while the main window is built and written once at Exit.
#pragma once

#include "SettingsRecord.h"

#include <windows.h>

class SettingsFile {
public:
    static constexpr const char* Section = "TavrinEdit 1.0";

    // A font larger than this many pixels, in height or width, is no editor font.
    static constexpr int MaxFontPixels = 256;

    // Missing file, section or key: the defaults. A tab width outside 1 to 64 falls back to 8, a
    // font height or width beyond MaxFontPixels to the default font's.
    static void Read(const char* iniPath, SettingsRecord& settings, LOGFONT& font);
    // Fixedsys, height -12, width 0; every other member 0.
    static void DefaultFont(LOGFONT& font);

    // Writes every key in one replace of the file; the window's rectangle only while it is
    // neither minimised nor maximised. False when the file cannot be written; it is then left
    // as it was.
    static bool Write(const char* iniPath, const SettingsRecord& settings, const LOGFONT& font,
                      HWND mainWindow);
};
