/*
 * Runs the file dialog from template to final choice. The constructor settles the starting
 * pattern, directory and name, and only then does Run open the box, whose messages arrive in
 * OnInit and OnCommand. The state shared by the handlers is directory_ and pattern_: a handler
 * changes them first and then calls ShowDirectory to refill the lists. Typed text, OK and a double
 * click on a file meet in ChooseTyped, which interprets the name box; only a file name goes on to
 * Decide, which checks it against the record's flags, fills choice_ and ends the dialog.
 */
#include "FileDialog.h"

#include "kernel/HostFileName.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {


// The layout, in dialog units: names on the left, directories in the middle, buttons right.
constexpr short Margin = 6;
constexpr short ColumnWidth = 100;
constexpr short LeftColumn = Margin;
constexpr short MiddleColumn = LeftColumn + ColumnWidth + 8;
// The columns add up from the left: 6, then 6 + 100 + 8 = 114, then 114 + 100 + 8 = 222.
constexpr short ButtonColumn = MiddleColumn + ColumnWidth + 8;
constexpr short ButtonWidth = 50;
constexpr short ButtonHeight = 14;
constexpr short LabelHeight = 9;
constexpr short ListTop = 32;
constexpr short ListHeight = 92;
constexpr short LowerTop = ListTop + ListHeight + 4;
constexpr short FilterListHeight = 28;
constexpr short DialogWidth = ButtonColumn + ButtonWidth + Margin;
// With LowerTop at 32 + 92 + 4 = 128, the height is 128 + 9 + 1 + 28 + 6 = 172.
constexpr short DialogHeight = LowerTop + LabelHeight + 1 + FilterListHeight + Margin;

// LBS_NOTIFY makes selections and double clicks reach OnCommand. LBS_SORT is left out on purpose:
// the lists keep the order they are filled in, and a row of the filter list must equal its index
// in filters_.
constexpr DWORD ListStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
const char Ellipsis[] = "...";

std::string WorkingDirectory() {
    // Given no buffer, getcwd allocates one of the right size, which is freed here once converted.
    char* cwd = getcwd(nullptr, 0);
    if (!cwd)
        return "/";
    std::string result = HostFileName::ToProgram(cwd);
    free(cwd);
    return result;
}

// The width of text in the control's own font.
int TextWidth(HWND control, const std::string& text) {
    HDC dc = GetDC(control);
    auto font = reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0));
    // A control that was given no font answers WM_GETFONT with null and draws in the system font,
    // so that one is measured. The previous font goes back before the DC is released.
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    SIZE size{0, 0};
    GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size.cx;
}

// A long path keeps its end, where the directory's own name is: "/home/a/b/c" becomes "...b/c".
std::string FittedPath(HWND control, const std::string& path) {
    RECT client;
    GetClientRect(control, &client);
    if (TextWidth(control, path) <= client.right)
        return path;
    // The least cut that fits, found by halving: the shown text narrows as the cut grows.
    size_t low = 1, high = path.size();
    // Cuts below low are known to be too wide, and high either fits or is the whole length, which
    // leaves just the dots. For "/home/a/b/c" with room for "...b/c": cut 6 is too wide, 9 and 8
    // fit, 7 is too wide, so low ends at 8.
    while (low < high) {
        size_t cut = (low + high) / 2;
        if (TextWidth(control, Ellipsis + path.substr(cut)) <= client.right)
            high = cut;
        else
            low = cut + 1;
    }
    // Shown from a character's start, never from inside one.
    if (GetProgramCodePage() == CP_UTF8)
        while (low < path.size() && (static_cast<unsigned char>(path[low]) & 0xC0) == 0x80)
            ++low;
    return Ellipsis + path.substr(low);
}

} // namespace

// The record is kept by reference, so it must outlive the dialog. The filter's pattern is set
// before ChooseStart, because a pattern proposed in lpstrFile replaces it.
FileDialog::FileDialog(const OPENFILENAME& record, Mode mode)
    : record_(record), mode_(mode), filters_(record) {
    title_ = record.lpstrTitle ? record.lpstrTitle : (mode == Mode::Open ? "Open" : "Save As");

    filterEntry_ = filters_.EntryForIndex(record.nFilterIndex);
    if (filterEntry_ >= 0)
        pattern_ = FilePattern(filters_.Entries()[filterEntry_].patterns);
    ChooseStart();
    BuildTemplate();
}

// The initial directory when it exists, else the working directory; then a proposed path opens
// the dialog in its directory, and a proposed pattern lists by it.
void FileDialog::ChooseStart() {
    const OPENFILENAME& record = record_;
    std::string start = WorkingDirectory();
    if (record.lpstrInitialDir && *record.lpstrInitialDir) {
        // The initial directory is interpreted against the working directory; a result of another
        // kind than ChangeDirectory is ignored and the working directory stays.
        FileNameRequest initial = FileNameRequest::Interpret(start, record.lpstrInitialDir);
        if (initial.kind == FileNameRequest::Kind::ChangeDirectory)
            start = initial.directory;
    }
    directory_ = start;
    FileNameRequest proposed = FileNameRequest::Interpret(start, FileNameRecord::Proposed(record));
    switch (proposed.kind) {
    case FileNameRequest::Kind::ChangeDirectory:
        directory_ = proposed.directory;
        break;
    case FileNameRequest::Kind::Filter:
        directory_ = proposed.directory;
        typedPattern_ = proposed.name;
        pattern_ = FilePattern(typedPattern_);
        // No entry of the filter list stands for a proposed pattern; -1 leaves that list without a
        // selection and is stored as filter index 0.
        filterEntry_ = -1;
        break;
    case FileNameRequest::Kind::File:
        if (proposed.directoryExists)
            directory_ = proposed.directory;
        // When the directory is missing, the whole proposed text goes into the name box, so that
        // the user sees the path and can correct it.
        proposedName_ = proposed.directoryExists ? proposed.name : FileNameRecord::Proposed(record);
        break;
    default:
        break;
    }
}

// The template's order is the tab order; each label comes just before the control it names, so
// its mnemonic reaches that control.
void FileDialog::BuildTemplate() {
    // Each WS_GROUP starts a new group for the arrow keys; Cancel has none, so the arrows move
    // between it and OK. SS_NOPREFIX on the directory text shows a '&' in a path as it is instead
    // of underlining the next letter.
    items_ = {
        {"Static", "File &Name:", FileNameLabel, SS_LEFT, LeftColumn, Margin, ColumnWidth,
         LabelHeight},
        {"EDIT", "", FileNameEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, LeftColumn,
         Margin + 10, ColumnWidth, 12},
        {"ListBox", "", FileList, ListStyle | WS_GROUP, LeftColumn, ListTop, ColumnWidth,
         ListHeight},
        {"Static", "List Files of &Type:", FilterLabel, SS_LEFT, LeftColumn, LowerTop, ColumnWidth,
         LabelHeight},
        {"ListBox", "", FilterList, ListStyle | WS_GROUP, LeftColumn, LowerTop + LabelHeight + 1,
         ColumnWidth, FilterListHeight},
        {"Static", "&Directories:", DirectoryLabel, SS_LEFT, MiddleColumn, Margin, ColumnWidth,
         LabelHeight},
        // The current directory may run on above the buttons: Linux paths are long.
        {"Static", "", DirectoryText, SS_LEFT | SS_NOPREFIX, MiddleColumn, Margin + 11,
         DialogWidth - Margin - MiddleColumn, LabelHeight},
        {"ListBox", "", DirectoryList, ListStyle | WS_GROUP, MiddleColumn, ListTop, ColumnWidth,
         ListHeight},
    };
    if (!(record_.Flags & OFN_HIDEREADONLY))
        items_.push_back({"Button", "&Read Only", ReadOnlyCheck,
                          BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, MiddleColumn,
                          LowerTop + LabelHeight + 1, ColumnWidth, 12});
    items_.push_back({"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, ButtonColumn,
                      ListTop, ButtonWidth, ButtonHeight});
    items_.push_back({"Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, ButtonColumn,
                      ListTop + ButtonHeight + 4, ButtonWidth, ButtonHeight});
}

// Returns once a handler calls EndDialog: OnCommand gives IDCANCEL, and Decide gives IDOK after
// filling choice_.
int FileDialog::Run() {
    return RunModal(title_.c_str(), DialogWidth, DialogHeight, items_, record_.hwndOwner);
}

void FileDialog::OnInit() {
    std::vector<std::string> descriptions;
    for (const FileFilters::Entry& entry : filters_.Entries())
        descriptions.push_back(entry.description);
    FillList(FilterList, descriptions);
    // The selection comes after the filling, since FillList empties the list and with it any
    // selection.
    SendDlgItemMessage(dialog_, FilterList, LB_SETCURSEL, static_cast<WPARAM>(filterEntry_), 0);
    CheckDlgButton(dialog_, ReadOnlyCheck, (record_.Flags & OFN_READONLY) ? BST_CHECKED : 0);
    ShowDirectory();
    if (proposedName_.empty())
        ShowPatternInNameBox();
    else
        SetDlgItemText(dialog_, FileNameEdit, proposedName_.c_str());
}

void FileDialog::OnCommand(int id, int code) {
    switch (id) {
    case IDOK:
        OnOk();
        break;
    case IDCANCEL:
        EndDialog(dialog_, IDCANCEL);
        break;
    case FileList:
        // A double click also copies the name first, because ChooseTyped reads the name box and
        // not the list.
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            int selected =
                static_cast<int>(SendDlgItemMessage(dialog_, FileList, LB_GETCURSEL, 0, 0));
            if (selected >= 0)
                SetDlgItemText(dialog_, FileNameEdit, ListText(FileList, selected).c_str());
            if (code == LBN_DBLCLK && selected >= 0)
                ChooseTyped();
        }
        break;
    case DirectoryList:
        // A single click only moves the selection; the directory changes on a double click here or
        // on Enter through OnOk.
        if (code == LBN_DBLCLK)
            EnterSelectedDirectory();
        break;
    case FilterList:
        if (code == LBN_SELCHANGE)
            UseFilterEntry(
                static_cast<int>(SendDlgItemMessage(dialog_, FilterList, LB_GETCURSEL, 0, 0)));
        break;
    default:
        break;
    }
}

// Enter in the directory list goes into the selected directory; anywhere else it takes the
// name box (which a file list selection has filled).
void FileDialog::OnOk() {
    HWND directories = GetDlgItem(dialog_, DirectoryList);
    // Enter sends IDOK while the focus stays in the list, which is how it is told apart from a
    // press of the OK button.
    if (GetFocus() == directories && SendMessage(directories, LB_GETCURSEL, 0, 0) >= 0) {
        EnterSelectedDirectory();
        return;
    }
    ChooseTyped();
}

void FileDialog::ChooseTyped() {
    // The text is interpreted anew against directory_ at each attempt, so the result reflects the
    // disk at that moment. Every outcome but an accepted file leaves the dialog open.
    FileNameRequest request = FileNameRequest::Interpret(directory_, NameText());
    switch (request.kind) {
    case FileNameRequest::Kind::Nothing:
        MessageBeep(0);
        SelectNameBox();
        break;
    case FileNameRequest::Kind::TooLong:
        // Only the first 64 bytes are quoted, to keep the message box a reasonable size.
        Warn(NameText().substr(0, 64) + "...\nThe name is too long.");
        SelectNameBox();
        break;
    case FileNameRequest::Kind::ChangeDirectory:
        // On success the pattern replaces the typed directory; on failure the typed text stays,
        // ready to be corrected.
        if (EnterDirectory(request.directory))
            ShowPatternInNameBox();
        else
            SelectNameBox();
        break;
    case FileNameRequest::Kind::Filter:
        if (request.directory == directory_ || EnterDirectory(request.directory)) {
            UsePattern(request.name);
            SendDlgItemMessage(dialog_, FilterList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
        SetDlgItemText(dialog_, FileNameEdit, request.name.c_str());
        SelectNameBox();
        break;
    case FileNameRequest::Kind::MissingDirectory:
        Warn(request.directory + "\nThis directory does not exist.\nCheck the path and try again.");
        SelectNameBox();
        break;
    case FileNameRequest::Kind::File:
        Decide(std::move(request));
        break;
    }
}

// A name without an extension takes the default one; when opening, a file that exists under
// the name as typed is taken as it is.
void FileDialog::ApplyDefaultExtension(FileNameRequest& request) const {
    if (!record_.lpstrDefExt || !*record_.lpstrDefExt)
        return;
    size_t dot = request.name.find_last_of('.');
    // A dot at position 0 does not count: with the default "txt", ".profile" becomes
    // ".profile.txt". A trailing dot does, so "notes." stays as typed.
    if (dot != std::string::npos && dot > 0)
        return;
    if (mode_ == Mode::Open && request.fileExists)
        return;
    std::string defaultExtension = record_.lpstrDefExt;
    // The caller may write the default as "txt" or ".txt"; both add a single dot.
    if (defaultExtension[0] == '.')
        defaultExtension.erase(0, 1);
    // Interpreting the longer name again refreshes fileExists, on which the checks in Decide
    // depend. If it no longer denotes a file, the name stays as typed.
    FileNameRequest extended =
        FileNameRequest::Interpret(request.directory, request.name + "." + defaultExtension);
    if (extended.kind == FileNameRequest::Kind::File)
        request = std::move(extended);
}

void FileDialog::Decide(FileNameRequest request) {
    // The extension comes first, so that the checks and questions below concern the path that will
    // be returned. Each check that fails, or question answered with no, returns without EndDialog
    // and leaves the user at the name box.
    ApplyDefaultExtension(request);
    const DWORD flags = record_.Flags;
    if (!request.directoryExists && (flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) {
        Warn(request.directory + "\nThis directory does not exist.\nCheck the path and try again.");
        SelectNameBox();
        return;
    }
    if (!request.fileExists && mode_ == Mode::Open && (flags & OFN_FILEMUSTEXIST)) {
        Warn(request.Path() + "\nThis file does not exist.\nCheck the name and try again.");
        SelectNameBox();
        return;
    }
    // When opening with OFN_FILEMUSTEXIST, a missing file has been turned away above, so this
    // question is never put for a file that must exist.
    if (!request.fileExists && (flags & OFN_CREATEPROMPT) &&
        !Ask(request.Path() + " does not exist.\nDo you want to create it?")) {
        SelectNameBox();
        return;
    }
    if (request.fileExists && mode_ == Mode::Save && (flags & OFN_OVERWRITEPROMPT) &&
        !Ask(request.Path() + " already exists.\nDo you want to replace it?")) {
        SelectNameBox();
        return;
    }
    choice_.path = request.Path();
    choice_.filterIndex = filters_.IndexForEntry(filterEntry_);
    choice_.typedPattern = typedPattern_;
    // With OFN_HIDEREADONLY there is no such box, and FileNameRecord::Store then leaves the
    // read-only flag alone.
    choice_.readOnly = IsDlgButtonChecked(dialog_, ReadOnlyCheck) == BST_CHECKED;
    EndDialog(dialog_, IDOK);
}

// False, with a message, when the directory cannot be listed; the dialog then stays where it is.
bool FileDialog::EnterDirectory(const std::string& directory) {
    // A separate listing is read first, because Read clears its lists before it tries: a failure
    // here leaves directory_, listing_ and the lists on screen untouched.
    DirectoryListing probe;
    if (!probe.Read(directory, pattern_)) {
        Warn(directory + "\nThis directory cannot be read.");
        return false;
    }
    directory_ = directory;
    ShowDirectory();
    return true;
}

void FileDialog::EnterSelectedDirectory() {
    int selected = static_cast<int>(SendDlgItemMessage(dialog_, DirectoryList, LB_GETCURSEL, 0, 0));
    if (selected < 0)
        return;
    // The selected row is passed as a relative path, so the parent entry goes in as "./..".
    FileNameRequest request =
        FileNameRequest::Interpret(directory_, "./" + ListText(DirectoryList, selected));
    if (request.kind != FileNameRequest::Kind::ChangeDirectory) {
        Warn(directory_ + "/" + ListText(DirectoryList, selected) +
             "\nThis directory does not exist any more.");
        // Listing again removes the vanished entry from the box.
        ShowDirectory();
        return;
    }
    if (!EnterDirectory(request.directory))
        return;
    ShowPatternInNameBox();
    // The list keeps a selection, so that the keyboard can go on from there.
    SendDlgItemMessage(dialog_, DirectoryList, LB_SETCURSEL, 0, 0);
}

void FileDialog::UseFilterEntry(int entry) {
    // The list box answers -1 when nothing is selected; such a value changes nothing.
    if (entry < 0 || entry >= static_cast<int>(filters_.Entries().size()))
        return;
    filterEntry_ = entry;
    // An empty typed pattern makes FileNameRecord::Store leave the caller's custom filter as it
    // was.
    typedPattern_.clear();
    pattern_ = FilePattern(filters_.Entries()[entry].patterns);
    ShowDirectory();
    // A name the user typed stays; a pattern in the box follows the new choice.
    std::string typed = NameText();
    // So "report.txt" survives a change of filter, while "*.c" or an empty box is replaced.
    if (typed.empty() || FilePattern::HasWildcards(typed))
        ShowPatternInNameBox();
}

void FileDialog::UsePattern(const std::string& patterns) {
    // Remembered apart from pattern_, since a pattern the user typed is offered to the caller's
    // custom filter when the choice is stored.
    typedPattern_ = patterns;
    pattern_ = FilePattern(patterns);
    ShowDirectory();
}

void FileDialog::ShowDirectory() {
    // Callers set directory_ and pattern_ beforehand. If the directory cannot be read, the listing
    // is empty and both boxes are cleared.
    listing_.Read(directory_, pattern_);
    FillList(FileList, listing_.Files());
    FillList(DirectoryList, listing_.Directories());
    ShowDirectoryText();
}

void FileDialog::ShowDirectoryText() {
    HWND text = GetDlgItem(dialog_, DirectoryText);
    SetWindowText(text, FittedPath(text, directory_).c_str());
}

void FileDialog::FillList(int id, const std::vector<std::string>& names) const {
    HWND list = GetDlgItem(dialog_, id);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

std::string FileDialog::ListText(int id, int index) const {
    HWND list = GetDlgItem(dialog_, id);
    // The length leaves out the terminating zero, so "src" gives 3, needs a buffer of 4 and is
    // trimmed back to 3. A bad index gives a negative length and an empty string.
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string FileDialog::NameText() const {
    HWND edit = GetDlgItem(dialog_, FileNameEdit);
    std::string text(static_cast<size_t>(GetWindowTextLength(edit)) + 1, '\0');
    int copied = GetWindowText(edit, text.data(), static_cast<int>(text.size()));
    // Trimmed to what was really copied, which also drops the terminating zero.
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

void FileDialog::ShowPatternInNameBox() const {
    SetDlgItemText(dialog_, FileNameEdit, pattern_.Text().c_str());
    SelectNameBox();
}

void FileDialog::SelectNameBox() const {
    HWND edit = GetDlgItem(dialog_, FileNameEdit);
    // Selects only when the box already has the focus, so the focus never moves. The range travels
    // in lParam: start 0 in the low word, end 0x7FFF in the high word, past the end of any
    // ordinary name.
    if (GetFocus() == edit)
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

void FileDialog::Warn(const std::string& text) const {
    MessageBox(dialog_, text.c_str(), title_.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Anything but Yes counts as a refusal, including a message box that could not be shown.
bool FileDialog::Ask(const std::string& text) const {
    return MessageBox(dialog_, text.c_str(), title_.c_str(), MB_YESNO | MB_ICONEXCLAMATION) ==
           IDYES;
}
