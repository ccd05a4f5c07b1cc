// Loads a whole file into an empty buffer in one pass: the bytes are scanned once, every line is
// built straight into the buffer's heap at its final size, and the lines join the buffer only once
// the file has ended, so a failure leaves the buffer as it was. A line ends at CR LF or at a lone
// CR; tabs become spaces to the next multiple of the tab width, as InsertTextExpandingTabs does.
#pragma once

#include "LineHeap.h"
#include "TextBuffer.h"

#include <cstddef>

class TextLoader {
public:
    // The file is read in pieces of at least this many bytes.
    static constexpr size_t ReadSize = 192 * 1024;

    // The loader fills a buffer that holds one empty line and separates lines with CR LF.
    static bool CanLoad(const TextBuffer& buffer);

    explicit TextLoader(TextBuffer& buffer);
    ~TextLoader();
    TextLoader(const TextLoader&) = delete;
    TextLoader& operator=(const TextLoader&) = delete;

    // False when there was no memory for the window the file is read into.
    bool IsUsable() const { return window_ != nullptr; }

    // Where the next bytes of the file go, and how many fit (at least ReadSize).
    char* Space() { return window_ + tail_; }
    size_t Room() const { return WindowSize - tail_; }
    // Builds every line that the count bytes just put at Space() complete. 0, or OutOfMemory or
    // LineTooLong; after a failure nothing more is taken and the buffer is as it was.
    int Take(size_t count);
    // The file has ended: builds its last line and gives the buffer all the lines, the cursor on
    // the first. 0, or a failure code with the buffer as it was.
    int Finish();

private:
    // The window keeps the unfinished last line (at most MaxLineLength bytes, or it is too long
    // already) ahead of the room for new bytes. The scan may look up to 63 bytes past the end.
    static constexpr size_t WindowSize = ReadSize + 65008;
    static constexpr size_t ScanSlack = 64;

    int BuildLines(size_t lineStart, size_t scanFrom, size_t end, bool lineHasTabs);
    size_t SkipLineFeed(size_t lineStart, size_t end);
    int BuildLine(const char* bytes, size_t n, bool hasTabs);
    size_t ExpandedLength(const char* bytes, size_t n) const;
    void Expand(const char* bytes, size_t n, char* out) const;
    TextLine* NewLine(uint16_t length);
    int Fail(int code);
    void ReleaseLines();

    TextBuffer& buffer_;
    LineHeap& heap_;
    LineHeap::Run run_;
    char* window_ = nullptr;
    size_t tail_ = 0; // bytes of the unfinished line at the start of the window
    bool tailHasTabs_ = false;
    bool lineFeedMayFollow_ = false; // the unfinished line is a CR's separator still open
    bool movedTab_ = false;
    bool tookBytes_ = false;
    int failure_ = 0;
    uint16_t tabWidth_;
    const char* spaces_;
    TextLine* first_ = nullptr; // the lines built so far, linked but not yet in the buffer
    TextLine* last_ = nullptr;
    LineNumber count_ = 0;
};
