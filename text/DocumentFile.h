// A text buffer as a file of bytes: lines with CR LF between them, tabs expanded on the way in.
// Saving never leaves less on disk than there was: the new bytes go to a file of their own beside
// the target, which replaces the target only once every byte is written and flushed.
// Both call LongWorkGoesOn after every piece read or written, so that a long one shows it is
// working.
#pragma once

#include "TextBuffer.h"

#include <string>

class DocumentFile {
public:
    enum Result {
        Done,
        CannotOpen,       // the file could not be opened for reading
        IsFolder,         // the name is a folder's
        NotAFile,         // a device, a pipe or a socket: reading it could wait or run for ever
        ReadFailed,       // a read reported an error; it is never taken as data
        LineTooLong,      // a line of the file is longer than the longest line
        OutOfMemory,      // the text did not fit in memory
        CannotCreate,     // no file could be made where the target lies
        WriteFailed,      // the disk refused bytes; the target is as it was
        BackupFailed,     // the old file could not be kept under the backup name; nothing written
        CopyKept,         // a rewrite in place failed and so did putting the old bytes back: they
                          // are kept in a copy, whose name is given back
        NotLineFeedLines, // inside Load only: the file is not one of LF lines; never returned
        LineFeedLines,    // inside Load only: taken as CR LF lines, it holds an LF alone
    };

    static constexpr uint16_t BlockSize = 32000;

    // Reads the file into an empty buffer, puts the cursor at the start and notifies TextReplaced.
    // On failure the buffer is as it was (one that TextLoader cannot fill holds part of the file)
    // and is to be discarded. With lineFeedLines, a file that holds an LF alone (no CR before it)
    // is taken as LF lines, a CR before an LF a byte of its line, and the buffer keeps LF as its
    // separator so that it is saved the same way. Only a
    // regular file is read. On LineTooLong, `readLineFeedLines` tells whether the bytes read up
    // to the over-long line hold LF lines; nothing past them is read to tell it.
    static Result Load(TextBuffer& buffer, const char* path, bool lineFeedLines = false,
                       bool* readLineFeedLines = nullptr);
    // Whether the file's first `limit` bytes hold lines that end in LF alone: an LF with no CR
    // before it.
    static bool HoldsLineFeedLines(const char* path, uint64_t limit);

    // Writes the buffer to path. A symbolic link is followed to the file it names. A file the
    // user may not write, or with no write bit for anyone, is refused (CannotCreate), as creating
    // it would be. The new bytes go to
    // a new file with the old one's owner, group, extended attributes (access lists included)
    // and permissions from its first byte, which replaces the old file once written; a file that
    // must stay the same file (other hard links, a folder the user may not write, an owner or an
    // attribute the user may not give) is rewritten in place from a copy of its old bytes. With a
    // backup path, the old file is kept there (an older backup is replaced), unless that path is
    // the document's own file; when the backup cannot be made nothing is written. A failed write
    // leaves the target as it was, except CopyKept.
    static Result Save(const TextBuffer& buffer, const char* path, const char* backupPath = nullptr,
                       std::string* keptCopy = nullptr);
};
