/*
 * Holds a range and a position and turns them into pixel geometry for a bar rectangle that is
 * passed in each time. The sizes build on each other: the track is what the arrows leave, the
 * thumb fits in the track, and the room left over maps positions to offsets and back. Hit testing
 * uses the same part rectangles, and the last painted look is kept for comparison.
 */
#include "ScrollBar.h"

#include <algorithm>

// Takes the limits in either order and pulls the position inside: at position 80, limits 50 and 0
// give the range 0 to 50 and position 50. std::clamp needs min_ at or below max_, here and in
// SetPos.
void ScrollBar::SetRange(int minPos, int maxPos) {
    min_ = std::min(minPos, maxPos);
    max_ = std::max(minPos, maxPos);
    pos_ = std::clamp(pos_, min_, max_);
}

int ScrollBar::SetPos(int pos) {
    int old = pos_;
    pos_ = std::clamp(pos, min_, max_);
    return old;
}

int ScrollBar::ArrowSize(const RECT& bar) const {
    int length = vertical_ ? bar.bottom - bar.top : bar.right - bar.left;
    int thickness = vertical_ ? bar.right - bar.left : bar.bottom - bar.top;
    // On a bar too short for two square arrows each takes half: 16 wide and 20 long gives arrows
    // of 10 and no track.
    return std::min(thickness, length / 2);
}

int ScrollBar::ThumbSize(const RECT& bar) const {
    int thickness = vertical_ ? bar.right - bar.left : bar.bottom - bar.top;
    return std::min(thickness, TrackLength(bar));
}

int ScrollBar::TrackLength(const RECT& bar) const {
    int length = vertical_ ? bar.bottom - bar.top : bar.right - bar.left;
    return std::max(0, length - 2 * ArrowSize(bar));
}

int ScrollBar::ThumbOffset(const RECT& bar, int pos) const {
    int room = TrackLength(bar) - ThumbSize(bar);
    if (room <= 0 || !HasRange())
        return 0;
    // 64-bit arithmetic: ranges of millions of lines times pixels overflow 32 bits.
    long long span = static_cast<long long>(max_) - min_;
    // A vertical bar 16 wide and 200 long has a track of 168 and room 152, so position 50 of 0 to
    // 100 gives offset 76. The position is not clamped here.
    return static_cast<int>((static_cast<long long>(pos) - min_) * room / span);
}

int ScrollBar::PosFromThumbOffset(const RECT& bar, int offset) const {
    int room = TrackLength(bar) - ThumbSize(bar);
    if (room <= 0 || !HasRange())
        return min_;
    offset = std::clamp(offset, 0, room);
    long long span = static_cast<long long>(max_) - min_;
    // Adding half the room rounds to the nearest position: with room 152 and range 0 to 100,
    // offset 3 gives 2, where plain division would give 1.
    return static_cast<int>(min_ + (static_cast<long long>(offset) * span + room / 2) / room);
}

RECT ScrollBar::ThumbRect(const RECT& bar) const {
    int start = ArrowSize(bar) + ThumbOffset(bar, pos_);
    int size = ThumbSize(bar);
    if (vertical_)
        return RECT{bar.left, bar.top + start, bar.right, bar.top + start + size};
    return RECT{bar.left + start, bar.top, bar.left + start + size, bar.bottom};
}

RECT ScrollBar::PartRect(const RECT& bar, Part part) const {
    int arrow = ArrowSize(bar);
    RECT thumb = ThumbRect(bar);
    RECT r = bar;
    if (vertical_) {
        switch (part) {
        case Part::LineUp:
            r.bottom = bar.top + arrow;
            break;
        case Part::PageUp:
            r.top = bar.top + arrow;
            r.bottom = thumb.top;
            break;
        case Part::Thumb:
            r = thumb;
            break;
        case Part::PageDown:
            r.top = thumb.bottom;
            r.bottom = bar.bottom - arrow;
            break;
        case Part::LineDown:
            r.top = bar.bottom - arrow;
            break;
        case Part::None:
            return RECT{};
        }
    } else {
        switch (part) {
        case Part::LineUp:
            r.right = bar.left + arrow;
            break;
        case Part::PageUp:
            r.left = bar.left + arrow;
            r.right = thumb.left;
            break;
        case Part::Thumb:
            r = thumb;
            break;
        case Part::PageDown:
            r.left = thumb.right;
            r.right = bar.right - arrow;
            break;
        case Part::LineDown:
            r.left = bar.right - arrow;
            break;
        case Part::None:
            return RECT{};
        }
    }
    return r;
}

ScrollBar::Part ScrollBar::HitTest(const RECT& bar, POINT point) const {
    if (point.x < bar.left || point.x >= bar.right || point.y < bar.top || point.y >= bar.bottom)
        return Part::None;
    for (Part part : {Part::LineUp, Part::LineDown, Part::Thumb, Part::PageUp, Part::PageDown}) {
        // Without a range the thumb's place belongs to no part, though the arrows and the track
        // beyond it still respond.
        if (part == Part::Thumb && !HasRange())
            continue;
        RECT r = PartRect(bar, part);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return part;
    }
    return Part::None;
}

RECT ScrollBar::ShownThumb(const RECT& bar) const {
    return HasRange() ? PartRect(bar, Part::Thumb) : RECT{};
}

void ScrollBar::NotePainted(const RECT& bar) {
    painted_ = true;
    paintedBar_ = bar;
    paintedThumb_ = ShownThumb(bar);
}

bool ScrollBar::LooksAsPainted(const RECT& bar) const {
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // False until a first paint is noted. With room 152 and range 0 to 1000, positions 0 to 6 all
    // give offset 0 and look the same.
    return painted_ && same(bar, paintedBar_) && same(ShownThumb(bar), paintedThumb_);
}
