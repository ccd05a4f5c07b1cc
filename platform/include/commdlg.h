// The common dialogs: GetOpenFileName and GetSaveFileName browse the file system in a modal
// dialog made of the standard controls, and hand the chosen path back in an OPENFILENAME record;
// ChooseFont offers the fonts fontconfig knows and hands the choice back in a LOGFONT.
#pragma once

#include "windef.h"
#include "wingdi.h"

// ---- OPENFILENAME flags ---------------------------------------------------------------------
#define OFN_READONLY 0x00000001L             // in and out: the Read Only box is (to be) checked
#define OFN_OVERWRITEPROMPT 0x00000002L      // Save: ask before an existing file is chosen
#define OFN_HIDEREADONLY 0x00000004L         // no Read Only check box
#define OFN_NOCHANGEDIR 0x00000008L          // the process keeps its working directory
#define OFN_SHOWHELP 0x00000010L             // accepted; the dialog has no Help button
#define OFN_ENABLEHOOK 0x00000020L           // not supported: the dialog fails with CDERR_NOHOOK
#define OFN_ENABLETEMPLATE 0x00000040L       // not supported: CDERR_NOTEMPLATE
#define OFN_ENABLETEMPLATEHANDLE 0x00000080L // not supported: CDERR_NOTEMPLATE
#define OFN_NOVALIDATE 0x00000100L           // accepted and ignored
#define OFN_ALLOWMULTISELECT 0x00000200L     // accepted; one file is chosen
#define OFN_EXTENSIONDIFFERENT 0x00000400L   // out: the chosen extension is not lpstrDefExt
#define OFN_PATHMUSTEXIST 0x00000800L        // a name in a missing directory is refused
#define OFN_FILEMUSTEXIST 0x00001000L    // Open: a missing file is refused (implies PATHMUSTEXIST)
#define OFN_CREATEPROMPT 0x00002000L     // ask whether to create a missing file
#define OFN_SHAREAWARE 0x00004000L       // accepted and ignored
#define OFN_NOREADONLYRETURN 0x00008000L // accepted and ignored
#define OFN_NOTESTFILECREATE 0x00010000L // accepted and ignored

// ---- CommDlgExtendedError codes -------------------------------------------------------------
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHOOK 0x000B
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
#define CFERR_NOFONTS 0x2001
#define CFERR_MAXLESSTHANMIN 0x2002

typedef UINT (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// Strings are bytes. lpstrFilter holds pairs of zero-terminated strings (a description such as
// "Text Files (*.txt)", then its patterns separated by ';' such as "*.txt;*.doc") and ends with an
// empty string. Patterns match case-sensitively, as Linux names do; "*" and "*.*" match every
// name; names with a leading dot are listed only for a pattern that starts with a dot.
struct OPENFILENAME {
    DWORD lStructSize;       // sizeof(OPENFILENAME)
    HWND hwndOwner;          // disabled while the dialog runs; may be null
    HINSTANCE hInstance;     // unused (no custom templates)
    LPCSTR lpstrFilter;      // may be null: every file is listed
    LPSTR lpstrCustomFilter; // optional pair; its pattern is replaced by the last one typed
    DWORD nMaxCustFilter;    // size of lpstrCustomFilter in bytes
    DWORD nFilterIndex;      // 1 = the first pair of lpstrFilter, 0 = the custom pair; in and out
    LPSTR lpstrFile;         // in: a proposed name or pattern; out: the full path chosen
    DWORD nMaxFile;          // size of lpstrFile in bytes, terminating zero included
    LPSTR lpstrFileTitle;    // optional; out: the chosen name without its directory
    DWORD nMaxFileTitle;     // size of lpstrFileTitle
    LPCSTR lpstrInitialDir;  // where the dialog starts; null: the working directory
    LPCSTR lpstrTitle;       // null: "Open" or "Save As"
    DWORD Flags;             // OFN_ flags; in and out
    WORD nFileOffset;        // out: offset of the name in lpstrFile
    WORD nFileExtension;     // out: offset of the extension (after its dot), or of the final zero
    LPCSTR lpstrDefExt;      // added (with a dot) to a typed name that has no extension
    LPARAM lCustData;        // unused
    LPOFNHOOKPROC lpfnHook;  // unused (hooks are refused)
    LPCSTR lpTemplateName;   // unused
};
typedef OPENFILENAME* LPOPENFILENAME;

// Both return TRUE when a file was chosen. FALSE when the user cancelled (CommDlgExtendedError()
// is then 0) or on an error: a record that cannot be used (CDERR_...), or a chosen path longer
// than lpstrFile holds (FNERR_BUFFERTOOSMALL; the first two bytes of lpstrFile then hold the
// size needed as a WORD, when nMaxFile is at least 2). A path is never cut to fit. A name too
// long for lpstrFileTitle leaves the title empty: the path in lpstrFile is what counts.
// Unless OFN_NOCHANGEDIR is given, the working directory becomes the chosen file's directory, so
// the next dialog opens there.
BOOL GetOpenFileName(LPOPENFILENAME record);
BOOL GetSaveFileName(LPOPENFILENAME record);
// ---- CHOOSEFONT flags ------------------------------------------------------------------------
// Printer fonts are the same fontconfig faces as screen fonts: either flag (or both) lists them.
#define CF_SCREENFONTS 0x00000001L
#define CF_PRINTERFONTS 0x00000002L
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004L             // accepted; the dialog has no Help button
#define CF_ENABLEHOOK 0x00000008L           // not supported: the dialog fails with CDERR_NOHOOK
#define CF_ENABLETEMPLATE 0x00000010L       // not supported: CDERR_NOTEMPLATE
#define CF_ENABLETEMPLATEHANDLE 0x00000020L // not supported: CDERR_NOTEMPLATE
#define CF_INITTOLOGFONTSTRUCT 0x00000040L  // open on the face, style and size of *lpLogFont
#define CF_USESTYLE 0x00000080L // lpszStyle (LF_FACESIZE bytes) names the style, in and out
#define CF_EFFECTS 0x00000100L  // offer underline and strike-out (no colours: rgbColors stays)
#define CF_APPLY 0x00000200L    // accepted; there is no Apply button (it needs a hook)
#define CF_ANSIONLY 0x00000400L // only families that draw every printable Windows-1252 character
#define CF_NOVECTORFONTS 0x00000800L  // accepted and ignored
#define CF_NOSIMULATIONS 0x00001000L  // accepted: styles are always the faces that exist
#define CF_LIMITSIZE 0x00002000L      // sizes only from nSizeMin to nSizeMax points
#define CF_FIXEDPITCHONLY 0x00004000L // only fixed-pitch families
#define CF_WYSIWYG 0x00008000L        // accepted and ignored
#define CF_FORCEFONTEXIST 0x00010000L // a typed face or style that is not listed is refused
#define CF_SCALABLEONLY 0x00020000L   // accepted: every face listed is scalable
#define CF_TTONLY 0x00040000L         // accepted: every face listed is an outline font
#define CF_NOFACESEL 0x00080000L      // accepted and ignored
#define CF_NOSTYLESEL 0x00100000L     // accepted and ignored
#define CF_NOSIZESEL 0x00200000L      // accepted and ignored

// nFontType, out.
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000
#define PRINTER_FONTTYPE 0x4000
#define SIMULATED_FONTTYPE 0x8000

typedef UINT (*LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONT {
    DWORD lStructSize;      // sizeof(CHOOSEFONT)
    HWND hwndOwner;         // disabled while the dialog runs; may be null
    HDC hDC;                // unused: printer fonts are the screen's
    LPLOGFONT lpLogFont;    // required; out: the font chosen (lfHeight a character height, < 0)
    int iPointSize;         // out: the size in tenths of a point
    DWORD Flags;            // CF_ flags
    COLORREF rgbColors;     // unused (no colours are offered)
    LPARAM lCustData;       // unused
    LPCFHOOKPROC lpfnHook;  // unused (hooks are refused)
    LPCSTR lpTemplateName;  // unused
    HINSTANCE hInstance;    // unused
    LPSTR lpszStyle;        // with CF_USESTYLE: the style name, LF_FACESIZE bytes
    WORD nFontType;         // out: _FONTTYPE bits
    int nSizeMin, nSizeMax; // with CF_LIMITSIZE: the sizes allowed, in points
};
typedef CHOOSEFONT* LPCHOOSEFONT;

// TRUE when a font was chosen: *lpLogFont, iPointSize and nFontType describe it. FALSE when the
// user cancelled (CommDlgExtendedError() is then 0) or on an error: a record that cannot be used
// (CDERR_...), CF_LIMITSIZE with nSizeMin above nSizeMax (CFERR_MAXLESSTHANMIN), or no font to
// offer (CFERR_NOFONTS). Sizes are converted with the screen's LOGPIXELSY.
BOOL ChooseFont(LPCHOOSEFONT record);

// The error of the latest common dialog call, 0 when it succeeded or was cancelled.
DWORD CommDlgExtendedError();
