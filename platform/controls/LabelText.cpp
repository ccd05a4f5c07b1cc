#include "controls/LabelText.h"

#include "controls/ControlPaint.h"

LabelText::LabelText(const std::string& raw, bool prefixes) {
    shown_.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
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
    int right = x + Width(dc, begin, mark + 1);
    ControlPaint::HorizontalLine(dc, left, right, y + metrics.tmAscent + 1, GetTextColor(dc));
}

std::vector<LabelText::Line> LabelText::Wrap(HDC dc, int width) const {
    std::vector<Line> lines;
    size_t start = 0;
    const size_t size = shown_.size();
    while (start < size) {
        size_t end = start;
        size_t fits = start; // end of the last word that fits
        while (end < size && shown_[end] != '\n') {
            size_t wordEnd = end;
            while (wordEnd < size && shown_[wordEnd] == ' ')
                ++wordEnd;
            while (wordEnd < size && shown_[wordEnd] != ' ' && shown_[wordEnd] != '\n')
                ++wordEnd;
            if (fits > start && Width(dc, start, wordEnd) > width)
                break;
            fits = end = wordEnd;
        }
        if (fits == start)
            fits = end;
        lines.push_back(Line{start, fits});
        start = fits;
        while (start < size && shown_[start] == ' ')
            ++start;
        if (start < size && shown_[start] == '\n')
            ++start;
    }
    return lines;
}
