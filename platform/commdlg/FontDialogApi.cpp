// ChooseFont.
#include "CommDlgError.h"
#include "FontDialog.h"

#include <cstring>

namespace {

// 0 when the record can be used, else the CommDlgExtendedError code.
DWORD Check(const CHOOSEFONT* record) {
    // The order matters: null is ruled out first, and the size is checked before the other fields
    // are relied on.
    if (!record)
        return CDERR_INITIALIZATION;
    if (record->lStructSize != sizeof(CHOOSEFONT))
        return CDERR_STRUCTSIZE;
    if (!record->lpLogFont)
        return CDERR_INITIALIZATION;
    if (record->Flags & CF_ENABLEHOOK)
        return CDERR_NOHOOK;
    if (record->Flags & (CF_ENABLETEMPLATE | CF_ENABLETEMPLATEHANDLE))
        return CDERR_NOTEMPLATE;
    // CF_BOTH combines the screen and printer bits, so either one is enough.
    if (!(record->Flags & CF_BOTH))
        return CFERR_NOFONTS;
    // ChooseStart clamps between these limits and needs them in order.
    if ((record->Flags & CF_LIMITSIZE) && record->nSizeMin > record->nSizeMax)
        return CFERR_MAXLESSTHANMIN;
    return 0;
}

// The caller's LOGFONT is replaced whole, so fields not set here become zero. Twelve points at 96
// dpi store an lfHeight of -16 and an iPointSize of 120.
void Store(CHOOSEFONT& record, const FontDialog::Choice& choice) {
    LOGFONT font{};
    font.lfHeight = static_cast<int16_t>(-FontDialog::PixelsFromTenths(choice.tenthsOfPoint));
    font.lfWeight = static_cast<int16_t>(choice.style.weight);
    font.lfItalic = choice.style.italic ? 1 : 0;
    font.lfUnderline = choice.underline ? 1 : 0;
    font.lfStrikeOut = choice.strikeOut ? 1 : 0;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = static_cast<BYTE>(choice.fixedPitch ? FIXED_PITCH | FF_MODERN
                                                                : DEFAULT_PITCH | FF_DONTCARE);
    strncpy(font.lfFaceName, choice.face.c_str(), LF_FACESIZE - 1);
    *record.lpLogFont = font;
    record.iPointSize = choice.tenthsOfPoint;
    // With both kinds requested, the font is reported as a screen font.
    WORD type = (record.Flags & CF_SCREENFONTS) ? SCREEN_FONTTYPE : PRINTER_FONTTYPE;
    type |= choice.style.weight >= FW_SEMIBOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE;
    if (choice.style.italic)
        type |= ITALIC_FONTTYPE;
    record.nFontType = type;
    // The caller's buffer must hold LF_FACESIZE bytes: strncpy pads up to the last, which takes
    // the terminator.
    if ((record.Flags & CF_USESTYLE) && record.lpszStyle) {
        strncpy(record.lpszStyle, choice.style.name.c_str(), LF_FACESIZE - 1);
        record.lpszStyle[LF_FACESIZE - 1] = '\0';
    }
}

} // namespace

BOOL ChooseFont(LPCHOOSEFONT record) {
    // Also clears the previous code, so a cancelled dialog returns FALSE with the code at 0.
    CommDlgError::Set(Check(record));
    if (CommDlgError::Last())
        return FALSE;
    // Exceptions stop here and become an error code, because callers expect a plain BOOL.
    try {
        FontDialog dialog(*record);
        if (!dialog.HasFaces()) {
            CommDlgError::Set(CFERR_NOFONTS);
            return FALSE;
        }
        int result = dialog.Run();
        if (result == FontDialog::Failed) {
            CommDlgError::Set(CDERR_DIALOGFAILURE);
            return FALSE;
        }
        if (result != IDOK)
            return FALSE;
        // Reached for IDOK alone, so cancelling leaves the caller's record unwritten.
        Store(*record, dialog.Chosen());
        return TRUE;
    } catch (...) {
        CommDlgError::Set(CDERR_DIALOGFAILURE);
        return FALSE;
    }
}
