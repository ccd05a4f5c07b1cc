// The Text popup's commands: Find, Replace (one match, or all of them), Search Again and Goto
// line, on the document of the current editing window.
#include "EditStep.h"
#include "FindDialog.h"
#include "FlagBits.h"
#include "GotoDialog.h"
#include "ProgramCharacterBounds.h"
#include "ReplaceDialog.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TextSearch.h"

#include <cstring>

char SearchText[SearchTextSize];
char ReplaceText[SearchTextSize];

namespace {

uint8_t SearchOptions(bool matchCase, bool wholeWords, bool fromTop) {
    uint8_t options = 0;
    if (matchCase)
        SetFlag(&options, TextSearch::MatchCase);
    if (wholeWords)
        SetFlag(&options, TextSearch::WholeWords);
    if (fromTop)
        SetFlag(&options, TextSearch::FromTop);
    return options;
}

uint8_t ReplaceOptions() {
    return SearchOptions(Settings.RepCaseSensitive(), Settings.RepWholeWords(),
                         Settings.RepStartAtTop());
}

} // namespace

void TavrinEdit::SayNotFound() {
    ShowInfo("Search string '%s' was not found.", SearchText);
}

// A search always starts without a selection; a match found becomes the selection and is
// brought into view.
bool TavrinEdit::FindAndShow(TavEditBuffer& document, uint8_t options) {
    document.ClearSelection();
    if (!TextSearch::FindNext(document, SearchText, options, ProgramCharacterBounds::ForSearch()))
        return false;
    CurrentWindow->MakeCursorVisible();
    return true;
}

int TavrinEdit::AskToReplace(UINT buttons) {
    return MessageBox(HWindow, "Replace this text?", Caption, buttons | MB_ICONQUESTION);
}

// Replaces the selected match, which lies on one line, with ReplaceText. When the replacement
// cannot be inserted (the document has said why) the match is put back as it was, selected, and
// the result is false.
bool TavrinEdit::ReplaceSelection(TavEditBuffer& document) {
    const TextPosition start = document.SelectionStart();
    const TextPosition end = document.SelectionEnd();
    uint16_t length = static_cast<uint16_t>(end.Column - start.Column);
    if (start.Line != end.Line || end.Column < start.Column || length >= SearchTextSize)
        return false;
    char match[SearchTextSize];
    std::memcpy(match, start.Line->Text + start.Column, length);
    bool wasModified = document.IsModified();

    EditStep step(document.History); // the match and its replacement: one step to undo
    uint16_t lineLength = start.Line->Length;
    document.DeleteSelection();
    if (start.Line->Length == lineLength) { // the deletion was refused, and the user told why
        document.SetSelection(start.Column, start.Line, end.Column, end.Line);
        return false;
    }
    if (document.InsertBytes(ReplaceText, static_cast<uint16_t>(std::strlen(ReplaceText))) == 0)
        return true;
    // The line held these bytes a moment ago, and a line keeps its room when it shrinks.
    document.InsertBytes(match, length);
    if (!wasModified)
        document.ClearModified();
    document.SetSelection(start.Column, start.Line, end.Column, end.Line);
    return false;
}

void TavrinEdit::TextFind() {
    if (!CurrentDocument())
        return;
    FindDialog dialog(this);
    if (!dialog.Execute() || dialog.Result != IDOK)
        return;
    uint8_t options = SearchOptions(Settings.FindCaseSensitive(), Settings.FindWholeWords(),
                                    Settings.FindStartAtTop());
    if (!FindAndShow(*CurrentDocument(), options))
        SayNotFound();
    SetShellFlag(FindWasLast);
}

void TavrinEdit::TextReplace() {
    if (!CurrentDocument())
        return;
    ReplaceDialog dialog(this);
    if (!dialog.Execute())
        return;
    if (dialog.Result == IDOK)
        ReplaceOnce(*CurrentDocument(), ReplaceOptions());
    else if (dialog.Result == ReplaceDialog::ReplaceAllId)
        ReplaceAll(*CurrentDocument(), ReplaceOptions());
}

// A Replace stopped at the question leaves FindWasLast as it was.
void TavrinEdit::ReplaceOnce(TavEditBuffer& document, uint8_t options) {
    if (FindAndShow(document, options)) {
        if (Settings.RepPrompt() && AskToReplace(MB_YESNOCANCEL) != IDYES)
            return;
        ReplaceSelection(document);
    } else {
        SayNotFound();
    }
    ClearShellFlag(FindWasLast);
}

// Every match from the start on, each search going on after the last match or replacement. The
// whole of Replace All happens in this one call; it ends at the first replacement that cannot be
// inserted. An empty search text matches nothing, so the loop always ends. Without the question
// the matches are not shown one by one: the window catches up with the work every
// ProgressShownMs and at the end, so a long Replace All costs what replacing costs.
void TavrinEdit::ReplaceAll(TavEditBuffer& document, uint8_t options) {
    EditStep step(document.History); // every replacement: one step to undo
    bool replacedAny = false;
    const bool prompt = Settings.RepPrompt();
    DWORD shown = GetTickCount();
    for (;;) {
        document.ClearSelection();
        if (!TextSearch::FindNext(document, SearchText, options, ProgramCharacterBounds::ForSearch()))
            break;
        ClearFlag(&options, TextSearch::FromTop);
        if (prompt) {
            CurrentWindow->MakeCursorVisible();
            int answer = AskToReplace(MB_YESNOCANCEL);
            if (answer == IDCANCEL)
                return;
            if (answer != IDYES)
                continue;
        }
        if (!ReplaceSelection(document)) {
            CurrentWindow->MakeCursorVisible();
            return;
        }
        replacedAny = true;
        if (!prompt && GetTickCount() - shown >= ProgressShownMs) {
            ShowProgress();
            shown = GetTickCount();
        }
    }
    if (!replacedAny)
        SayNotFound();
    else if (!prompt)
        CurrentWindow->MakeCursorVisible();
}

// The current window shows where a long command has come to, drawn now.
void TavrinEdit::ShowProgress() {
    CurrentWindow->MakeCursorVisible();
    UpdateWindow(HWindow);
}

// Repeats the last search command from the cursor, with the Find settings for case and whole
// words even when that command was Replace.
void TavrinEdit::TextSearchAgain() {
    TavEditBuffer* document = CurrentDocument();
    if (!document)
        return;
    uint8_t options = SearchOptions(Settings.FindCaseSensitive(), Settings.FindWholeWords(), false);
    if (!FindAndShow(*document, options)) {
        SayNotFound();
        return;
    }
    if (TestShellFlag(FindWasLast))
        return;
    if (Settings.RepPrompt() && AskToReplace(MB_YESNO) != IDYES)
        return;
    ReplaceSelection(*document);
}

// A number past the last line, however large, goes to the last line. The move clears the
// selection: one left on another line would be replaced by what is typed next, far from the caret.
void TavrinEdit::TextGotoLine() {
    if (!CurrentDocument())
        return;
    GotoDialog dialog(this);
    if (!dialog.Execute() || dialog.Result != IDOK)
        return;
    TavEditBuffer& document = *CurrentDocument();
    int64_t last = int64_t(document.LineCount) - 1;
    int64_t target = dialog.Entered - 1 < last ? dialog.Entered - 1 : last;
    document.ClearSelection();
    document.GotoLine(static_cast<LineNumber>(target));
    CurrentWindow->MakeCursorVisible();
}
