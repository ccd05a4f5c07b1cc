#include "OptionCommands.h"

#include "DesktopKeys.h"
#include "EnvironmentDialog.h"
#include "SettingsRecord.h"
#include "TabWidthDialog.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "YError.h"

#include <commdlg.h>

namespace {

// The editing windows read the character cell from the main window on every use.
void MeasureFont(TavrinEdit& mainWindow) {
    HWND handle = mainWindow.GetHandle();
    HDC dc = GetDC(handle);
    HGDIOBJ previous = SelectObject(dc, mainWindow.Font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(handle, dc);
    mainWindow.CharHeight = static_cast<int16_t>(metrics.tmHeight + metrics.tmExternalLeading);
    mainWindow.CharWidth = metrics.tmAveCharWidth;
}

} // namespace

// The dialog opens on the current font and offers only fixed-pitch ANSI screen fonts, without
// effects: the editor's columns are byte offsets, so every character must be as wide as the next.
void ChangeFont(TavrinEdit& mainWindow) {
    CHOOSEFONT record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = mainWindow.GetHandle();
    record.lpLogFont = &mainWindow.LogFont;
    record.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_FIXEDPITCHONLY |
                   CF_FORCEFONTEXIST;
    if (!ChooseFont(&record))
        return;
    HFONT font = CreateFontIndirect(&mainWindow.LogFont);
    if (!font) {
        ReportError("An error occurred while creating the new font.");
        return;
    }
    DeleteObject(mainWindow.Font);
    mainWindow.Font = font;
    MeasureFont(mainWindow);
    // Each tile once: the window order is a ring.
    TavEditWindow* first = mainWindow.WindowCount >= 1 ? mainWindow.FirstBufferWin() : nullptr;
    for (TavEditWindow* window = first; window;) {
        window->FontChanged();
        window = mainWindow.NextBufferWin(window);
        if (window == first)
            break;
    }
    RedrawWindow(mainWindow.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    mainWindow.Update();
}

// The focused window shows the new scroll-bar settings as soon as the focus comes back to it;
// the desktop keys work at once.
void EnvironmentOptions(TavrinEdit& mainWindow) {
    bool desktopKeys = Settings.DesktopKeys();
    bool utf8Text = Settings.Utf8Text();
    { EnvironmentDialog dialog(&mainWindow); }
    if (Settings.DesktopKeys() != desktopKeys)
        DesktopKeys::Apply(mainWindow.GetHandle(), Settings.DesktopKeys());
    if (Settings.Utf8Text() != utf8Text)
        ApplyTextCodePage(mainWindow);
}

// Every open document reads its bytes anew and every window shows them so at once.
void ApplyTextCodePage(TavrinEdit& mainWindow) {
    SetProgramCodePage(Settings.Utf8Text() ? CP_UTF8 : CP_WINDOWS_1252);
    TavEditWindow* first = mainWindow.WindowCount >= 1 ? mainWindow.FirstBufferWin() : nullptr;
    for (TavEditWindow* window = first; window;) {
        if (window->Buffer)
            window->Buffer->FollowProgramCodePage();
        window->CharactersChanged();
        window = mainWindow.NextBufferWin(window);
        if (window == first)
            break;
    }
    mainWindow.SetShellFlag(TavrinEdit::InfoBarDirty);
    RedrawWindow(mainWindow.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    mainWindow.Update();
}

void TabOptions(TavrinEdit& mainWindow) {
    TabWidthDialog dialog(&mainWindow);
}

void ToggleInfoBar(TavrinEdit& mainWindow) {
    Settings.Put(SettingBit::ShowInfoBar, !Settings.ShowInfoBar());
    RECT client;
    mainWindow.ClientRect(client);
    mainWindow.LayoutBufferWins(client);
}
