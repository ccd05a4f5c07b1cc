// Loads a whole file into an empty buffer in one pass: the bytes are scanned once, every line is
// built straight into the buffer's heap at its final size, and the lines join the buffer only once
// the file has ended, so a failure leaves the buffer as it was. A line ends at CR LF or at a lone
// CR; tabs become spaces to the next multiple of the tab width (in cells when the buffer's bytes
// make characters), as InsertTextExpandingTabs does.
// A buffer whose separator is LF takes the file as LF lines: a line ends at each LF, and a CR is a
// byte of the text, also a CR right before an LF once the file has shown an LF alone.
#pragma once

#include "LineHeap.h"
#include "PagePrefaulter.h"
#include "TextBuffer.h"

#include <cstddef>
#include <cstdint>

class TextLoader {
public:
    // The file is read in pieces of at most this many bytes, into two windows in turn: the
    // unfinished last line of one piece is copied in front of the other window, so no piece is
    // ever moved.
    static constexpr size_t ReadSize = 256 * 1024;

    // The loader fills a buffer that holds one empty line and separates lines with CR LF. The
    // caller may then make LF its separator, to take the file as LF lines.
    static bool CanLoad(const TextBuffer& buffer);
    // Take or Finish: the buffer separates lines with LF, but the file holds a CR LF before any
    // LF alone, or no LF at all, so it is not taken for a file of LF lines.
    static constexpr int NotLineFeedFile = 100;

    // Take or Finish: the buffer separates lines with CR LF and watches for LF alone, and the
    // file holds one.
    static constexpr int LoneLineFeedFound = 101;
    // Taken as CR LF lines, the file is watched for an LF alone (not after a CR): one ends the
    // load with LoneLineFeedFound.
    void WatchForLoneLineFeeds() { watchLineFeeds_ = !lineFeedFile_; }

    // A file's bytes, piece after piece, looked through for an LF alone (one with no CR before
    // it); the look stops where a line without CR or LF grows longer than the longest line, which
    // no way of taking the file could load.
    struct LineEndScan {
        char Previous = 0;       // the last byte of the pieces before
        size_t SinceLineEnd = 0; // bytes after their last CR or LF
    };
    enum ScanResult { KeepScanning, LoneLineFeed, TooLongLine };
    static ScanResult ScanLineEnds(const char* bytes, size_t n, LineEndScan& scan);

    explicit TextLoader(TextBuffer& buffer);
    ~TextLoader();
    TextLoader(const TextLoader&) = delete;
    TextLoader& operator=(const TextLoader&) = delete;

    // The file is known to hold an LF alone (found further on than a CR LF): it is taken as LF
    // lines whatever comes first, every CR a byte of its line.
    void TakeCrLfAsText() { loneLineFeedSeen_ = true; }

    // False when there was no memory for the windows the file is read into.
    bool IsUsable() const { return windows_ != nullptr; }

    // Where the bytes of the file go: ReadSize bytes in window 0 or 1. Pieces go to the two
    // windows in turn, starting with 0: the next piece belongs in NextWindow().
    char* ReadArea(unsigned window) { return windows_ + window % 2 * WindowSize + TailRoom; }
    unsigned NextWindow() const { return nextWindow_; }
    // Builds every line that the count bytes just put in NextWindow() complete. 0, or OutOfMemory
    // or LineTooLong; after a failure nothing more is taken and the buffer is as it was.
    int Take(size_t count);
    // The file has ended: builds its last line and gives the buffer all the lines, the cursor on
    // the first. 0, or a failure code with the buffer as it was.
    int Finish();

private:
    // Ahead of its read area each window has room for the unfinished line of the other (at most
    // MaxLineLength bytes, or it is too long already); the scan may look up to 63 bytes past the
    // end of the read area.
    static constexpr size_t TailRoom = 65008;
    static constexpr size_t ScanSlack = 64;
    static constexpr size_t WindowSize = TailRoom + ReadSize + ScanSlack;
    // The masks of one piece's bytes, 64 bytes a word; they follow the two windows.
    static constexpr size_t MaskWords = ReadSize / 64;
    static constexpr size_t WorkSize = 2 * WindowSize + 2 * MaskWords * sizeof(uint64_t);

    int BuildLines(size_t lineStart, size_t scanFrom, size_t end, size_t lineTabs);
    size_t SkipLineFeed(size_t lineStart, size_t end);
    int BuildLine(const char* bytes, size_t n, bool hasTabs);
    bool HasLoneLineFeed(const char* bytes, size_t n) const;
    bool CutLine(const char* bytes, size_t n, size_t tabs);
    void Append(TextLine* line);
    size_t ExpandedLength(const char* bytes, size_t n) const;
    void Expand(const char* bytes, size_t n, char* out) const;
    size_t RunCells(const char* bytes, size_t n) const;
    TextLine* NewLine(uint16_t length);
    void PrepareChunks();
    int Fail(int code);
    void ReleaseLines();
    void ReleaseWindows();

    TextBuffer& buffer_;
    LineHeap& heap_;
    LineHeap::Run run_;
    PagePrefaulter prefaulter_;   // readies the chunk the run moves to next
    const CharacterRules* rules_; // how bytes make characters; none: a byte is a cell
    char* windows_ = nullptr;
    uint64_t* crMasks_ = nullptr;
    uint64_t* tabMasks_ = nullptr;
    bool lineFeedFile_;              // lines end at LF, not at CR
    bool loneLineFeedSeen_ = false;  // an LF with no CR before it: a later CR LF keeps its CR
    bool watchLineFeeds_ = false;    // CR LF lines: an LF alone ends the load
    unsigned nextWindow_ = 0;        // the window whose piece comes next
    char* text_ = nullptr;           // the piece being taken, its unfinished line in front
    size_t tail_ = 0;                // bytes of the unfinished line, in front of nextWindow_
    size_t tailTabs_ = 0;            // TABs in it
    bool lineFeedMayFollow_ = false; // the last piece ended with a CR
    bool tookBytes_ = false;
    int failure_ = 0;
    uint16_t tabWidth_;
    const char* spaces_;
    TextLine* first_ = nullptr; // the lines built so far, linked but not yet in the buffer
    TextLine* last_ = nullptr;
    LineNumber count_ = 0;
    LineNumber nextMark_; // the next line to mark in the buffer's index
};
