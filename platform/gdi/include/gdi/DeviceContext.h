// A device context: a drawing target (any cairo surface: a window's image, later a printer's
// pages), where its logical (0,0) lies on that surface, what it may touch (the clip, in surface
// pixels) and the drawing state the GDI calls read and change. HDC handles reach it through a
// checked table.
#pragma once

#include "GdiObjectTable.h"
#include "Region.h"
#include "SurfacePainter.h"

#include <cairo.h>
#include <memory>
#include <vector>

// What GetDeviceCaps reports; taken from an image surface, set by whoever makes another kind.
struct DeviceCaps {
    int width = 0;
    int height = 0;
    int dpiX = 96;
    int dpiY = 96;
    int technology = DT_RASDISPLAY;
    int bitsPerPixel = 24;
};

struct DcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    POINT position{0, 0};
    bool hasUserClip = false;
    Region userClip; // logical coordinates
};

class DeviceContext {
public:
    DeviceContext(cairo_surface_t* surface, POINT origin, const Region& clip);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Registers a context and hands out its handle (NULL on failure; the context is then freed).
    static HDC Register(std::unique_ptr<DeviceContext> context);
    // Every GDI call asks this; a paint makes all of them on one handle, so the last one found
    // is answered first. A handle is never given out twice, so only unregistering it makes that
    // answer wrong.
    static DeviceContext* FromHandle(HDC dc) {
        return dc && dc == lastFound_ ? lastFoundContext_ : Find(dc);
    }
    static bool Unregister(HDC dc);
    static size_t LiveCount();

    bool IsUsable() const { return cr_ != nullptr; }
    cairo_surface_t* Surface() const { return surface_; }
    POINT Origin() const { return origin_; }
    void SetOrigin(POINT origin);
    void SetDeviceClip(const Region& clip);
    const Region& Clip(); // what drawing may touch, in surface pixels
    RECT ClipBounds() {   // the bounds of that
        if (clipStale_)
            Clip();
        return clipBounds_;
    }
    DeviceCaps& Caps() { return caps_; }

    DcState& State() { return state_; }
    void SetUserClip(const Region& logical);
    void ClearUserClip();
    // The clip as the program sees it: logical coordinates.
    Region LogicalClip();
    int Save();
    bool Restore(int level);

    // The selected objects, or the defaults when one was deleted behind the context's back.
    Pen CurrentPen();
    Brush CurrentBrush();
    Font* CurrentFont() {
        if (fontFound_.font && fontFound_.selected == state_.font &&
            fontFound_.fallback == defaultFont_ &&
            fontFound_.deletions == GdiObjectTable::Deletions())
            return fontFound_.font;
        return FindCurrentFont();
    }
    void SetDefaultFont(HGDIOBJ font);

    RECT ToSurface(const RECT& r) const {
        return RECT{r.left + origin_.x, r.top + origin_.y, r.right + origin_.x,
                    r.bottom + origin_.y};
    }
    POINT ToSurface(POINT p) const { return POINT{p.x + origin_.x, p.y + origin_.y}; }
    SurfacePainter Painter() { return SurfacePainter(cr_, surface_, Clip()); }
    // A painter held to `clip`, which must lie within the context's clip and outlive the painter.
    SurfacePainter Painter(const Region& clip) { return SurfacePainter(cr_, surface_, clip); }

private:
    static DeviceContext* Find(HDC dc);
    Font* FindCurrentFont();
    void ResetState();

    static inline HDC lastFound_ = nullptr;
    static inline DeviceContext* lastFoundContext_ = nullptr;

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    POINT origin_{0, 0};
    Region deviceClip_;
    Region clip_;
    RECT clipBounds_{};
    bool clipStale_ = true;
    DeviceCaps caps_;
    HGDIOBJ defaultFont_ = nullptr;
    // CurrentFont's last answer, good while the selected and default fonts are the same handles
    // and no GDI object was deleted since. Every text call asks it.
    struct FontFound {
        HGDIOBJ selected = nullptr;
        HGDIOBJ fallback = nullptr;
        uint64_t deletions = 0;
        Font* font = nullptr;
    } fontFound_;
    DcState state_;
    std::vector<DcState> saved_;
};
