// What a buffer tells whoever keeps the history of its changes. Each change is told after the
// buffer has made sure that its own part cannot fail and before any text changes, so that a
// change whose record cannot be kept is refused (out of memory) and none is made without one.
#pragma once

#include "TextLine.h"

#include <cstdint>

// A place in the text by number, stable while the changes after it are undone.
struct TextPlace {
    uint32_t LineNo = 0;
    uint16_t Column = 0;

    bool operator==(const TextPlace& other) const {
        return LineNo == other.LineNo && Column == other.Column;
    }
};

class EditRecorder {
public:
    enum Change : uint8_t {
        Typed,            // bytes put into the current line
        LineBroken,       // Enter
        DeletedBack,      // Backspace
        DeletedForward,   // Delete
        SelectionDeleted, // the selection removed
        TextInserted,     // a block of text that may hold line breaks
    };

    virtual ~EditRecorder() = default;

    // The text from..to is about to be put in. False refuses the change.
    virtual bool RecordInsert(Change change, TextPlace from, TextPlace to) = 0;
    // The text from..to is about to be taken out: `bytes` are what it takes from its first line;
    // the whole lines below (first..last, none for a change within one line) the buffer unlinks
    // and hands over instead of releasing them, the last one cut at to.Column. False refuses the
    // change, and then the lines stay the buffer's.
    virtual bool RecordRemove(Change change, TextPlace from, TextPlace to, const char* bytes,
                              uint16_t n, TextLine* first, TextLine* last) = 0;
};
