// The host's primary selection, as desktop programs share it: a selection made in an editing
// window is offered to other programs once the hand that made it lets go, and the middle button
// pastes what was selected last, wherever it was, as one step to undo.
#pragma once

#include "TextBuffer.h"

class TavEditBuffer;

class PrimarySelection {
public:
    // Offers the document's selection when it is new and no longer being made (no button, no
    // Shift held). A selection larger than the clipboard takes is not offered.
    void Offer(TavEditBuffer* document);
    // Puts the host's primary selection in at the document's cursor, replacing its selection,
    // as Paste puts in the clipboard's text.
    static void Paste(TavEditBuffer* document);

private:
    // The selection last offered: its document and its two ends.
    const TavEditBuffer* OfferedDocument = nullptr;
    TextPosition OfferedAnchor;
    TextPosition OfferedExtent;

    bool IsOffered(const TavEditBuffer& document) const;
};
