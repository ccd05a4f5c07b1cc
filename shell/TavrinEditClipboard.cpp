// The Edit popup's commands: Cut, Copy, Paste, Clear and Select All on the current document.
// Text travels through the clipboard as CF_TEXT: the bytes with CR LF between lines and one
// terminating zero, never more than ClipboardLimit bytes each way.
#include "ClipboardLineBreaks.h"
#include "EditStep.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "YError.h"

#include <cstring>

namespace {

constexpr char ClipboardBusy[] = "The clipboard could not be opened.";
constexpr uint16_t LineBreakSize = ClipboardLineBreaks::LineBreakSize;

} // namespace

// The steps Cut and Copy share. True when the clipboard took the selection; on every other path
// the clipboard keeps what it had.
bool TavrinEdit::PutSelectionOnClipboard(UINT blockFlags) {
    TavEditBuffer* document = CurrentDocument();
    if (!document || !document->HasSelection())
        return false;
    if (!OpenClipboard(HWindow)) {
        ReportError(ClipboardBusy);
        return false;
    }
    uint32_t size = document->SelectionSize(LineBreakSize);
    if (size > ClipboardLimit) {
        CloseClipboard();
        ReportError("Cannot copy more than 64K.");
        return false;
    }
    HGLOBAL block = GlobalAlloc(blockFlags, size + 1);
    char* bytes = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block)
            GlobalFree(block);
        CloseClipboard();
        return false;
    }
    const TextPosition& start = document->SelectionStart();
    CopyPosition from{start.Column, start.Line};
    ClipboardLineBreaks lineBreaks(*document);
    uint16_t copied = document->CopyOut(from, bytes, static_cast<uint16_t>(size));
    bytes[copied] = 0;
    GlobalUnlock(block);
    EmptyClipboard();
    bool taken = SetClipboardData(CF_TEXT, block) != nullptr;
    if (!taken)
        GlobalFree(block);
    CloseClipboard();
    return taken;
}

void TavrinEdit::EditCopy() {
    PutSelectionOnClipboard(GMEM_MOVEABLE);
}

// Only text the clipboard really holds is removed. One step to undo.
void TavrinEdit::EditCut() {
    if (!PutSelectionOnClipboard(GMEM_DDESHARE))
        return;
    EditStep step(CurrentDocument()->History);
    CurrentDocument()->DeleteSelection();
}

// Replaces the selection with the clipboard's text, line breaks and tabs made as the editor keeps
// them. With no editing window a new document receives the text.
void TavrinEdit::EditPaste() {
    if (!CurrentWindow)
        FileNew();
    TavEditBuffer* document = CurrentDocument();
    if (!document)
        return;
    if (!OpenClipboard(HWindow)) {
        ReportError(ClipboardBusy);
        return;
    }
    HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    const char* text = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!text) {
        CloseClipboard();
        return;
    }
    DWORD size = GlobalSize(block);
    if (size > ClipboardLimit) {
        GlobalUnlock(block);
        CloseClipboard();
        ReportError("Cannot paste more than 64K.");
        return;
    }
    // The selection removed and the text put in are one step to undo.
    EditStep step(document->History);
    document->DeleteSelection();
    // A selection whose removal would make too long a line stays, and so does the text around
    // it: inserting beside a selection would leave its ends pointing past the changed lines.
    if (!document->HasSelection()) {
        ClipboardLineBreaks lineBreaks(*document);
        uint16_t separatorState = 0;
        document->InsertTextExpandingTabs(text, static_cast<uint16_t>(strnlen(text, size)), true,
                                          separatorState);
    }
    GlobalUnlock(block);
    CloseClipboard();
}

void TavrinEdit::EditClear() {
    TavEditBuffer* document = CurrentDocument();
    if (!document || !document->HasSelection())
        return;
    EditStep step(document->History);
    document->DeleteSelection();
}

// The anchor goes to the end of the text and the extent to its start, so the cursor stays at the
// end. An empty document has nothing to select.
void TavrinEdit::EditSelectAll() {
    TavEditBuffer* document = CurrentDocument();
    if (!document)
        return;
    document->ClearSelection();
    document->BottomOfBuffer();
    document->ExtendSelection(0, document->FirstLine);
}
