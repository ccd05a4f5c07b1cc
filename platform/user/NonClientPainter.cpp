/*
 * Draws a window's non-client parts through a DC that covers the whole window. Paint redraws every
 * part the window has, while the other public painters redraw one; both routes end in the same
 * private helpers, which take a ready DC. Positions come from WindowGeometry and colours from
 * GetSysColor at each call, so nothing is cached here. MenuBarItemRects needs no window DC, and
 * the menu bar painter takes its item positions from it.
 */
#include "NonClientPainter.h"
#include "MenuTracker.h"
#include "PaintManager.h"
#include "UiPaint.h"
#include "UserState.h"
#include "WindowGeometry.h"

namespace {
// Holds a whole-window DC for one scope and releases it on every way out. Copying is deleted
// because two owners would release the same DC twice. The DC may be null, so callers test get()
// before drawing.
class WindowDC {
public:
    explicit WindowDC(Window& w) : dc_(PaintManager::WholeWindowDC(w)) {}
    ~WindowDC() {
        if (dc_)
            PaintManager::ReleaseDC(dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// A scratch DC for measuring text when no window is drawn.
class MeasureDC {
public:
    // The null window must be given again in the destructor: ReleaseDC deletes the DC of no window
    // but hands the others to PaintManager.
    MeasureDC() : dc_(GetDC(nullptr)) {}
    ~MeasureDC() {
        if (dc_)
            ReleaseDC(nullptr, dc_);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// A child window has the look of the top-level window it sits in, since only that one is compared
// with the active handle.
bool IsActiveFrame(const Window& w) {
    const Window* top = WindowGeometry::TopLevelOf(const_cast<Window*>(&w));
    return top && top->handle == User().Active();
}
} // namespace

void NonClientPainter::Paint(Window& w) {
    // Cleared before the early returns, so the mark goes even when the window is not showing or
    // yields no DC.
    w.frameDirty = false;
    if (!WindowGeometry::IsShowing(w))
        return;
    WindowDC dc(w);
    if (!dc.get())
        return;
    PaintFrame(w, dc.get());
    if (WindowGeometry::CaptionHeight(w) > 0)
        PaintCaptionOn(w, dc.get());
    if (WindowGeometry::MenuBarHeight(w) > 0)
        PaintMenuBarOn(w, dc.get());
    if (w.style & WS_VSCROLL)
        PaintScrollBarOn(w, dc.get(), true);
    if (w.style & WS_HSCROLL)
        PaintScrollBarOn(w, dc.get(), false);
    // Neither bar covers the corner where they meet. The square takes its columns from the
    // vertical bar and its rows from the horizontal one: with v spanning x 184 to 200 and h
    // spanning y 134 to 150, it is (184, 134) to (200, 150).
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        RECT v = WindowGeometry::ScrollBarRect(w, true);
        RECT h = WindowGeometry::ScrollBarRect(w, false);
        UiPaint::Fill(dc.get(), RECT{v.left, h.top, v.right, h.bottom}, GetSysColor(COLOR_BTNFACE));
    }
}

void NonClientPainter::PaintCaption(Window& w) {
    if (!WindowGeometry::IsShowing(w))
        return;
    WindowDC dc(w);
    if (dc.get())
        PaintCaptionOn(w, dc.get());
}

void NonClientPainter::PaintMenuBar(Window& w) {
    if (!WindowGeometry::IsShowing(w) || WindowGeometry::MenuBarHeight(w) == 0)
        return;
    WindowDC dc(w);
    if (dc.get())
        PaintMenuBarOn(w, dc.get());
}

void NonClientPainter::PaintScrollBar(Window& w, bool vertical) {
    if (!WindowGeometry::IsShowing(w))
        return;
    WindowDC dc(w);
    if (dc.get())
        PaintScrollBarOn(w, dc.get(), vertical);
}

void NonClientPainter::PaintFrame(Window& w, HDC dc) {
    int frame = WindowGeometry::FrameWidth(w);
    if (frame == 0)
        return;
    RECT outer{0, 0, w.Width(), w.Height()};
    COLORREF edge = GetSysColor(COLOR_WINDOWFRAME);
    if (frame == 1) {
        UiPaint::Frame(dc, outer, edge);
        return;
    }
    // A sizing or dialog frame: a dark outline, the border colour, and a dark inner line.
    COLORREF fill = GetSysColor(IsActiveFrame(w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    // Right and bottom are exclusive. With frame 4 in a 100 x 60 window, inner is (3, 3, 97, 57),
    // so the ring is the outermost 3 pixels on each side and the inner line starts at the fourth.
    // The outlines are drawn after the fill, which covers the window's edge pixels too.
    RECT inner{frame - 1, frame - 1, w.Width() - frame + 1, w.Height() - frame + 1};
    Region ring(outer);
    ring.Subtract(inner);
    for (const RECT& r : ring.Rects())
        UiPaint::Fill(dc, r, fill);
    UiPaint::Frame(dc, outer, edge);
    UiPaint::Frame(dc, inner, edge);
}

void NonClientPainter::PaintCaptionOn(Window& w, HDC dc) {
    RECT caption = WindowGeometry::CaptionRect(w);
    if (caption.bottom <= caption.top)
        return;
    bool active = IsActiveFrame(w);
    // Leaves the caption's last row for the dark line below it. The left edge moves past the
    // system-menu box later, so the title is centred and clipped in what remains.
    RECT bar{caption.left, caption.top, caption.right, caption.bottom - 1};
    UiPaint::Fill(dc, bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    UiPaint::Fill(dc, RECT{caption.left, caption.bottom - 1, caption.right, caption.bottom},
                  GetSysColor(COLOR_WINDOWFRAME));
    RECT box = WindowGeometry::CloseBoxRect(w);
    if (box.right > box.left) {
        // Gives up the box's last column, which becomes the line between box and title, and its
        // last row.
        RECT face{box.left, box.top, box.right - 1, box.bottom - 1};
        UiPaint::Fill(dc, face, GetSysColor(COLOR_BTNFACE));
        UiPaint::Fill(dc, RECT{box.right - 1, box.top, box.right, box.bottom - 1},
                      GetSysColor(COLOR_WINDOWFRAME));
        int midY = (face.top + face.bottom) / 2;
        // A bar three rows high, four pixels in from each side: a face from (0, 0) to (18, 18)
        // gives midY 9 and a dash from (4, 8) to (14, 11). Its shadow is the same shape one pixel
        // down and right, and is filled first so that only its right and bottom edges stay
        // visible.
        RECT dash{face.left + 4, midY - 1, face.right - 4, midY + 2};
        UiPaint::Fill(dc, RECT{dash.left + 1, dash.top + 1, dash.right + 1, dash.bottom + 1},
                      GetSysColor(COLOR_BTNSHADOW));
        UiPaint::Fill(dc, dash, GetSysColor(COLOR_BTNHIGHLIGHT));
        UiPaint::Frame(dc, dash, GetSysColor(COLOR_WINDOWFRAME));
        bar.left = box.right;
    }
    SIZE size{};
    GetTextExtentPoint(dc, w.text.data(), static_cast<int>(w.text.size()), &size);
    // Centres the title but never starts it less than 2 pixels in. In a bar 100 wide, a title of
    // 60 starts at 20; one of 130 would start at -15, so it starts at 2 and loses its end, not its
    // beginning.
    int x = bar.left + std::max(2, static_cast<int>((bar.right - bar.left - size.cx) / 2));
    int y = bar.top + (bar.bottom - bar.top - UiPaint::TextHeight(dc)) / 2;
    // The clip keeps a long title off the box and the frame; restoring the saved state removes it
    // again before the DC is used for other parts.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    UiPaint::PlainText(dc, x, y, w.text,
                       GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RestoreDC(dc, saved);
}

std::vector<RECT> NonClientPainter::MenuBarItemRects(const Window& w) {
    std::vector<RECT> rects;
    Menu* menu = User().FindMenu(w.menu);
    if (!menu)
        return rects;
    RECT bar = WindowGeometry::MenuBarRect(w);
    MeasureDC dc;
    int x = bar.left;
    for (const Menu::Item& item : menu->items) {
        if (item.IsSeparator() || !dc.get()) {
            // The empty rect holds the item's place, so that index i means the same item here and
            // in menu->items. Without it, items after a separator would be drawn at the wrong
            // position.
            rects.push_back(RECT{});
            continue;
        }
        // Padding goes on both sides: a text 30 wide makes an item 46 wide, and the next one
        // starts right after it.
        int width = UiPaint::MenuTextWidth(dc.get(), item.text) + 2 * MenuBarItemPadding;
        rects.push_back(RECT{x, bar.top, x + width, bar.bottom - 1});
        x += width;
    }
    return rects;
}

void NonClientPainter::PaintMenuBarOn(Window& w, HDC dc) {
    RECT bar = WindowGeometry::MenuBarRect(w);
    UiPaint::Fill(dc, RECT{bar.left, bar.top, bar.right, bar.bottom - 1}, GetSysColor(COLOR_MENU));
    UiPaint::Fill(dc, RECT{bar.left, bar.bottom - 1, bar.right, bar.bottom},
                  GetSysColor(COLOR_WINDOWFRAME));
    Menu* menu = User().FindMenu(w.menu);
    if (!menu)
        return;
    std::vector<RECT> rects = MenuBarItemRects(w);
    int highlighted = User().menuTracker->HighlightedBarItem(w.handle);
    int textTop = bar.top + (bar.bottom - 1 - bar.top - UiPaint::TextHeight(dc)) / 2;
    for (size_t i = 0; i < menu->items.size() && i < rects.size(); ++i) {
        const Menu::Item& item = menu->items[i];
        if (item.IsSeparator())
            continue;
        bool lit = static_cast<int>(i) == highlighted;
        if (lit)
            UiPaint::Fill(dc, rects[i], GetSysColor(COLOR_HIGHLIGHT));
        // Disabled wins over lit: a grayed item under the highlight gets the highlight background
        // but keeps its gray text.
        COLORREF color = (item.flags & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT)
                         : lit                                    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                  : GetSysColor(COLOR_MENUTEXT);
        UiPaint::MenuText(dc, rects[i].left + MenuBarItemPadding, textTop, item.text, color);
    }
}

void NonClientPainter::PaintScrollBarOn(Window& w, HDC dc, bool vertical) {
    RECT bar = WindowGeometry::ScrollBarRect(w, vertical);
    if (bar.right <= bar.left || bar.bottom <= bar.top)
        return;
    ScrollBar& sb = vertical ? w.vertical : w.horizontal;
    sb.NotePainted(bar);
    using Part = ScrollBar::Part;
    UiPaint::Fill(dc, bar, GetSysColor(COLOR_SCROLLBAR));
    UiPaint::Frame(dc, bar, GetSysColor(COLOR_WINDOWFRAME));
    // The parts are named for a vertical bar; in a horizontal one LineUp is the left button and
    // LineDown the right.
    RECT up = sb.PartRect(bar, Part::LineUp);
    RECT down = sb.PartRect(bar, Part::LineDown);
    UiPaint::Raised(dc, up);
    UiPaint::Frame(dc, up, GetSysColor(COLOR_WINDOWFRAME));
    UiPaint::Raised(dc, down);
    UiPaint::Frame(dc, down, GetSysColor(COLOR_WINDOWFRAME));
    COLORREF glyph = GetSysColor(COLOR_BTNTEXT);
    UiPaint::ArrowGlyph(dc, up, vertical ? UiPaint::Arrow::Up : UiPaint::Arrow::Left, glyph);
    UiPaint::ArrowGlyph(dc, down, vertical ? UiPaint::Arrow::Down : UiPaint::Arrow::Right, glyph);
    // Without a range there is nothing to scroll, so only the trough and the two buttons are
    // drawn.
    if (sb.HasRange()) {
        RECT thumb = sb.PartRect(bar, Part::Thumb);
        UiPaint::Raised(dc, thumb);
        UiPaint::Frame(dc, thumb, GetSysColor(COLOR_WINDOWFRAME));
    }
}
