// The GDI object calls: stock objects, creation, selection and deletion.
#include "gdi/DeviceContext.h"
#include "gdi/FontCatalog.h"
#include "gdi/GdiObjectTable.h"

#include <cstring>
#include <strings.h>

namespace {

GdiObjectTable& Objects() {
    return GdiObjectTable::Instance();
}

} // namespace

HGDIOBJ GetStockObject(int index) {
    return Objects().Stock(index);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    // Widths below 1 are raised to 1, so a pen asked for with width 0 still draws.
    return reinterpret_cast<HPEN>(Objects().Add(Pen{style, width < 1 ? 1 : width, color}));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen)
        return nullptr;
    // Only the x part of the width is used; y is ignored.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // Keeps the 24 bits of red, green and blue and drops the top byte: 0x02FF0000 is stored as
    // 0xFF0000.
    return reinterpret_cast<HBRUSH>(Objects().Add(Brush{false, color & 0xFFFFFF}));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush)
        return nullptr;
    // BS_NULL gives a hollow brush, whose colour is never meant to be read. Other styles end up as
    // a solid brush of lbColor.
    if (brush->lbStyle == BS_NULL)
        return reinterpret_cast<HBRUSH>(Objects().Add(Brush{true, 0}));
    return CreateSolidBrush(brush->lbColor);
}

HFONT CreateFontIndirect(const LOGFONT* request) {
    if (!request)
        return nullptr;
    auto font = Font::Create(*request);
    // When no font can be made, nothing is added to the table and the caller gets null.
    if (!font)
        return nullptr;
    return reinterpret_cast<HFONT>(Objects().Add(font));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
    LOGFONT request{};
    // These LOGFONT fields are 16 bits wide, so the int arguments are narrowed; -12 stays -12, but
    // values beyond 32767 do not survive.
    request.lfHeight = static_cast<int16_t>(height);
    request.lfWidth = static_cast<int16_t>(width);
    request.lfEscapement = static_cast<int16_t>(escapement);
    request.lfOrientation = static_cast<int16_t>(orientation);
    request.lfWeight = static_cast<int16_t>(weight);
    request.lfItalic = italic;
    request.lfUnderline = underline;
    request.lfStrikeOut = strikeOut;
    request.lfCharSet = charSet;
    request.lfOutPrecision = outPrecision;
    request.lfClipPrecision = clipPrecision;
    request.lfQuality = quality;
    request.lfPitchAndFamily = pitchAndFamily;
    // A null face leaves the name empty. A long one is cut, and the zeroed struct keeps its
    // terminator.
    if (face)
        strncpy(request.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&request);
}

// Puts an object into the slot for its kind and returns the handle that was there, so the caller
// can select it back later. The kind comes from the stored variant, not from the handle's type.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    GdiObject* found = Objects().Find(object);
    // Both handles are checked before anything changes, so a failed call leaves the selection
    // alone.
    if (!context || !found)
        return nullptr;
    DcState& state = context->State();
    HGDIOBJ previous = nullptr;
    if (std::holds_alternative<Pen>(*found)) {
        previous = state.pen;
        state.pen = object;
    } else if (std::holds_alternative<Brush>(*found)) {
        previous = state.brush;
        state.brush = object;
    } else if (std::holds_alternative<std::shared_ptr<Font>>(*found)) {
        previous = state.font;
        state.font = object;
    } else {
        // Selecting a region sets the clip; the result is the region's kind, as a handle value.
        const Region& region = std::get<Region>(*found);
        context->SetUserClip(region);
        int kind = region.IsEmpty()             ? NULLREGION
                   : region.Rects().size() == 1 ? SIMPLEREGION
                                                : COMPLEXREGION;
        // This is a small number such as 2 for SIMPLEREGION, not a table handle, so it cannot be
        // selected back the way a previous pen can.
        previous = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(kind));
    }
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    return Objects().Delete(object) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    GdiObject* found = Objects().Find(object);
    if (!found || size < 0)
        return 0;
    // With no buffer, returns the size the record needs. Otherwise it copies as much as fits and
    // returns that count: a size of 4 yields the first 4 bytes only.
    auto copyOut = [&](const auto& record) {
        int bytes = static_cast<int>(sizeof record);
        if (!buffer)
            return bytes;
        bytes = bytes < size ? bytes : size;
        memcpy(buffer, &record, static_cast<size_t>(bytes));
        return bytes;
    };
    // Pens and brushes are stored in a form of their own, so the public record is built here for
    // copying.
    if (Pen* pen = std::get_if<Pen>(found))
        return copyOut(LOGPEN{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color});
    if (Brush* brush = std::get_if<Brush>(found))
        return copyOut(
            LOGBRUSH{static_cast<UINT>(brush->hollow ? BS_NULL : BS_SOLID), brush->color, 0});
    if (auto* font = std::get_if<std::shared_ptr<Font>>(found))
        return copyOut((*font)->Request());
    // A region has no record to copy and ends up here.
    return 0;
}

int EnumFontFamilies(HDC, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    if (!proc)
        return 0;
    // Stays 1 if the callback is never reached; otherwise the last callback's value is returned.
    int result = 1;
    for (const FontCatalog::Family& entry : FontCatalog::Families()) {
        // A null family lists them all; a name is compared without regard to case.
        if (family && strcasecmp(family, entry.name.c_str()) != 0)
            continue;
        LOGFONT request{};
        request.lfHeight = -12;
        request.lfWeight = FW_NORMAL;
        request.lfPitchAndFamily =
            static_cast<BYTE>(entry.fixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH);
        strncpy(request.lfFaceName, entry.name.c_str(), LF_FACESIZE - 1);
        // A font is realized just to obtain its metrics and is released at the end of each round.
        // Families that cannot be realized are skipped without a call.
        auto font = Font::Create(request);
        if (!font)
            continue;
        TEXTMETRIC metrics = font->Metrics();
        result = proc(&request, &metrics, TRUETYPE_FONTTYPE, data);
        // A callback ends the listing by returning 0, which is also what the caller then receives.
        if (result == 0)
            break;
    }
    return result;
}
