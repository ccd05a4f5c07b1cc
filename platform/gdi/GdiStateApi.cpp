// The device context's state: colours, modes, alignment, current position, clip, saved states
// and device capabilities.
#include "gdi/DeviceContext.h"

namespace {

// The error result for the colour calls. The setters keep only the low 24 bits, so a colour stored
// through them cannot be mistaken for it.
constexpr COLORREF InvalidColor = 0x80000000u;
constexpr double MillimetresPerInch = 25.4;

} // namespace

COLORREF SetBkColor(HDC dc, COLORREF color) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return InvalidColor;
    COLORREF previous = context->State().bkColor;
    // The top byte is dropped, so reading the colour back may give a different value from the one
    // passed in.
    context->State().bkColor = color & 0xFFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC dc) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    return context ? context->State().bkColor : InvalidColor;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return InvalidColor;
    COLORREF previous = context->State().textColor;
    context->State().textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC dc) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    return context ? context->State().textColor : InvalidColor;
}

int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    // An unknown mode is refused and the old one stays. Zero is neither OPAQUE nor TRANSPARENT, so
    // it marks failure clearly.
    if (!context || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    int previous = context->State().bkMode;
    context->State().bkMode = mode;
    return previous;
}

int GetBkMode(HDC dc) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    return context ? context->State().bkMode : 0;
}

UINT SetTextAlign(HDC dc, UINT align) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return 0;
    UINT previous = context->State().textAlign;
    // The flags are stored unchecked. Since left and top alignment is itself 0, a result of 0 does
    // not prove that the call failed.
    context->State().textAlign = align;
    return previous;
}

UINT GetTextAlign(HDC dc) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    return context ? context->State().textAlign : 0;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return FALSE;
    // The old position must be copied out before it is overwritten. The pointer is optional here,
    // while GetCurrentPositionEx insists on one.
    if (previous)
        *previous = context->State().position;
    // Kept in logical coordinates; LineTo starts from this point.
    context->State().position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context || !position)
        return FALSE;
    *position = context->State().position;
    return TRUE;
}

int SaveDC(HDC dc) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    // A result of 0 means there was no such context.
    return context ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int saved) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    return context && context->Restore(saved) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC dc, int index) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return 0;
    const DeviceCaps& caps = context->Caps();
    switch (index) {
    case DRIVERVERSION:
        return 0x300;
    case TECHNOLOGY:
        return caps.technology;
    case HORZSIZE:
        // Pixels become millimetres, rounded to the nearest: 1024 pixels at 96 dpi are 270.93 mm,
        // and adding 0.5 before the cut gives 271. The resolution must not be zero.
        return static_cast<int>(caps.width * MillimetresPerInch / caps.dpiX + 0.5);
    case VERTSIZE:
        return static_cast<int>(caps.height * MillimetresPerInch / caps.dpiY + 0.5);
    case HORZRES:
        return caps.width;
    case VERTRES:
        return caps.height;
    case BITSPIXEL:
        return caps.bitsPerPixel;
    case PLANES:
        // With a single plane, BITSPIXEL times PLANES is the full colour depth.
        return 1;
    case NUMCOLORS:
        return -1; // more than a palette can list
    case LOGPIXELSX:
        return caps.dpiX;
    case LOGPIXELSY:
        return caps.dpiY;
    // Equal values describe square pixels. ASPECTXY is their diagonal: the root of 10 * 10 + 10 *
    // 10 is 14.14, reported as 14.
    case ASPECTX:
    case ASPECTY:
        return 10;
    case ASPECTXY:
        return 14;
    case CLIPCAPS:
        return CP_RECTANGLE;
    case RASTERCAPS:
        return RC_BITBLT;
    // An index not handled above gives 0, the same as an unknown context.
    default:
        return 0;
    }
}
