#include "TavrinEdit.h"

#include "DesktopKeys.h"
#include "EditorTabs.h"
#include "FlagBits.h"
#include "InfoBar.h"
#include "ProgramFiles.h"
#include "PtrListIter.h"
#include "SettingsFile.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "YApp.h"
#include "YError.h"
#include "YModalDialog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

TavrinEdit* TheMainWindow = nullptr;
char SpaceFill[SpaceFillSize];

namespace {

const EditorTabs Tabs;

// The settings file and the help file, found from the program's own path.
void LocateProgramFiles(char* iniPath, char* helpPath, size_t size) {
    char program[PATH_MAX] = {};
    GetModuleFileName(nullptr, program, sizeof program);
    ProgramFiles::Locate(program, iniPath, helpPath, size);
}

// Messages carry paths, which are long on Linux: the text is made as long as it needs to be.
int ShowBox(UINT type, const char* format, va_list arguments) {
    va_list measure;
    va_copy(measure, arguments);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? length : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return MessageBox(nullptr, text.c_str(), TavrinEdit::Caption, type | MB_TASKMODAL);
}

// Whatever the settings ask, the window starts on the screen's work area, caption included, at a
// usable size: a size too small (or with its edges swapped) takes the default size, one too large
// shrinks to the work area.
RECT FitToWorkArea(const RECT& wanted) {
    constexpr LONG MinWidth = 200, MinHeight = 150, DefaultWidth = 500, DefaultHeight = 350;
    RECT work{};
    if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) || work.right <= work.left ||
        work.bottom <= work.top)
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    LONG width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
    if (width < MinWidth || height < MinHeight) {
        width = DefaultWidth;
        height = DefaultHeight;
    }
    width = std::min(width, work.right - work.left);
    height = std::min(height, work.bottom - work.top);
    LONG left = std::clamp(wanted.left, work.left, work.right - width);
    LONG top = std::clamp(wanted.top, work.top, work.bottom - height);
    return {left, top, left + width, top + height};
}

// Makes the font and measures its cell; false when it cannot show text (none made, or a cell
// that is empty or larger than any editor font).
bool MakeFont(HWND window, const LOGFONT& description, HFONT& font, TEXTMETRIC& metrics) {
    font = CreateFontIndirect(&description);
    if (!font)
        return false;
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    metrics = TEXTMETRIC{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    LONG height = metrics.tmHeight + metrics.tmExternalLeading;
    constexpr LONG MaxCell = 2 * SettingsFile::MaxFontPixels;
    return height > 0 && height <= MaxCell && metrics.tmAveCharWidth > 0 &&
           metrics.tmAveCharWidth <= MaxCell;
}

} // namespace

TavrinEdit::TavrinEdit() : YMainWindow("TavrinEdit") {
    TheMainWindow = this;
    LocateProgramFiles(IniPath, HelpPath, sizeof IniPath);
    ReadSettings();
    RECT place = FitToWorkArea({Settings.WinLeftPos(), Settings.WinTopPos(), Settings.WinRightPos(),
                                Settings.WinBottomPos()});
    Settings.Put(SettingValue::WinLeftPos, static_cast<int16_t>(place.left));
    Settings.Put(SettingValue::WinTopPos, static_cast<int16_t>(place.top));
    Settings.Put(SettingValue::WinRightPos, static_cast<int16_t>(place.right));
    Settings.Put(SettingValue::WinBottomPos, static_cast<int16_t>(place.bottom));
    CreateInfo.Position = place;
    CreateInfo.Background =
        reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
    CreateInfo.Style = (CreateInfo.Style & ~WS_VISIBLE) | WS_CLIPCHILDREN;
    Create();
    SearchText[0] = '\0';
    ReplaceText[0] = '\0';

    // A font the settings ask for that cannot show text gives way to the default font.
    TEXTMETRIC metrics{};
    if (!MakeFont(HWindow, LogFont, Font, metrics)) {
        if (Font)
            DeleteObject(Font);
        SettingsFile::DefaultFont(LogFont);
        MakeFont(HWindow, LogFont, Font, metrics);
    }
    CharHeight = static_cast<int16_t>(metrics.tmHeight + metrics.tmExternalLeading);
    CharWidth = static_cast<int16_t>(metrics.tmAveCharWidth);

    InfoBarWindow = new InfoBar(this);
    SetShellFlag(InfoBarDirty);
    std::memset(SpaceFill, ' ', sizeof SpaceFill);
    TabSource::Install(&Tabs);
    if (Settings.DesktopKeys())
        DesktopKeys::Apply(HWindow, true);
    SetText(Caption);
    Show(SW_SHOW);
}

TavrinEdit::~TavrinEdit() {
    WinHelp(HWindow, HelpPath, HELP_QUIT, 0);
    if (Font)
        DeleteObject(Font);
    ReleaseDocuments();
    TabSource::Install(nullptr);
    if (TheMainWindow == this)
        TheMainWindow = nullptr;
}

// The documents go with the main window. Its editing windows are destroyed after it, so they
// are told first that they show nothing any more.
void TavrinEdit::ReleaseDocuments() {
    PtrListIter documents(Buffers);
    for (void* item = documents.FirstItem(); item; item = documents.NextItem()) {
        auto* document = static_cast<TavEditBuffer*>(item);
        for (TavEditWindow* window = document->FirstWindow(); window;
             window = document->NextWindow())
            window->SetBuffer(nullptr);
        delete document;
    }
    Buffers.RemoveAll();
}

bool TavrinEdit::TestShellFlag(ShellBit bit) const {
    return TestFlag(&ShellFlags, bit);
}
void TavrinEdit::SetShellFlag(ShellBit bit) {
    SetFlag(&ShellFlags, bit);
}
void TavrinEdit::ClearShellFlag(ShellBit bit) {
    ClearFlag(&ShellFlags, bit);
}

void TavrinEdit::ShowInfo(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ShowBox(MB_ICONINFORMATION, format, arguments);
    va_end(arguments);
}

int TavrinEdit::AskQuestion(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int answer = ShowBox(MB_ICONQUESTION | MB_YESNO, format, arguments);
    va_end(arguments);
    return answer;
}

int TavrinEdit::AskSaveChanges(const char* name) {
    std::string text = std::string(name) + " has been modified.  Save before closing?";
    return MessageBox(nullptr, text.c_str(), Caption,
                      MB_TASKMODAL | MB_ICONQUESTION | MB_YESNOCANCEL);
}

void TavrinEdit::ReadSettings() {
    SettingsFile::Read(IniPath, Settings, LogFont);
    SetProgramCodePage(Settings.Utf8Text() ? CP_UTF8 : CP_WINDOWS_1252);
}

void TavrinEdit::WriteSettings() {
    if (!ProgramFiles::MakeSettingsFolder(IniPath) ||
        !SettingsFile::Write(IniPath, Settings, LogFont, HWindow))
        ShowInfo("Error creating the INI file '%s'.\nThe current preferences will not be saved.",
                 IniPath);
}

// A document that cannot be made, or whose first line cannot, is reported and not kept.
TavEditBuffer* TavrinEdit::CreateBuffer() {
    TavEditBuffer* buffer = new (std::nothrow) TavEditBuffer;
    if (buffer && !buffer->IsUsable()) {
        delete buffer;
        buffer = nullptr;
    }
    if (!buffer || !Buffers.AppendItem(buffer)) {
        delete buffer;
        ReportError("TavrinEdit::CreateBuffer() - Could not allocate new TavEditBuffer");
        return nullptr;
    }
    buffer->Journal.KeepIn(&Recovery);
    return buffer;
}

void TavrinEdit::DestroyBuffer(TavEditBuffer* buffer) {
    if (buffer && Buffers.RemoveItem(buffer))
        delete buffer;
}
