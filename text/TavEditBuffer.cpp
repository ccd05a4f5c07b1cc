/*
 * Ties the text buffer to the rest of the editor: files, undo history, recovery journal, settings
 * and windows. Load and Save turn the results of DocumentFile into messages and, on success,
 * restart the journal for the path. Changes to the text arrive as codes in Notify, which first
 * updates the buffer's own state and then passes the code to each attached window through
 * UpdateWindow.
 */
#include "TavEditBuffer.h"

#include "DocumentFile.h"
#include "SettingsRecord.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "YError.h"

static const char OutOfMemoryText[] =
    "There is not enough memory to perform the requested action.\n"
    "Please close extra files or other applications and retry.";

namespace {

const CharacterRules Utf8Characters = {CharacterLength, CharacterStart, TextCells};

} // namespace

TavEditBuffer::TavEditBuffer() {
    FollowProgramCodePage();
}

void TavEditBuffer::FollowProgramCodePage() {
    // Null rules stand for a code page other than UTF-8; the rules must be set again when the code
    // page changes.
    SetCharacterRules(GetProgramCodePage() == CP_UTF8 ? &Utf8Characters : nullptr);
}

// Loading makes a new text, not a change to undo.
int TavEditBuffer::Load(const char* path) {
    return LoadAsBefore(path, Settings.UnixFiles());
}

// Loads with the line-end choice given by the caller instead of the current setting. The recorder
// is detached during the load, so the lines put in are not recorded as changes. It is attached
// again and the history emptied even when the load fails, while the journal restarts only on
// success.
int TavEditBuffer::LoadAsBefore(const char* path, bool lineFeedLines) {
    SetRecorder(nullptr);
    int result = LoadFile(path, lineFeedLines);
    SetRecorder(&History);
    History.Clear();
    if (result)
        Journal.Restart(path);
    return result;
}

int TavEditBuffer::LoadFile(const char* path, bool takeLineFeedLines) {
    ForgetCells(); // the lines counted are about to go
    bool lineFeedLines = false;
    switch (DocumentFile::Load(*this, path, takeLineFeedLines, &lineFeedLines)) {
    case DocumentFile::Done:
        return 1;
    case DocumentFile::CannotOpen:
        TavrinEdit::ShowInfo("Unable to open file '%s'.", path);
        return 0;
    case DocumentFile::IsFolder:
        TavrinEdit::ShowInfo("'%s' is a folder, not a file.", path);
        return 0;
    case DocumentFile::NotAFile:
        TavrinEdit::ShowInfo("'%s' is a device, pipe or socket, not a file.", path);
        return 0;
    case DocumentFile::LineTooLong:
        TavrinEdit::ShowInfo("The file '%s' has a line longer than %u characters and cannot be "
                             "opened.%s",
                             path, unsigned(MaxLineLength),
                             !takeLineFeedLines && lineFeedLines
                                 ? "\nIts lines end in LF alone: to open it as lines, check "
                                   "\"Unix (LF) files\" under Options, Environment."
                                 : "");
        return 0;
    case DocumentFile::OutOfMemory:
        ReportError(OutOfMemoryText);
        return 0;
    default:
        TavrinEdit::ShowInfo("The file '%s' could not be read.", path);
        return 0;
    }
}

// Returns 1 when saved, 0 when it failed, and BackupNotMade when only the backup stood in the way,
// so that the caller can tell that case apart. History and journal are touched only after a
// complete save; after a failure the text still counts as changed.
int TavEditBuffer::Save(const char* path, const char* backupPath) {
    std::string keptCopy;
    switch (DocumentFile::Save(*this, path, backupPath, &keptCopy)) {
    case DocumentFile::Done:
        History.MarkSaved();
        Journal.Restart(path);
        return 1;
    case DocumentFile::CannotCreate:
        TavrinEdit::ShowInfo("Unable to create file '%s'.", path);
        return 0;
    case DocumentFile::OutOfMemory:
        ReportError(OutOfMemoryText);
        return 0;
    case DocumentFile::BackupFailed:
        return BackupNotMade;
    case DocumentFile::CopyKept:
        TavrinEdit::ShowInfo("The file '%s' could not be written, nor put back as it was.\n"
                             "Its previous text is kept in '%s'.",
                             path, keptCopy.c_str());
        return 0;
    default:
        // A refused write is reported by the file command, which knows what it was doing.
        return 0;
    }
}

void TavEditBuffer::TakeNewFileLineEnds() {
    // With the setting off the separator is left as it stands.
    if (Settings.UnixFiles())
        SetSeparator("\n", 1);
}

// The steps before the window count is checked must run even with no window attached, or typing
// runs and counted cells would go stale. The two error codes are reported here, once for the
// buffer, and not once for each window.
void TavEditBuffer::Notify(uint16_t code) {
    // A cursor moved or a selection made by hand ends a run of typing.
    if (code == CaretMoved || code == SelectionSet || code == SelectionGrew ||
        code == SelectionShrank)
        History.EndRun();
    if (code == TextReplaced)
        ForgetCells();
    // Nothing is attached while a file loads, so loading shows nothing.
    if (WindowCount() == 0)
        return;
    if (code == OutOfMemory) {
        ReportError(OutOfMemoryText);
        return;
    }
    if (code == LineTooLong) {
        ReportError("The requested action would result in a line longer than the\n"
                    "maximum line length of %d.",
                    int(MaxLineLength));
        return;
    }
    for (TavEditWindow* window = FirstWindow(); window; window = NextWindow())
        UpdateWindow(*window, code);
}

void TavEditBuffer::UpdateWindow(TavEditWindow& window, uint16_t code) {
    switch (code) {
    case CaretMoved:
        window.UpdateCaret();
        break;
    case LineChanged:
        window.CursorLineChanged(false);
        break;
    case LineTailChanged:
        window.CursorLineChanged(true);
        break;
    case LineSplit:
        window.CursorLineSplit();
        break;
    case LinesJoined:
        window.CursorLinesJoined();
        break;
    case SelectionSet:
        // A new selection is inverted whole, from its anchor to its extent.
        window.InvertSelectionChange(Anchor, Extent);
        break;
    case SelectionGrew:
    case SelectionShrank:
        // Only the stretch between the old and the new extent is inverted. When the extent goes
        // from column 5 to 8 on one line, the columns between are switched on; going back from 8
        // to 5 inverts the same stretch and so switches them off.
        window.InvertSelectionChange(Extent, PreviousSelection.Extent);
        break;
    case SelectionCleared:
        // The stretch to restore is taken from PreviousSelection, which holds the ends as they
        // were before clearing.
        window.InvertSelectionChange(PreviousSelection.Anchor, PreviousSelection.Extent);
        break;
    case TextReplaced:
        window.TextReplaced();
        break;
    default:
        break;
    }
}
