#include "InfoBar.h"

#include "Frames.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"

#include <cstdio>
#include <cstring>

namespace {

// Pane edges and value fields in character widths (the file name runs to the right edge).
const int PaneEdges[] = {0, 20, 26, 40, 53};
const int TextTop = 5;

} // namespace

InfoBar::InfoBar(TavrinEdit* parent) : YWindow("InfoBar", parent, 0), Parent(parent) {
    CreateInfo.SetPosition(0, 0, 100, 10);
    CreateInfo.Style = WS_CHILD;
    CreateInfo.Background = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    Create();
    HDC dc = GetDC(HWindow);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    ReleaseDC(HWindow, dc);
    TextHeight = static_cast<int16_t>(metrics.tmHeight);
    CharWidth = static_cast<int16_t>(metrics.tmAveCharWidth);
}

void InfoBar::UpdatePanes() {
    RECT client;
    ClientRect(client);
    int cw = CharWidth;
    const RECT fields[] = {
        {4 * cw, TextTop, 9 * cw, TextTop + TextHeight},
        {14 * cw, TextTop, 19 * cw, TextTop + TextHeight},
        {21 * cw, TextTop, 25 * cw, TextTop + TextHeight},
        {32 * cw, TextTop, 38 * cw, TextTop + TextHeight},
        {47 * cw, TextTop, 52 * cw, TextTop + TextHeight},
        {54 * cw, TextTop, client.right - 3, TextTop + TextHeight},
    };
    for (const RECT& field : fields)
        InvalidateRect(HWindow, &field, FALSE);
    Update();
    Parent->ClearShellFlag(TavrinEdit::InfoBarDirty);
}

int16_t InfoBar::OnPaint() {
    if (!Parent->CurrentDocument())
        return 0;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(HWindow, &paint);
    RECT client;
    ClientRect(client);
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ previousPen = SelectObject(dc, black);
    SetBkColor(dc, RGB(192, 192, 192));
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, client.right, 0);
    PaintPanes(dc, client);
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    PaintValues(dc, client);
    SelectObject(dc, previousPen);
    EndPaint(HWindow, &paint);
    DeleteObject(black);
    return 1;
}

void InfoBar::PaintPanes(HDC dc, const RECT& client) {
    int panes = sizeof PaneEdges / sizeof *PaneEdges;
    for (int i = 0; i < panes; ++i) {
        int left = PaneEdges[i] * CharWidth;
        int right = i + 1 < panes ? PaneEdges[i + 1] * CharWidth : client.right;
        int width = right - left, height = client.bottom - 1;
        DrawRaisedFrame(dc, left, 1, width, height, 1);
        DrawFlatFrame(dc, left + 1, 2, width - 2, height - 2, 1);
        DrawSunkenFrame(dc, left + 2, 3, width - 4, height - 4, 1);
    }
}

void InfoBar::Write(HDC dc, int x, const char* text) {
    MoveToEx(dc, x, TextTop, nullptr);
    TextOut(dc, 0, 0, text, static_cast<int>(strlen(text)));
}

// A value is drawn within its field only, and the rest of the field is cleared, so a shorter value
// leaves nothing of a longer one and a longer one never runs into the next pane.
void InfoBar::WriteValue(HDC dc, int x, int end, const char* text) {
    SaveDC(dc);
    IntersectClipRect(dc, x, TextTop, end + 1, TextTop + TextHeight + 1);
    Write(dc, x, text);
    POINT reached;
    GetCurrentPositionEx(dc, &reached);
    RestoreDC(dc, -1);
    if (reached.x <= end)
        Rectangle(dc, reached.x, TextTop, end + 1, TextHeight + 6);
}

void InfoBar::PaintValues(HDC dc, const RECT& client) {
    const TavEditBuffer* document = Parent->CurrentDocument();
    int cw = CharWidth;
    char text[32];
    Write(dc, 1 * cw, "Ln");
    std::snprintf(text, sizeof text, "%2u", document->LineNo + 1);
    WriteValue(dc, 4 * cw, 9 * cw, text);
    Write(dc, 10 * cw, "Col");
    std::snprintf(text, sizeof text, "%2u", document->Column + 1u);
    WriteValue(dc, 14 * cw, 19 * cw, text);
    if (document->IsModified())
        WriteValue(dc, 21 * cw, 25 * cw, "Mod");
    else
        Rectangle(dc, 21 * cw, TextTop, 25 * cw + 1, TextHeight + 6);
    Write(dc, 27 * cw, "Mem");
    std::snprintf(text, sizeof text, "%luK", static_cast<unsigned long>(GetFreeSpace(0) >> 10));
    WriteValue(dc, 32 * cw, 38 * cw, text);
    Write(dc, 41 * cw, "Lines");
    std::snprintf(text, sizeof text, "%u", document->LineCount);
    WriteValue(dc, 47 * cw, 52 * cw, text);
    WriteValue(dc, 54 * cw, client.right - 4, document->GetName());
}
