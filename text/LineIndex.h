// Marks on a document's lines, about one every Spacing lines: a walk for a line number starts at
// the nearest mark instead of the first line or the cursor, so a far line costs what a near one
// does. Every operation that links or unlinks lines tells the index, which moves or drops the marks
// after that point, so a mark never points at a line that has left the document. Walks leave new
// marks where they found none. The index only speeds walks up: when it has no memory to grow, it
// simply holds fewer marks.
#pragma once

#include <cstdint>

class TextLine;
typedef uint32_t LineNumber;

class LineIndex {
public:
    static constexpr LineNumber DefaultSpacing = 256;

    struct Mark {
        LineNumber No = 0;
        TextLine* Line = nullptr;
    };

    LineIndex() = default;
    ~LineIndex();
    LineIndex(const LineIndex&) = delete;
    LineIndex& operator=(const LineIndex&) = delete;

    LineNumber Spacing() const { return spacing_; }
    // Drops every mark; short spacings let tests exercise the index on short documents.
    void Reset(LineNumber spacing = DefaultSpacing);
    void Clear() { count_ = 0; }
    uint32_t Count() const { return count_; }
    const Mark& At(uint32_t i) const { return marks_[i]; }

    // `count` lines, from `first`, now stand from line `at` on (the document has lineCount): the
    // marks from there move down, and when the new lines widen their gap past twice the spacing,
    // the first of them becomes a mark, so lines added one by one keep the gaps short.
    void Inserted(TextLine* first, LineNumber at, LineNumber count, LineNumber lineCount);
    // Lines at..at+count-1 left the document: their marks go, the later ones move up.
    void Removed(LineNumber at, LineNumber count);
    // The mark nearest line n; a mark with no line when there is none.
    Mark Nearest(LineNumber n) const;

    // Adds a mark past the last one (a document being built from its first line on).
    void Append(TextLine* line, LineNumber no);
    // Marks every Spacing-th line of the `steps` lines after `from` (line fromNo), which must
    // hold no mark: where a walk went, or lines just linked.
    void MarkRun(TextLine* from, LineNumber fromNo, LineNumber steps);

    // True when every mark names the line that stands at its number, in order (for the checks of
    // tests and fuzzers: it walks the whole document).
    bool Agrees(const TextLine* first, LineNumber lineCount) const;

private:
    uint32_t LowerBound(LineNumber n) const;
    bool Reserve(uint32_t total);
    // Makes room for `added` marks at position i.
    bool Open(uint32_t i, uint32_t added);

    Mark* marks_ = nullptr; // by line number
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    LineNumber spacing_ = DefaultSpacing;
};
