/*
 * Runs the font chooser for one record: the constructor filters the families, works out the
 * starting choice and lays out the controls, and Run shows them. The edit boxes drive choice_: a
 * list selection is copied into its box, and the box's change notification updates choice_ and the
 * sample. A new face brings its own styles, of which the nearest is taken. While filling_ is set,
 * notifications are ignored. OK reads the boxes afresh, because text that names nothing listed
 * leaves choice_ as it was.
 */
#include "FontDialog.h"


#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

const char Title[] = "Font";

// The sizes listed for every face: all faces are scalable, so any other can be typed.
constexpr int ListedSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Ten points, used when the record gives no positive iPointSize.
constexpr int DefaultTenths = 100;

// The layout, in dialog units: face, style and size columns, the buttons on the right, the
// effects and the sample below.
constexpr short Margin = 6;
constexpr short FaceColumn = Margin, FaceWidth = 100;
// Each column starts from the one before it, so a change of width moves everything to its right:
// style at 112, size at 188, buttons at 232, and a dialog width of 282.
constexpr short StyleColumn = FaceColumn + FaceWidth + 6, StyleWidth = 70;
constexpr short SizeColumn = StyleColumn + StyleWidth + 6, SizeWidth = 36;
constexpr short ButtonColumn = SizeColumn + SizeWidth + 8, ButtonWidth = 44, ButtonHeight = 14;
constexpr short LabelTop = Margin, EditTop = LabelTop + 10, ListTop = EditTop + 14;
constexpr short ListHeight = 70;
constexpr short LowerTop = ListTop + ListHeight + 6, LowerHeight = 44;
constexpr short DialogWidth = ButtonColumn + ButtonWidth + Margin;
constexpr short DialogHeight = LowerTop + LowerHeight + Margin;

constexpr DWORD ListStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
constexpr DWORD EditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc)
        ReleaseDC(nullptr, dc);
    // Without a usable resolution 96 is assumed, which also keeps TenthsFromPixels from dividing
    // by zero.
    return dpi > 0 ? dpi : 96;
}

// 105 becomes "10.5" and 120 becomes "12", both forms that ReadSize takes back.
std::string SizeText(int tenths) {
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10)
        text += "." + std::to_string(tenths % 10);
    return text;
}

// Just the text is lowered, so the word must be given in lower case.
bool Contains(const std::string& text, const char* word) {
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

// The style a face that fontconfig does not list is asked for in, read from its name.
FontCatalog::Style StyleFromName(const std::string& name) {
    // An empty name becomes "Regular"; "Semi Bold Oblique" keeps its name and gets FW_BOLD and
    // italic.
    FontCatalog::Style style{name.empty() ? "Regular" : name, FW_NORMAL, false};
    if (Contains(name, "bold"))
        style.weight = FW_BOLD;
    style.italic = Contains(name, "italic") || Contains(name, "oblique");
    return style;
}

// The listed style nearest to a weight and slant: the slant matters more than the weight.
int NearestStyle(const std::vector<FontCatalog::Style>& styles, int weight, bool italic) {
    // A wrong slant costs 1000. Bold italic (700) asked of Regular 400, Bold 700 and Italic 400
    // gives distances 1300, 1000 and 300, so Italic wins. The earlier style wins a tie, and an
    // empty list gives -1.
    int best = -1, bestDistance = 0;
    for (size_t i = 0; i < styles.size(); ++i) {
        int distance =
            std::abs(styles[i].weight - weight) + (styles[i].italic != italic ? 1000 : 0);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

// The record is kept by reference and read again while the dialog runs, so it must outlive this
// object. The families have to be gathered before ChooseStart, which begins with the first of
// them.
FontDialog::FontDialog(const CHOOSEFONT& record) : record_(record) {
    const DWORD flags = record.Flags;
    for (FontCatalog::Family& family : FontCatalog::Families()) {
        // A LOGFONT cannot name a longer family.
        if (family.name.size() >= LF_FACESIZE)
            continue;
        if ((flags & CF_FIXEDPITCHONLY) && !family.fixedPitch)
            continue;
        if ((flags & CF_ANSIONLY) && !family.ansi)
            continue;
        families_.push_back(std::move(family));
    }
    // The limits may leave this list empty, as 5 to 7 points does; a size can then still be typed.
    for (int size : ListedSizes)
        if (!(flags & CF_LIMITSIZE) || (size >= record.nSizeMin && size <= record.nSizeMax))
            sizes_.push_back(size);
    if (HasFaces())
        ChooseStart();
    BuildTemplate();
}

FontDialog::~FontDialog() {
    if (sampleFont_)
        DeleteObject(sampleFont_);
}

int FontDialog::PixelsFromTenths(int tenths) {
    // There are 720 tenths of a point to the inch, and adding 360 rounds to the nearest pixel. At
    // 96 dpi 120 tenths give 16 pixels. The minimum of 1 avoids a height of 0, which would ask GDI
    // for a default size.
    return std::max(1, (tenths * ScreenDpi() + 360) / 720);
}

int FontDialog::TenthsFromPixels(int pixels) {
    int dpi = ScreenDpi();
    // The round trip is not exact: at 96 dpi 100 tenths become 13 pixels, and 13 pixels come back
    // as 98 tenths. Keep the tenths where the exact size matters.
    return std::max(1, (pixels * 720 + dpi / 2) / dpi);
}

// The caller's font when asked (by its own name, else by the face that font really is), else the
// first family; the nearest style; the size in points, rounded to a tenth.
void FontDialog::ChooseStart() {
    const DWORD flags = record_.Flags;
    // Needs at least one family, which the constructor checks before calling.
    choice_.face = families_.front().name;
    choice_.style = FontCatalog::Style{"Regular", FW_NORMAL, false};
    choice_.tenthsOfPoint = record_.iPointSize > 0 ? record_.iPointSize : DefaultTenths;
    if ((flags & CF_INITTOLOGFONTSTRUCT) && record_.lpLogFont) {
        const LOGFONT& wanted = *record_.lpLogFont;
        // The name may fill the whole array without a terminator, so its length is bounded.
        std::string named(wanted.lfFaceName, strnlen(wanted.lfFaceName, LF_FACESIZE));
        // The font is created briefly to learn its real face and its metrics. It is taken out of
        // the device context again before it is deleted.
        HFONT font = CreateFontIndirect(&wanted);
        HDC dc = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRIC metrics{};
        char real[LF_FACESIZE] = {};
        bool measured = font && GetTextMetrics(dc, &metrics);
        GetTextFace(dc, sizeof real, real);
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
        if (font)
            DeleteObject(font);
        if (FamilyIndex(named) >= 0)
            choice_.face = families_[static_cast<size_t>(FamilyIndex(named))].name;
        else if (FamilyIndex(real) >= 0)
            choice_.face = families_[static_cast<size_t>(FamilyIndex(real))].name;
        // A negative lfHeight is the character height itself; a positive one is the cell height,
        // so the internal leading is taken off the measured height. At 96 dpi, -16 and a cell of
        // 19 with a leading of 3 both mean 16 pixels, or 12 points.
        int pixels = wanted.lfHeight < 0 ? -wanted.lfHeight
                     : measured          ? metrics.tmHeight - metrics.tmInternalLeading
                                         : 0;
        // When no height could be found, the size taken from iPointSize stays.
        if (pixels > 0)
            choice_.tenthsOfPoint = TenthsFromPixels(pixels);
        // FW_DONTCARE is 0 and would otherwise pull NearestStyle towards the lightest style.
        choice_.style.weight = wanted.lfWeight == FW_DONTCARE ? FW_NORMAL : wanted.lfWeight;
        choice_.style.italic = wanted.lfItalic != 0;
        if (flags & CF_EFFECTS) {
            choice_.underline = wanted.lfUnderline != 0;
            choice_.strikeOut = wanted.lfStrikeOut != 0;
        }
    }
    if ((flags & CF_USESTYLE) && record_.lpszStyle && *record_.lpszStyle)
        choice_.style.name =
            std::string(record_.lpszStyle, strnlen(record_.lpszStyle, LF_FACESIZE));
    else
        choice_.style.name.clear(); // chosen by weight and slant when the styles are listed
    int low = (flags & CF_LIMITSIZE) ? record_.nSizeMin * 10 : MinPointSize * 10;
    int high = (flags & CF_LIMITSIZE) ? record_.nSizeMax * 10 : MaxPointSize * 10;
    // std::clamp needs low <= high; Check in ChooseFont refuses a record whose limits are the
    // other way round.
    choice_.tenthsOfPoint = std::clamp(choice_.tenthsOfPoint, low, high);
}

// The template's order is the tab order; each label comes just before the box it names, so its
// mnemonic reaches that box.
void FontDialog::BuildTemplate() {
    items_ = {
        {"Static", "&Font:", FaceLabel, SS_LEFT, FaceColumn, LabelTop, FaceWidth, 9},
        {"EDIT", "", FaceEdit, EditStyle, FaceColumn, EditTop, FaceWidth, 12},
        {"ListBox", "", FaceList, ListStyle, FaceColumn, ListTop, FaceWidth, ListHeight},
        {"Static", "Font St&yle:", StyleLabel, SS_LEFT, StyleColumn, LabelTop, StyleWidth, 9},
        {"EDIT", "", StyleEdit, EditStyle, StyleColumn, EditTop, StyleWidth, 12},
        {"ListBox", "", StyleList, ListStyle, StyleColumn, ListTop, StyleWidth, ListHeight},
        {"Static", "&Size:", SizeLabel, SS_LEFT, SizeColumn, LabelTop, SizeWidth, 9},
        {"EDIT", "", SizeEdit, EditStyle, SizeColumn, EditTop, SizeWidth, 12},
        {"ListBox", "", SizeList, ListStyle, SizeColumn, ListTop, SizeWidth, ListHeight},
    };
    // The sample takes the whole width under the columns, 218 units from 6, unless the effects
    // group stands on the left; then it starts at 112 and is 112 wide.
    short sampleLeft = FaceColumn;
    if (record_.Flags & CF_EFFECTS) {
        items_.push_back({"Button", "Effects", EffectsGroup, BS_GROUPBOX | WS_GROUP, FaceColumn,
                          LowerTop, FaceWidth, LowerHeight});
        items_.push_back({"Button", "Stri&keout", StrikeOutCheck,
                          BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, FaceColumn + 6, LowerTop + 12,
                          FaceWidth - 12, 12});
        items_.push_back({"Button", "&Underline", UnderlineCheck, BS_AUTOCHECKBOX | WS_TABSTOP,
                          FaceColumn + 6, LowerTop + 26, FaceWidth - 12, 12});
        sampleLeft = StyleColumn;
    }
    short sampleWidth = static_cast<short>(SizeColumn + SizeWidth - sampleLeft);
    items_.push_back({"Button", "Sample", SampleGroup, BS_GROUPBOX | WS_GROUP, sampleLeft, LowerTop,
                      sampleWidth, LowerHeight});
    items_.push_back({"Static", SampleString, SampleText, SS_CENTER | SS_NOPREFIX,
                      static_cast<short>(sampleLeft + 6), LowerTop + 10,
                      static_cast<short>(sampleWidth - 12), LowerHeight - 14});
    items_.push_back({"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, ButtonColumn,
                      EditTop, ButtonWidth, ButtonHeight});
    items_.push_back({"Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, ButtonColumn,
                      EditTop + ButtonHeight + 4, ButtonWidth, ButtonHeight});
}

int FontDialog::Run() {
    if (!HasFaces())
        return Failed;
    return RunModal(Title, DialogWidth, DialogHeight, items_, record_.hwndOwner);
}

void FontDialog::OnInit() {
    // Setting a box's text sends EN_CHANGE just as typing does. Without the flag TypedFace and
    // TypedSize would run on a half-filled dialog.
    filling_ = true;
    HWND faces = GetDlgItem(dialog_, FaceList);
    for (const FontCatalog::Family& family : families_)
        SendMessage(faces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.name.c_str()));
    SendMessage(faces, LB_SETCURSEL, static_cast<WPARAM>(FamilyIndex(choice_.face)), 0);
    SetText(FaceEdit, choice_.face);
    FillSizes();
    CheckDlgButton(dialog_, StrikeOutCheck, choice_.strikeOut ? BST_CHECKED : 0);
    CheckDlgButton(dialog_, UnderlineCheck, choice_.underline ? BST_CHECKED : 0);
    filling_ = false;
    // The room the template gives the sample, in the dialog's client coordinates.
    GetWindowRect(GetDlgItem(dialog_, SampleText), &sampleArea_);
    POINT corners[2] = {{sampleArea_.left, sampleArea_.top},
                        {sampleArea_.right, sampleArea_.bottom}};
    for (POINT& corner : corners)
        ScreenToClient(dialog_, &corner);
    sampleArea_ = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // Called after filling_ is cleared: FillStyles sets and clears the same flag, which does not
    // nest.
    UseFace(choice_.face);
    SendDlgItemMessage(dialog_, FaceEdit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

void FontDialog::OnCommand(int id, int code) {
    if (filling_)
        return;
    switch (id) {
    case IDOK:
        OnOk();
        break;
    case IDCANCEL:
        EndDialog(dialog_, IDCANCEL);
        break;
    case FaceList:
        // A double click counts as a selection here and does not close the dialog.
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
            ListChosen(FaceList, FaceEdit);
        break;
    case StyleList:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
            ListChosen(StyleList, StyleEdit);
        break;
    case SizeList:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
            ListChosen(SizeList, SizeEdit);
        break;
    case FaceEdit:
        if (code == EN_CHANGE)
            TypedFace();
        break;
    case StyleEdit:
        if (code == EN_CHANGE)
            TypedStyle();
        break;
    case SizeEdit:
        if (code == EN_CHANGE)
            TypedSize();
        break;
    case StrikeOutCheck:
    case UnderlineCheck:
        // Both boxes are read whichever one was clicked, so the two effects stay in step with the
        // screen.
        choice_.strikeOut = IsDlgButtonChecked(dialog_, StrikeOutCheck) == BST_CHECKED;
        choice_.underline = IsDlgButtonChecked(dialog_, UnderlineCheck) == BST_CHECKED;
        ShowSample();
        break;
    default:
        break;
    }
}

// A list's choice goes into its box, whose change notification then takes it.
void FontDialog::ListChosen(int listId, int editId) {
    HWND list = GetDlgItem(dialog_, listId);
    int selected = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives a negative value when nothing is selected.
    if (selected < 0)
        return;
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    // The extra byte is for the terminator LB_GETTEXT writes; the resize below then cuts the
    // string at it.
    std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(selected),
                reinterpret_cast<LPARAM>(text.data()));
    text.resize(strlen(text.c_str()));
    // This sends EN_CHANGE, and through OnCommand the matching Typed method updates choice_.
    SetDlgItemText(dialog_, editId, text.c_str());
}

void FontDialog::TypedFace() {
    int index = FamilyIndex(Text(FaceEdit));
    if (index < 0)
        return; // a name being typed; OK decides about it
    // LB_SETCURSEL sends no LBN_SELCHANGE, so list and box do not set each other off in a loop.
    SendDlgItemMessage(dialog_, FaceList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The face already in use is left alone, because UseFace lists the styles again and overwrites
    // the style box.
    if (strcasecmp(choice_.face.c_str(), families_[static_cast<size_t>(index)].name.c_str()) != 0)
        UseFace(families_[static_cast<size_t>(index)].name);
}

void FontDialog::TypedStyle() {
    int index = StyleIndex(Text(StyleEdit));
    // An index of -1 clears the selection, so the list does not highlight a style the box no
    // longer names.
    SendDlgItemMessage(dialog_, StyleList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index < 0)
        return;
    choice_.style = styles_[static_cast<size_t>(index)];
    ShowSample();
}

void FontDialog::TypedSize() {
    int tenths = 0;
    // Half-typed or out-of-range text leaves the list and the sample as they were. The record's
    // own limits are not applied until OK, so the sample may show a size that OK refuses.
    if (!ReadSize(tenths) || tenths < MinPointSize * 10 || tenths > MaxPointSize * 10)
        return;
    // The whole points alone are looked up: 105 finds 10, but the remainder of 5 makes the index
    // -1 and nothing is selected.
    auto listed = std::find(sizes_.begin(), sizes_.end(), tenths / 10);
    int index =
        tenths % 10 == 0 && listed != sizes_.end() ? static_cast<int>(listed - sizes_.begin()) : -1;
    SendDlgItemMessage(dialog_, SizeList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    choice_.tenthsOfPoint = tenths;
    ShowSample();
}

// Whole points with at most one decimal, blanks around allowed: "12", " 10.5".
bool FontDialog::ReadSize(int& tenths) const {
    std::string text = Text(SizeEdit);
    size_t begin = text.find_first_not_of(' '), end = text.find_last_not_of(' ');
    if (begin == std::string::npos)
        return false;
    text = text.substr(begin, end - begin + 1);
    size_t dot = text.find('.');
    // Without a dot the position is npos and substr takes the whole text. "12" gives 120 and
    // "10.5" gives 105; "12." and ".5" fail because one side of the dot is empty.
    std::string whole = text.substr(0, dot);
    std::string tenth = dot == std::string::npos ? "0" : text.substr(dot + 1);
    auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
    };
    // Four digits at most keep the number far from overflow: "9999.9" gives 99999. The range
    // itself is for the callers to check.
    if (!digits(whole) || whole.size() > 4 || !digits(tenth) || tenth.size() > 1)
        return false;
    tenths = std::atoi(whole.c_str()) * 10 + (tenth[0] - '0');
    return true;
}

void FontDialog::UseFace(const std::string& face) {
    choice_.face = face;
    int index = FamilyIndex(face);
    // A face that is not listed counts as proportional.
    choice_.fixedPitch = index >= 0 && families_[static_cast<size_t>(index)].fixedPitch;
    FillStyles();
    ShowSample();
}

// The face's own styles (four plain ones for a face typed in that is not listed); the one shown
// is the same name when the face has it, else the nearest in weight and slant.
void FontDialog::FillStyles() {
    styles_ = FamilyIndex(choice_.face) >= 0 ? FontCatalog::Styles(choice_.face)
                                             : std::vector<FontCatalog::Style>{};
    if (styles_.empty())
        styles_ = {{"Regular", FW_NORMAL, false},
                   {"Italic", FW_NORMAL, true},
                   {"Bold", FW_BOLD, false},
                   {"Bold Italic", FW_BOLD, true}};
    int index = StyleIndex(choice_.style.name);
    if (index < 0)
        index = NearestStyle(styles_, choice_.style.weight, choice_.style.italic);
    // The chosen style replaces the wanted one, so weight and slant carry over from face to face.
    // Bold on a face with just Regular becomes Regular, and the next face is matched from there.
    choice_.style = styles_[static_cast<size_t>(index)];
    // Keeps the new text in the style box from reaching TypedStyle, which would draw the sample an
    // extra time.
    filling_ = true;
    HWND list = GetDlgItem(dialog_, StyleList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const FontCatalog::Style& style : styles_)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style.name.c_str()));
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SetText(StyleEdit, choice_.style.name);
    filling_ = false;
}

// Adds to the list without clearing it, so it must run once per dialog. OnInit calls it with
// filling_ set.
void FontDialog::FillSizes() {
    HWND list = GetDlgItem(dialog_, SizeList);
    int selected = -1;
    for (size_t i = 0; i < sizes_.size(); ++i) {
        SendMessage(list, LB_ADDSTRING, 0,
                    reinterpret_cast<LPARAM>(std::to_string(sizes_[i]).c_str()));
        // A size such as 10.5 matches no entry; selected stays -1 and the box alone shows it.
        if (sizes_[i] * 10 == choice_.tenthsOfPoint)
            selected = static_cast<int>(i);
    }
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SetText(SizeEdit, SizeText(choice_.tenthsOfPoint));
}

// Checks face, style and size in that order. The first refusal returns with the dialog still open,
// though choice_ may by then hold the new face or style.
void FontDialog::OnOk() {
    const DWORD flags = record_.Flags;
    std::string face = Text(FaceEdit);
    std::string style = Text(StyleEdit); // before a new face lists its own styles
    int faceIndex = FamilyIndex(face);
    // An unlisted name is accepted unless CF_FORCEFONTEXIST is set; an empty one is refused either
    // way.
    if (faceIndex < 0 && (face.empty() || (flags & CF_FORCEFONTEXIST))) {
        Refuse("There is no font with that name.\nChoose a font from the list of fonts.", FaceEdit);
        return;
    }
    // Takes the listed spelling, so "arial" typed for "Arial" is not seen as a new face below.
    if (faceIndex >= 0)
        face = families_[static_cast<size_t>(faceIndex)].name;
    if (face != choice_.face) {
        UseFace(face);
        // UseFace has put the new face's style into the box, so the user's own text is restored.
        // It is then looked up in the new face's styles.
        SetText(StyleEdit, style);
    }

    int styleIndex = StyleIndex(style);
    if (styleIndex < 0 && (flags & CF_FORCEFONTEXIST)) {
        Refuse("There is no style of this font by that name.\nChoose a style from the list of "
               "styles.",
               StyleEdit);
        return;
    }
    choice_.style =
        styleIndex >= 0 ? styles_[static_cast<size_t>(styleIndex)] : StyleFromName(style);

    int tenths = 0;
    if (!ReadSize(tenths)) {
        Refuse("Size must be a number.", SizeEdit);
        return;
    }
    // The limits are whole points and the size is in tenths: with 8 to 72 the range is 80 to 720,
    // so 72.5 is refused.
    int low = (flags & CF_LIMITSIZE) ? record_.nSizeMin : MinPointSize;
    int high = (flags & CF_LIMITSIZE) ? record_.nSizeMax : MaxPointSize;
    if (tenths < low * 10 || tenths > high * 10) {
        Refuse("Size must be between " + std::to_string(low) + " and " + std::to_string(high) +
                   " points.",
               SizeEdit);
        return;
    }
    choice_.tenthsOfPoint = tenths;
    EndDialog(dialog_, IDOK);
}

// Ignores case and returns the first match. Callers test for -1 before using the result as an
// index.
int FontDialog::FamilyIndex(const std::string& name) const {
    for (size_t i = 0; i < families_.size(); ++i)
        if (strcasecmp(families_[i].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

int FontDialog::StyleIndex(const std::string& name) const {
    for (size_t i = 0; i < styles_.size(); ++i)
        if (strcasecmp(styles_[i].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

// Builds the same fields as Store in FontDialogApi.cpp, so that the sample shows the font the
// caller receives; change the two together.
LOGFONT FontDialog::SampleFont() const {
    LOGFONT font{};
    font.lfHeight = static_cast<int16_t>(-PixelsFromTenths(choice_.tenthsOfPoint));
    font.lfWeight = static_cast<int16_t>(choice_.style.weight);
    font.lfItalic = choice_.style.italic ? 1 : 0;
    font.lfUnderline = choice_.underline ? 1 : 0;
    font.lfStrikeOut = choice_.strikeOut ? 1 : 0;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = static_cast<BYTE>(choice_.fixedPitch ? FIXED_PITCH | FF_MODERN
                                                                 : DEFAULT_PITCH | FF_DONTCARE);
    // The record starts zeroed and one byte is held back, so the name stays terminated even when a
    // longer typed name is cut.
    strncpy(font.lfFaceName, choice_.face.c_str(), LF_FACESIZE - 1);
    return font;
}

// The sample control draws with the font as it stands; the font it drew with before goes.
void FontDialog::ShowSample() {
    LOGFONT wanted = SampleFont();
    HFONT font = CreateFontIndirect(&wanted);
    // When no font can be made, the sample keeps the one it has.
    if (!font)
        return;
    // The control must receive the new font before the old one is deleted, since it draws with
    // that handle until then.
    SendDlgItemMessage(dialog_, SampleText, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (sampleFont_)
        DeleteObject(sampleFont_);
    sampleFont_ = font;
    CentreSample();
}

// The sample's line sits in the middle of its frame; a line taller than the frame fills it.
void FontDialog::CentreSample() {
    HWND sample = GetDlgItem(dialog_, SampleText);
    HDC dc = GetDC(sample);
    HGDIOBJ previous = SelectObject(dc, sampleFont_);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(sample, dc);
    const RECT& area = sampleArea_;
    // In an area 30 high, a line of 16 starts 7 below the top; a line of 40 is cut to 30 and
    // starts at the top.
    int height = std::min<int>(metrics.tmHeight, area.bottom - area.top);
    int top = area.top + (area.bottom - area.top - height) / 2;
    MoveWindow(sample, area.left, top, area.right - area.left, height, TRUE);
    // A smaller sample uncovers part of the group box, which has to be painted again.
    InvalidateRect(GetDlgItem(dialog_, SampleGroup), nullptr, TRUE);
}

std::string FontDialog::Text(int id) const {
    HWND edit = GetDlgItem(dialog_, id);
    // GetWindowText counts the terminator in the size it is given, hence the extra byte; the
    // string is then cut to what was copied.
    std::string text(static_cast<size_t>(GetWindowTextLength(edit)) + 1, '\0');
    int copied = GetWindowText(edit, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

void FontDialog::SetText(int id, const std::string& text) {
    SetDlgItemText(dialog_, id, text.c_str());
}

// Returns to the dialog with the faulty text focused and selected, so typing replaces it. Callers
// must return without ending the dialog.
void FontDialog::Refuse(const std::string& message, int editId) const {
    MessageBox(dialog_, message.c_str(), Title, MB_OK | MB_ICONEXCLAMATION);
    HWND edit = GetDlgItem(dialog_, editId);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}
