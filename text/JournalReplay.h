// Reads a recovery journal and puts its changes back into a document: every whole record, in
// order, each as one step to undo. It stops at the first record that is cut short, damaged, or
// does not fit the text, and at a record that says the rest is lost; nothing after that point is
// replayed.
#pragma once

#include "JournalRecords.h"

#include <cstdint>
#include <string>
#include <vector>

class EditHistory;
class TextBuffer;

class JournalReplay {
public:
    enum Outcome { Complete, RestLost };

    struct Header {
        bool Untitled = false;
        bool FileExisted = false;
        int64_t Size = 0, Seconds = 0, Nanoseconds = 0;
        std::string Name;
        // The bytes between the document's lines; empty when the journal does not say.
        std::string LineEnds;
    };

    // Reads the journal from an open file. False when it holds no whole header: there is
    // nothing to recover.
    bool Read(int file);
    // The same from bytes already in memory.
    bool Parse(std::vector<uint8_t> bytes);
    const Header& About() const { return Head; }
    // Whether the file the journal names is still as the changes found it.
    bool FileUnchanged() const;

    // Whether the journal keeps the text its changes were made on (a small file's).
    bool HasBaseText() const { return BaseLength > 0; }
    // Puts that text into an empty buffer, as a load would: nothing recorded, nothing to undo.
    bool LoadBaseText(TextBuffer& buffer) const;

    // Replays the changes into the text they were made on (the file as it was, or an empty
    // text). With a history, each record becomes one step to undo.
    Outcome Replay(TextBuffer& buffer, EditHistory* history);
    size_t RecordsReplayed() const { return Replayed; }

private:
    size_t LastFlushEnd(bool& complete) const;
    bool Apply(TextBuffer& buffer, const JournalRecords::Found& record);

    std::vector<uint8_t> Bytes;
    size_t BodyStart = 0;
    size_t BaseAt = 0, BaseLength = 0;
    Header Head;
    size_t Replayed = 0;
};
