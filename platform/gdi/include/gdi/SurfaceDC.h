// Device contexts on cairo surfaces, for the rest of the platform (window painting, printing).
//
// How to use:
//   cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
//   Region clip(RECT{0, 0, w, h});                 // surface pixels
//   HDC dc = CreateSurfaceDC(image, POINT{x, y}, clip);  // logical (0,0) at surface (x, y)
//   ... any GDI call on dc; nothing outside `clip` (or the surface) is ever touched ...
//   DeleteSurfaceDC(dc);                          // the DC holds its own surface reference
//
// A window's client DC is a surface DC whose origin is the client's corner on the window image
// and whose clip is the visible part (BeginPaint: also cut to the update region). Surfaces are
// expected opaque (RGB24, or ARGB32 with full alpha). A DC on another kind of surface (a PDF
// page) gets its GetDeviceCaps answers from SetSurfaceDCCaps.
#pragma once

#include "DeviceContext.h"
#include "Region.h"
#include "wingdi.h"

#include <cairo.h>

// NULL when the surface is unusable or memory ran out.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const Region& clip);
void SetSurfaceDCClip(HDC dc, const Region& clip);
void SetSurfaceDCOrigin(HDC dc, POINT origin);
void SetSurfaceDCCaps(HDC dc, const DeviceCaps& caps);
// The font a fresh DC (and RestoreDC to the start) uses; the system font unless set.
void SetSurfaceDCDefaultFont(HDC dc, HFONT font);
// Refuses handles of anything but a live surface DC.
BOOL DeleteSurfaceDC(HDC dc);
cairo_surface_t* SurfaceOfDC(HDC dc);

// The system font's metrics: dialog base units come from its tmAveCharWidth and tmHeight.
TEXTMETRIC SystemFontMetrics();

bool SaveSurfacePng(cairo_surface_t* surface, const char* path);
