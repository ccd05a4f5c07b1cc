/*
 * Keeps an array of line numbers and line pointers in rising order, so that LowerBound can search
 * it by halves. Inserted and Removed renumber the marks after an edit, while Append and MarkRun
 * add marks for lines already linked. The index owns the array but not the lines, and a failed
 * allocation costs only new marks.
 */
#include "LineIndex.h"

#include "TextLine.h"

#include <cstdlib>
#include <cstring>

LineIndex::~LineIndex() {
    std::free(marks_);
}

// A spacing of 0 becomes 1, as MarkRun divides by it. The array is kept for reuse.
void LineIndex::Reset(LineNumber spacing) {
    spacing_ = spacing ? spacing : 1;
    count_ = 0;
}

uint32_t LineIndex::LowerBound(LineNumber n) const {
    uint32_t low = 0, high = count_;
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        if (marks_[middle].No < n)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool LineIndex::Reserve(uint32_t total) {
    if (total <= capacity_)
        return true;
    uint32_t grown = capacity_ ? capacity_ : 64;
    while (grown < total)
        grown *= 2;
    void* moved = std::realloc(marks_, size_t(grown) * sizeof(Mark));
    // After a failed realloc the old array is still valid, so the marks already held stay usable.
    if (!moved)
        return false;
    marks_ = static_cast<Mark*>(moved);
    capacity_ = grown;
    return true;
}

bool LineIndex::Open(uint32_t i, uint32_t added) {
    if (!Reserve(count_ + added))
        return false;
    std::memmove(marks_ + i + added, marks_ + i, (count_ - i) * sizeof(Mark));
    count_ += added;
    return true;
}

void LineIndex::Inserted(TextLine* first, LineNumber at, LineNumber count, LineNumber lineCount) {
    uint32_t next = LowerBound(at);
    for (uint32_t i = next; i < count_; ++i)
        marks_[i].No += count;
    // The first line and the end bound the gaps at either end.
    LineNumber before = next ? marks_[next - 1].No : 0;
    LineNumber after = next < count_ ? marks_[next].No : lineCount;
    if (after - before > 2 * spacing_ && Open(next, 1))
        marks_[next] = {at, first};
}

// With marks at 256, 512 and 768, removing 100 lines from 500 drops the mark at 512 and moves 768
// to 668.
void LineIndex::Removed(LineNumber at, LineNumber count) {
    uint32_t first = LowerBound(at);
    uint32_t end = LowerBound(at + count);
    if (end != first) {
        std::memmove(marks_ + first, marks_ + end, (count_ - end) * sizeof(Mark));
        count_ -= end - first;
    }
    for (uint32_t i = first; i < count_; ++i)
        marks_[i].No -= count;
}

LineIndex::Mark LineIndex::Nearest(LineNumber n) const {
    uint32_t i = LowerBound(n);
    if (i == count_)
        return i ? marks_[i - 1] : Mark();
    if (i == 0 || marks_[i].No - n <= n - marks_[i - 1].No)
        return marks_[i];
    return marks_[i - 1];
}

void LineIndex::Append(TextLine* line, LineNumber no) {
    // A number not past the last mark is ignored, since it would break the order LowerBound relies
    // on.
    if ((count_ && marks_[count_ - 1].No >= no) || !Reserve(count_ + 1))
        return;
    marks_[count_++] = {no, line};
}

void LineIndex::MarkRun(TextLine* from, LineNumber fromNo, LineNumber steps) {
    // Rounded down: 600 steps at spacing 256 add two marks, 256 and 512 lines after `from`.
    uint32_t added = steps / spacing_;
    uint32_t at = LowerBound(fromNo + 1);
    // A mark inside the run would break the order; the callers never pass one.
    if (added == 0 || (at < count_ && marks_[at].No <= fromNo + steps) || !Open(at, added))
        return;
    TextLine* line = from;
    LineNumber no = fromNo;
    for (uint32_t i = 0; i < added; ++i) {
        for (LineNumber step = 0; step < spacing_; ++step)
            line = line->Next;
        no += spacing_;
        marks_[at + i] = {no, line};
    }
}

bool LineIndex::Agrees(const TextLine* first, LineNumber lineCount) const {
    const TextLine* line = first;
    LineNumber no = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        if (marks_[i].No >= lineCount || (i && marks_[i].No <= marks_[i - 1].No))
            return false;
        for (; line && no < marks_[i].No; ++no)
            line = line->Next;
        if (line != marks_[i].Line)
            return false;
    }
    return true;
}
