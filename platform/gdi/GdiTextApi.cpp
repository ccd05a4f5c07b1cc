// Text calls: metrics, measuring and drawing bytes in the selected font.
#include "gdi/DeviceContext.h"
#include "winkernel.h"

#include <algorithm>
#include <cstring>

namespace {

// Where a run of text lands for the context's alignment: its left edge and its top.
POINT TextBoxCorner(UINT align, POINT anchor, long width, const TEXTMETRIC& tm) {
    POINT corner = anchor;
    if ((align & TA_CENTER) == TA_CENTER)
        corner.x = anchor.x - static_cast<LONG>(width / 2);
    else if (align & TA_RIGHT)
        corner.x = anchor.x - static_cast<LONG>(width);
    if ((align & TA_BASELINE) == TA_BASELINE)
        corner.y = anchor.y - tm.tmAscent;
    else if (align & TA_BOTTOM)
        corner.y = anchor.y - tm.tmHeight;
    return corner;
}

// Draws at a logical top-left corner; `advances` (may be null) overrides the font's spacing.
void DrawTextRun(DeviceContext& context, const Font& font, POINT corner, const char* text,
                 int count, const int* advances, long width) {
    const TEXTMETRIC& tm = font.Metrics();
    const DcState& state = context.State();
    RECT box = context.ToSurface(
        RECT{corner.x, corner.y, corner.x + static_cast<LONG>(width), corner.y + tm.tmHeight});
    // An opaque run owns its cells and draws nothing outside them: ink that reaches beyond the
    // cell is cut, so drawing a row again never leaves parts of it in the rows around it.
    bool opaque = state.bkMode == OPAQUE;
    Region cells;
    if (opaque) {
        cells = context.Clip();
        cells.Intersect(box);
    }
    SurfacePainter painter = opaque ? context.Painter(cells) : context.Painter();
    if (opaque)
        painter.FillRect(box, state.bkColor);
    int baseline = box.top + tm.tmAscent;
    if (!advances) {
        painter.DrawText(font, box.left, baseline, text, count, state.textColor, width);
    } else {
        // Each byte has its advance; a character of several bytes advances by all of theirs.
        long x = box.left;
        for (int i = 0; i < count;) {
            int length =
                GetProgramCodePage() == CP_UTF8 ? CharacterLength(text + i, count - i, nullptr) : 1;
            painter.DrawText(font, static_cast<int>(x), baseline, text + i, length,
                             state.textColor);
            for (int end = i + length; i < end; ++i)
                x += advances[i];
        }
    }
    auto bar = [&](int offset) {
        painter.FillRect(
            RECT{box.left, baseline + offset, box.right, baseline + offset + font.LineThickness()},
            state.textColor);
    };
    if (tm.tmUnderlined)
        bar(font.UnderlineOffset());
    if (tm.tmStruckOut)
        bar(font.StrikeOutOffset());
}

// Whether a run anchored at `anchor` certainly touches no pixel of the clip: its rows lie wholly
// above or below it, or (left-aligned) it starts right of it. Ink may reach a margin beyond the
// cells, as SurfacePainter::DrawText allows. A window repaints every row and lets the clip choose,
// so this is most runs of a small repaint, and they cost no measuring.
bool MissesClip(DeviceContext& context, const Font& font, UINT align, POINT anchor) {
    const TEXTMETRIC& tm = font.Metrics();
    RECT clip = context.ClipBounds();
    if (Region::IsEmptyRect(clip))
        return true;
    POINT at = context.ToSurface(anchor);
    long margin = tm.tmHeight + tm.tmMaxCharWidth;
    long baseline = (align & TA_BASELINE) == TA_BASELINE ? at.y
                    : (align & TA_BOTTOM)                ? at.y - tm.tmHeight + tm.tmAscent
                                                         : at.y + tm.tmAscent;
    if (baseline + margin <= clip.top || baseline - margin >= clip.bottom)
        return true;
    bool leftAligned = !(align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER;
    return leftAligned && at.x - margin >= clip.right;
}

bool TextOutWith(HDC dc, int x, int y, const char* text, int count, const int* advances) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context || count < 0 || (count > 0 && !text))
        return false;
    Font* font = context->CurrentFont();
    if (!font)
        return false;
    DcState& state = context->State();
    bool updateCp = state.textAlign & TA_UPDATECP;
    POINT anchor = updateCp ? state.position : POINT{x, y};
    if (!updateCp && MissesClip(*context, *font, state.textAlign, anchor))
        return true;
    long width = 0;
    if (advances)
        for (int i = 0; i < count; ++i)
            width += advances[i];
    else
        width = font->TextWidth(text, count);
    POINT corner = TextBoxCorner(state.textAlign, anchor, width, font->Metrics());
    if (count > 0)
        DrawTextRun(*context, *font, corner, text, count, advances, width);
    if (updateCp) {
        // The position moves past the text in the direction it was laid out.
        if ((state.textAlign & TA_CENTER) == TA_CENTER)
            state.position.x = anchor.x;
        else if (state.textAlign & TA_RIGHT)
            state.position.x = corner.x;
        else
            state.position.x = corner.x + static_cast<LONG>(width);
    }
    return true;
}

} // namespace

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    Font* font = context ? context->CurrentFont() : nullptr;
    if (!font || !metrics)
        return FALSE;
    *metrics = font->Metrics();
    return TRUE;
}

int GetTextFace(HDC dc, int size, LPSTR face) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    Font* font = context ? context->CurrentFont() : nullptr;
    if (!font || !face || size <= 0)
        return 0;
    const std::string& name = font->FamilyName();
    size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    memcpy(face, name.data(), n);
    face[n] = '\0';
    return static_cast<int>(n);
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    Font* font = context ? context->CurrentFont() : nullptr;
    if (!font || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    size->cx = static_cast<LONG>(font->TextWidth(text, count));
    size->cy = font->Metrics().tmHeight;
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
    SIZE size{};
    if (!GetTextExtentPoint(dc, text, count, &size))
        return 0;
    return static_cast<DWORD>(MAKELONG(size.cx, size.cy));
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    return TextOutWith(dc, x, y, text, count, nullptr) ? TRUE : FALSE;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count,
                const int* dx) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return FALSE;
    if (rect && (options & ETO_OPAQUE))
        context->Painter().FillRect(context->ToSurface(*rect), context->State().bkColor);
    bool clipped = rect && (options & ETO_CLIPPED);
    if (clipped) {
        context->Save();
        IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    }
    bool ok = TextOutWith(dc, x, y, text, static_cast<int>(count), dx);
    if (clipped) {
        // Restoring would also undo a TA_UPDATECP move, so carry the position over.
        POINT position = context->State().position;
        context->Restore(-1);
        context->State().position = position;
    }
    return ok ? TRUE : FALSE;
}
