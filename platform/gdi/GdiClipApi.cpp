// Clipping calls and region objects.
#include "gdi/DeviceContext.h"
#include "gdi/GdiObjectTable.h"

namespace {

// The kind depends on how many rectangles the region holds, not on its outline.
int KindOf(const Region& region) {
    if (region.IsEmpty())
        return NULLREGION;
    return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Region* FindRegion(HRGN handle) {
    return GdiObjectTable::Instance().FindAs<Region>(reinterpret_cast<HGDIOBJ>(handle));
}

} // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return ERROR;
    // The clip is taken as a copy in the caller's coordinates, changed, and set again as the user
    // clip. The result describes that copy.
    Region clip = context->LogicalClip();
    clip.Intersect(RECT{left, top, right, bottom});
    context->SetUserClip(clip);
    return KindOf(clip);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return ERROR;
    Region clip = context->LogicalClip();
    clip.Subtract(RECT{left, top, right, bottom});
    context->SetUserClip(clip);
    return KindOf(clip);
}

int GetClipBox(HDC dc, LPRECT rect) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context || !rect)
        return ERROR;
    Region clip = context->LogicalClip();
    *rect = clip.Bounds();
    return KindOf(clip);
}

int SelectClipRgn(HDC dc, HRGN region) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return ERROR;
    // A null region is a request, not an error: it drops the user clip. An unknown handle, by
    // contrast, fails and leaves the clip as it was.
    if (!region) {
        context->ClearUserClip();
        return KindOf(context->Clip());
    }
    Region* found = FindRegion(region);
    if (!found)
        return ERROR;
    context->SetUserClip(*found);
    // The kind is read back from the context's clip rather than from the region passed in.
    return KindOf(context->Clip());
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return reinterpret_cast<HRGN>(
        GdiObjectTable::Instance().Add(Region(RECT{left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(LPCRECT rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// Stores the combination in a region that must already exist; no new handle is made.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    Region* out = FindRegion(destination);
    Region* a = FindRegion(source1);
    // RGN_COPY ignores the second source, so that handle may be null; pointing b at a lets the
    // check below pass.
    Region* b = mode == RGN_COPY ? a : FindRegion(source2);
    if (!out || !a || !b)
        return ERROR;
    // The work is done on a copy because the destination may also be one of the sources, and so
    // that an unknown mode leaves the destination untouched.
    Region result = *a;
    switch (mode) {
    case RGN_AND:
        result.Intersect(*b);
        break;
    case RGN_OR:
        result.Union(*b);
        break;
    // Exclusive or is (a - b) plus (b - a). With a spanning x 0 to 10 and b 5 to 15 at equal
    // height, onlyB becomes 10 to 15 and result 0 to 5; their union is a COMPLEXREGION.
    case RGN_XOR: {
        Region onlyB = *b;
        onlyB.Subtract(*a);
        result.Subtract(*b);
        result.Union(onlyB);
        break;
    }
    case RGN_DIFF:
        result.Subtract(*b);
        break;
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    *out = std::move(result);
    return KindOf(*out);
}

int GetRgnBox(HRGN region, LPRECT rect) {
    Region* found = FindRegion(region);
    if (!found || !rect)
        return ERROR;
    *rect = found->Bounds();
    return KindOf(*found);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* found = FindRegion(region);
    // The conditional applies to the whole conjunction, so an unknown handle gives FALSE.
    return found && found->Contains(POINT{x, y}) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, LPCRECT rect) {
    Region* found = FindRegion(region);
    return found && rect && found->Intersects(*rect) ? TRUE : FALSE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    Region* found = FindRegion(region);
    if (!found)
        return ERROR;
    // Moves the stored region itself, so later uses of the same handle see the new place.
    found->Offset(dx, dy);
    return KindOf(*found);
}
