// The clipboard (and the host's primary selection) carries CR LF whatever a document's own line
// breaks are (a file of LF lines): while one of these lives, the document's lines are copied and
// pasted with CR LF between them.
#pragma once

#include "TextBuffer.h"

#include <cstdint>
#include <cstring>

class ClipboardLineBreaks {
public:
    static constexpr uint16_t LineBreakSize = 2; // CR LF

    explicit ClipboardLineBreaks(TextBuffer& document) : Document(document) {
        Length = document.SeparatorLength;
        std::memcpy(Own, document.Separator, sizeof Own);
        Document.SetSeparator("\r\n", LineBreakSize);
    }
    ~ClipboardLineBreaks() { Document.SetSeparator(Own, Length); }
    ClipboardLineBreaks(const ClipboardLineBreaks&) = delete;
    ClipboardLineBreaks& operator=(const ClipboardLineBreaks&) = delete;

private:
    TextBuffer& Document;
    char Own[sizeof TextBuffer::Separator] = {};
    uint16_t Length = 0;
};
