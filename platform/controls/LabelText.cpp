/*
 * Strips the ampersand markers from a label's text, then measures, wraps and draws what is left.
 * The constructor settles the shown text and the place of the marked character; the other methods
 * work on half-open byte ranges of that text. Wrap cuts it into such ranges for a given width, and
 * Draw takes one range and underlines the marked character if it lies inside.
 */
#include "controls/LabelText.h"

#include "ControlPaint.h"

#include <algorithm>

LabelText::LabelText(const std::string& raw, bool prefixes) {
    shown_.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // "Save && E&xit" is shown as "Save & Exit" with mnemonic_ 8. The first marked character
        // wins, and a lone & at the very end stays as text.
        if (prefixes && raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != '&' && mnemonic_ < 0)
                mnemonic_ = static_cast<int>(shown_.size());
        }
        shown_.push_back(raw[i]);
    }
}

int LabelText::Width(HDC dc, size_t begin, size_t end) const {
    if (end <= begin)
        return 0;
    SIZE size{};
    GetTextExtentPoint(dc, shown_.data() + begin, static_cast<int>(end - begin), &size);
    return size.cx;
}

void LabelText::Draw(HDC dc, int x, int y, size_t begin, size_t end) const {
    if (end <= begin)
        return;
    TextOut(dc, x, y, shown_.data() + begin, static_cast<int>(end - begin));
    size_t mark = static_cast<size_t>(mnemonic_);
    if (mnemonic_ < 0 || mark < begin || mark >= end)
        return;
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    int left = x + Width(dc, begin, mark);
    int right = x + Width(dc, begin, CharacterEnd(mark));
    ControlPaint::HorizontalLine(dc, left, right, y + metrics.tmAscent + 1, GetTextColor(dc));
}

std::vector<LabelText::Line> LabelText::Wrap(HDC dc, int width) const {
    std::vector<Line> lines;
    const size_t size = shown_.size();
    auto isBreak = [&](size_t i) { return shown_[i] == '\n' || shown_[i] == '\r'; };
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && !isBreak(end)) {
            // A word is measured together with the spaces before it. When it does not fit, the
            // line ends before those spaces and the next line starts after them.
            size_t wordEnd = end;
            while (wordEnd < size && shown_[wordEnd] == ' ')
                ++wordEnd;
            while (wordEnd < size && shown_[wordEnd] != ' ' && !isBreak(wordEnd))
                ++wordEnd;
            if (Width(dc, start, wordEnd) > width) {
                // A word wider than the whole line (a long path) is broken where it must be.
                if (end == start)
                    end = std::max(CharacterEnd(start), LastFitting(dc, start, wordEnd, width));
                break;
            }
            end = wordEnd;
        }
        lines.push_back(Line{start, end});
        start = end;
        while (start < size && shown_[start] == ' ')
            ++start;
        // One line break: LF, CR or CR LF.
        if (start < size && shown_[start] == '\r') {
            // The text a, CR LF, LF, b gives the ranges {0,1}, {3,3} and {4,5}, so an empty line
            // is kept.
            ++start;
            if (start < size && shown_[start] == '\n')
                ++start;
        } else if (start < size && shown_[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

size_t LabelText::CharacterEnd(size_t at) const {
    if (GetProgramCodePage() != CP_UTF8 || at >= shown_.size())
        return at + 1;
    return at + static_cast<size_t>(CharacterLength(shown_.data() + at,
                                                    static_cast<int>(shown_.size() - at), nullptr));
}

// Returns begin when not even one character fits; Wrap then takes a whole character anyway, or its
// loop would never advance.
size_t LabelText::LastFitting(HDC dc, size_t begin, size_t end, int width) const {
    if (GetProgramCodePage() == CP_UTF8) {
        // Whole characters only; a character's width does not depend on its neighbours.
        int used = 0;
        size_t at = begin;
        while (at < end) {
            size_t next = std::min(end, CharacterEnd(at));
            used += Width(dc, at, next);
            if (used > width)
                break;
            at = next;
        }
        return at;
    }
    // The longest run from begin that fits, by bisection: widths grow with the run.
    size_t low = begin, high = end;
    while (low < high) {
        // Rounded up so that low = middle always makes progress: with low 3 and high 4, rounding
        // down would try 3 for ever.
        size_t middle = low + (high - low + 1) / 2;
        if (Width(dc, begin, middle) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}
