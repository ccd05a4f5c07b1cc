#include "PrimarySelection.h"

#include "ClipboardLineBreaks.h"
#include "EditStep.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "YError.h"

#include <cstdlib>
#include <cstring>

namespace {

bool SamePosition(const TextPosition& a, const TextPosition& b) {
    return a.Line == b.Line && a.LineNo == b.LineNo && a.Column == b.Column;
}

// The selection's size with CR LF line breaks, counted only as far as the clipboard's limit: a
// selection of a whole large file is not walked to the end to learn that it is too large.
uint32_t SizeUpToLimit(const TextBuffer& document) {
    const TextPosition& start = document.SelectionStart();
    const TextPosition& end = document.SelectionEnd();
    uint32_t size = 0;
    uint16_t column = start.Column;
    for (const TextLine* line = start.Line; line && line != end.Line; line = line->Next) {
        if (column < line->Length)
            size += line->Length - column;
        size += ClipboardLineBreaks::LineBreakSize;
        column = 0;
        if (size > ClipboardLimit)
            return size;
    }
    return size + (end.Column > column ? end.Column - column : 0);
}

} // namespace

bool PrimarySelection::IsOffered(const TavEditBuffer& document) const {
    return OfferedDocument == &document && SamePosition(OfferedAnchor, document.Anchor) &&
           SamePosition(OfferedExtent, document.Extent);
}

void PrimarySelection::Offer(TavEditBuffer* document) {
    if (!document || !document->HasSelection() || IsOffered(*document) ||
        GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_SHIFT) < 0)
        return;
    OfferedDocument = document;
    OfferedAnchor = document->Anchor;
    OfferedExtent = document->Extent;
    uint32_t size = SizeUpToLimit(*document);
    if (size > ClipboardLimit)
        return;
    char* bytes = static_cast<char*>(std::malloc(size + 1));
    if (!bytes)
        return; // the host keeps what it had; nothing of the document is touched
    const TextPosition& start = document->SelectionStart();
    CopyPosition from{start.Column, start.Line};
    uint16_t copied = 0;
    {
        ClipboardLineBreaks lineBreaks(*document);
        copied = document->CopyOut(from, bytes, static_cast<uint16_t>(size));
    }
    SetPrimarySelectionText(bytes, copied);
    std::free(bytes);
}

void PrimarySelection::Paste(TavEditBuffer* document) {
    if (!document)
        return;
    char* text = static_cast<char*>(std::malloc(ClipboardLimit + 1));
    if (!text) {
        ReportError("PrimarySelection::Paste() - Could not allocate the selection's text");
        return;
    }
    DWORD size = GetPrimarySelectionText(text, ClipboardLimit + 1);
    // As for the clipboard, the text and its terminating zero must fit in the limit.
    if (size >= ClipboardLimit) {
        std::free(text);
        ReportError("Cannot paste more than 64K.");
        return;
    }
    if (size > 0) {
        EditStep step(document->History);
        document->DeleteSelection();
        if (!document->HasSelection()) {
            ClipboardLineBreaks lineBreaks(*document);
            uint16_t separatorState = 0;
            document->InsertTextExpandingTabs(text, static_cast<uint16_t>(strnlen(text, size)),
                                              true, separatorState);
        }
    }
    std::free(text);
}
