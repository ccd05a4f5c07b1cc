// The state of a window's standard scroll bar: 32-bit range and position, the thumb position
// while it is dragged, and the geometry of its parts. Whether the bar shows is the window's
// WS_VSCROLL/WS_HSCROLL style bit, as Windows keeps it.
#pragma once

#include "windef.h"

class ScrollBar {
public:
    enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

    explicit ScrollBar(bool vertical) : vertical_(vertical) {}

    bool IsVertical() const { return vertical_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Pos() const { return pos_; }
    bool HasRange() const { return max_ > min_; }
    void SetRange(int minPos, int maxPos);
    // Returns the previous position; the position is kept within the range.
    int SetPos(int pos);
    int TrackPos() const { return trackPos_; }
    void SetTrackPos(int pos) { trackPos_ = pos; }

    // Geometry within the bar's rectangle `bar` (window coordinates).
    RECT ThumbRect(const RECT& bar) const;
    Part HitTest(const RECT& bar, POINT point) const;
    RECT PartRect(const RECT& bar, Part part) const;
    // The position a thumb whose leading edge sits at `offset` pixels into the track stands for.
    int PosFromThumbOffset(const RECT& bar, int offset) const;
    int ThumbOffset(const RECT& bar, int pos) const;

    // What a paint of the bar at `bar` showed; a bar that would look the same again (same place,
    // same thumb) needs no repaint when only its position changed.
    void NotePainted(const RECT& bar);
    bool LooksAsPainted(const RECT& bar) const;

private:
    RECT ShownThumb(const RECT& bar) const; // empty without a range: no thumb is drawn

    int ArrowSize(const RECT& bar) const;
    int TrackLength(const RECT& bar) const;
    int ThumbSize(const RECT& bar) const;

    bool vertical_;
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int trackPos_ = 0;
    bool painted_ = false;
    RECT paintedBar_{};
    RECT paintedThumb_{};
};
