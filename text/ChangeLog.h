// What keeps a copy of a buffer's changes apart from its history (a journal on disk): told of
// every change the history lets through, undo and redo included.
#pragma once

#include "EditRecorder.h"

class ChangeLog {
public:
    virtual ~ChangeLog() = default;

    // The text is about to change in a way Changed is told of only afterwards.
    virtual void BeforeChange() = 0;
    // At from, the text up to removedTo was taken out and from..insertedTo put in. Told before
    // the text changes, or after it when BeforeChange came first.
    virtual void Changed(TextPlace from, TextPlace removedTo, TextPlace insertedTo) = 0;
};
