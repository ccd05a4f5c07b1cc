/*
 * Follows a mouse press on a scroll bar until its release and reports it as WM_VSCROLL or
 * WM_HSCROLL messages. A press on an arrow or the track sends one message at once and more from a
 * timer while the pointer is on that part; a thumb drag sends one whenever the position changes.
 * The release ends with SB_ENDSCROLL. Handlers run inside each send and may end the tracking, so
 * the order of sending and changing state matters.
 */
#include "ScrollTracker.h"
#include "NonClientPainter.h"
#include "UserState.h"
#include "WindowGeometry.h"
#include "backend/Backend.h"

namespace {
WPARAM CodeFor(ScrollBar::Part part) {
    switch (part) {
    case ScrollBar::Part::LineUp:
        return SB_LINEUP;
    case ScrollBar::Part::LineDown:
        return SB_LINEDOWN;
    case ScrollBar::Part::PageUp:
        return SB_PAGEUP;
    case ScrollBar::Part::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}
} // namespace

RECT ScrollTracker::BarRect() const {
    Window* w = User().WindowOf(hwnd_);
    return w ? WindowGeometry::ScrollBarRect(*w, vertical_) : RECT{};
}

POINT ScrollTracker::ToWindow(POINT screen) const {
    Window* w = User().WindowOf(hwnd_);
    if (!w)
        return screen;
    POINT origin = WindowGeometry::WindowOriginScreen(*w);
    return POINT{screen.x - origin.x, screen.y - origin.y};
}

void ScrollTracker::Start(HWND hwnd, bool vertical, POINT screen) {
    Window* w = User().WindowOf(hwnd);
    if (!w)
        return;
    // Ends any earlier tracking first, so that its repeat timer does not go on for the new press.
    Cancel();
    hwnd_ = hwnd;
    vertical_ = vertical;
    pointer_ = ToWindow(screen);
    RECT bar = BarRect();
    ScrollBar& sb = vertical ? w->vertical : w->horizontal;
    part_ = sb.HitTest(bar, pointer_);
    if (part_ == ScrollBar::Part::None) {
        hwnd_ = nullptr;
        return;
    }
    if (part_ == ScrollBar::Part::Thumb) {
        RECT thumb = sb.ThumbRect(bar);
        // Remembers where the thumb was grabbed, so that it does not jump to the pointer on the
        // first move.
        grabOffset_ = vertical ? pointer_.y - thumb.top : pointer_.x - thumb.left;
        sb.SetTrackPos(sb.Pos());
        return;
    }
    Send(CodeFor(part_), 0);
    // The handler has run by now and may have ended the tracking, in which case no timer may be
    // left behind.
    if (IsActive())
        User().timers.SetInternal(
            ScrollRepeatTimerId, FirstRepeatMs, [this] { Repeat(); },
            CurrentBackend().Milliseconds());
}

bool ScrollTracker::PointerOverPart() const {
    Window* w = User().WindowOf(hwnd_);
    if (!w)
        return false;
    const ScrollBar& sb = vertical_ ? w->vertical : w->horizontal;
    return sb.HitTest(BarRect(), pointer_) == part_;
}

void ScrollTracker::Repeat() {
    if (!IsActive())
        return;
    // After the first delay the repeat runs at its own pace.
    User().timers.SetInternal(
        ScrollRepeatTimerId, RepeatMs, [this] { Repeat(); }, CurrentBackend().Milliseconds());
    // The timer is set again before sending, so a handler that cancels also stops it. It keeps
    // running while the pointer is off the part, and scrolling resumes when the pointer returns.
    if (PointerOverPart())
        Send(CodeFor(part_), 0);
}

void ScrollTracker::HandleMouse(POINT screen, bool, bool up) {
    if (!IsActive())
        return;
    pointer_ = ToWindow(screen);
    Window* w = User().WindowOf(hwnd_);
    if (!w) {
        Cancel();
        return;
    }
    ScrollBar& sb = vertical_ ? w->vertical : w->horizontal;
    if (part_ == ScrollBar::Part::Thumb) {
        RECT bar = BarRect();
        int arrow = vertical_ ? sb.PartRect(bar, ScrollBar::Part::LineUp).bottom - bar.top
                              : sb.PartRect(bar, ScrollBar::Part::LineUp).right - bar.left;
        int offset =
            (vertical_ ? pointer_.y - bar.top : pointer_.x - bar.left) - arrow - grabOffset_;
        // For a bar starting at 0 with an arrow of 16 and a grab 4 pixels into the thumb, pointer
        // 134 gives offset 114; with room 152 and range 0 to 100 that is position 75.
        int pos = sb.PosFromThumbOffset(bar, offset);
        if (up) {
            HWND h = hwnd_;
            Cancel();
            hwnd_ = h; // Send needs it for the last two messages
            Send(SB_THUMBPOSITION, pos);
            Send(SB_ENDSCROLL, 0);
            hwnd_ = nullptr;
            return;
        }
        if (pos != sb.TrackPos()) {
            sb.SetTrackPos(pos);
            Send(SB_THUMBTRACK, pos);
        }
        return;
    }
    if (up) {
        HWND h = hwnd_;
        Cancel();
        hwnd_ = h;
        Send(SB_ENDSCROLL, 0);
        hwnd_ = nullptr;
    }
}

void ScrollTracker::EndWhereThePointerIs() {
    Window* w = User().WindowOf(hwnd_);
    if (!w) {
        Cancel();
        return;
    }
    POINT origin = WindowGeometry::WindowOriginScreen(*w);
    // The stored pointer is relative to the window, so the origin is added here and HandleMouse
    // takes it off again, seeing a release at the last known place.
    HandleMouse(POINT{origin.x + pointer_.x, origin.y + pointer_.y}, false, true);
}

void ScrollTracker::Send(WPARAM code, int pos) {
    HWND h = hwnd_;
    // The 16-bit packing of the message keeps the low word; GetScrollTrackPos has all 32 bits.
    SendMessage(h, vertical_ ? WM_VSCROLL : WM_HSCROLL, code,
                MAKELPARAM(static_cast<WORD>(pos), 0));
}

void ScrollTracker::Cancel() {
    if (hwnd_)
        User().timers.KillInternal(ScrollRepeatTimerId);
    hwnd_ = nullptr;
    part_ = ScrollBar::Part::None;
}

void ScrollTracker::WindowGone(HWND hwnd) {
    if (hwnd_ == hwnd)
        Cancel();
}
