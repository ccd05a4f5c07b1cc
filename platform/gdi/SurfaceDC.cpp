/*
 * Ties HDC handles to the DeviceContext objects behind them: creation registers a context, the
 * setters look it up by handle and do nothing when none is found, and deletion unregisters it. Two
 * helpers need no handle: one gives the system font's metrics, the other saves a surface as PNG.
 */
#include "gdi/SurfaceDC.h"

#include "gdi/PendingDrawing.h"

#include <new>

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const Region& clip) {
    try {
        return DeviceContext::Register(std::make_unique<DeviceContext>(surface, origin, clip));
    } catch (...) {
        // A failure to build or register the context reaches the caller only as a null handle, not
        // as an exception.
        return nullptr;
    }
}

void SetSurfaceDCClip(HDC dc, const Region& clip) {
    if (DeviceContext* context = DeviceContext::FromHandle(dc))
        context->SetDeviceClip(clip);
}

void SetSurfaceDCOrigin(HDC dc, POINT origin) {
    if (DeviceContext* context = DeviceContext::FromHandle(dc))
        context->SetOrigin(origin);
}

void SetSurfaceDCCaps(HDC dc, const DeviceCaps& caps) {
    if (DeviceContext* context = DeviceContext::FromHandle(dc))
        context->Caps() = caps;
}

void SetSurfaceDCDefaultFont(HDC dc, HFONT font) {
    if (DeviceContext* context = DeviceContext::FromHandle(dc))
        context->SetDefaultFont(reinterpret_cast<HGDIOBJ>(font));
}

BOOL DeleteSurfaceDC(HDC dc) {
    return DeviceContext::Unregister(dc) ? TRUE : FALSE;
}

cairo_surface_t* SurfaceOfDC(HDC dc) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    return context ? context->Surface() : nullptr;
}

TEXTMETRIC SystemFontMetrics() {
    GdiObjectTable& objects = GdiObjectTable::Instance();
    if (Font* font = objects.FindFont(objects.Stock(SYSTEM_FONT)))
        return font->Metrics();
    // No font could be loaded at all: plausible numbers keep dialog layout going.
    TEXTMETRIC fallback{};
    // Ascent and descent add up to the height, 13 + 3 = 16; fields not set here stay zero.
    fallback.tmHeight = 16;
    fallback.tmAscent = 13;
    fallback.tmDescent = 3;
    fallback.tmAveCharWidth = 7;
    fallback.tmMaxCharWidth = 14;
    fallback.tmWeight = FW_NORMAL;
    return fallback;
}

bool SaveSurfacePng(cairo_surface_t* surface, const char* path) {
    if (!surface || !path)
        return false;
    // Painters may have put operations off, so these are carried out before the flush; otherwise
    // the file would lack them.
    PendingDrawing::CarryOutWithOverlay(surface);
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}
