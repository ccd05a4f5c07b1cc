/*
 * Draws a status strip laid out in average character widths, which the constructor measures once.
 * OnPaint draws the frames and then the labels and values; UpdatePanes invalidates only the value
 * fields, so the same painting is clipped to them. Document values are read from the parent's
 * current document each time, while the free memory is cached between requests.
 */
#include "InfoBar.h"

#include "Frames.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"

#include <cstdio>
#include <cstring>

namespace {

// Pane edges in character widths (the file name's pane runs to the right edge).
const int PaneEdges[] = {0, 28, 34, 49, 69};
// Row 0 holds the black line and rows 1 to 3 the frames, which leaves row 4 blank above the text.
const int TextTop = 5;

} // namespace

// Digits are wider than the average character, so each field has a little room to spare.
const InfoBar::Field InfoBar::Fields[] = {
    {1, 4, 16},   // "Ln", ten digits
    {17, 21, 27}, // "Col", a column is at most 65001
    {-1, 29, 33}, // "Mod" is the value itself
    {35, 40, 48}, // "Mem", five digits and the unit
    {50, 56, 68}, // "Lines", ten digits
    {-1, 70, 0},  // the file name, to the right edge
};

void InfoBar::FormatMemory(char* text, size_t size, unsigned long long bytes) {
    static const char Units[] = {'K', 'M', 'G'};
    // The limit becomes 100000 for five digits. 200 MB is 204800 K, which is too wide, so it shows
    // as 200M. The shifts round down, and an amount still too large in G is printed in full.
    unsigned long long limit = 1;
    for (int i = 0; i < MemoryDigits; ++i)
        limit *= 10;
    int unit = 0;
    unsigned long long amount = bytes >> 10;
    while (amount >= limit && unit < 2) {
        amount >>= 10;
        ++unit;
    }
    std::snprintf(text, size, "%llu%c", amount, Units[unit]);
}

InfoBar::InfoBar(TavrinEdit* parent) : YWindow("InfoBar", parent, 0), Parent(parent) {
    CreateInfo.SetPosition(0, 0, 100, 10);
    CreateInfo.Style = WS_CHILD;
    CreateInfo.Background = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    Create();
    // The window must exist before its DC can be had. No font is selected here or in OnPaint, so
    // the sizes measured fit the text drawn there.
    HDC dc = GetDC(HWindow);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    ReleaseDC(HWindow, dc);
    TextHeight = static_cast<int16_t>(metrics.tmHeight);
    CharWidth = static_cast<int16_t>(metrics.tmAveCharWidth);
}

RECT InfoBar::FieldRect(FieldIndex index, const RECT& client) const {
    const Field& field = Fields[index];
    // With a CharWidth of 8 the line field spans x from 32 to 128. The name stops 4 pixels short
    // of the client's edge, clear of the three frame lines there.
    int end = field.to ? field.to * CharWidth : static_cast<int>(client.right) - 4;
    return {field.from * CharWidth, TextTop, end, TextTop + TextHeight};
}

void InfoBar::UpdatePanes() {
    RECT client;
    ClientRect(client);
    for (int i = LineField; i <= NameField; ++i) {
        RECT field = FieldRect(static_cast<FieldIndex>(i), client);
        if (i == NameField)
            ++field.right;
        // No erasing is asked for, because WriteValue clears whatever a value leaves free.
        InvalidateRect(HWindow, &field, FALSE);
    }
    Update();
    Parent->ClearShellFlag(TavrinEdit::InfoBarDirty);
}

int16_t InfoBar::OnPaint() {
    // The painting below uses the document without a null check, so this test must come first.
    if (!Parent->CurrentDocument())
        return 0;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(HWindow, &paint);
    RECT client;
    ClientRect(client);
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ previousPen = SelectObject(dc, black);
    SetBkColor(dc, RGB(192, 192, 192));
    // TextOut now starts at the current position and moves it to the end of the text. Write relies
    // on the first, WriteValue on the second.
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, client.right, 0);
    PaintPanes(dc, client);
    // With this brush and no pen, Rectangle becomes a plain fill in the bar's grey, which
    // WriteValue needs to clear the rest of a field.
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
        // The panes start on row 1, below the black line, so they are one row lower than the
        // client area.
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
void InfoBar::WriteValue(HDC dc, FieldIndex index, const RECT& client, const char* text) {
    RECT field = FieldRect(index, client);
    SaveDC(dc);
    IntersectClipRect(dc, field.left, TextTop, field.right + 1, TextTop + TextHeight + 1);
    Write(dc, field.left, text);
    // The end of the text has to be read before RestoreDC brings back the saved state.
    POINT reached;
    GetCurrentPositionEx(dc, &reached);
    RestoreDC(dc, -1);
    // Clipping hides pixels but does not hold back the current position, so a text wider than its
    // field ends beyond it and leaves nothing to clear.
    if (reached.x <= field.right)
        Rectangle(dc, reached.x, TextTop, field.right + 1, TextHeight + 6);
}

void InfoBar::ValueText(FieldIndex index, char* text, size_t size) const {
    // Callers must make sure that there is a current document.
    const TavEditBuffer* document = Parent->CurrentDocument();
    switch (index) {
    case LineField:
        std::snprintf(text, size, "%2lu", static_cast<unsigned long>(document->LineNo) + 1);
        break;
    case ColumnField:
        std::snprintf(text, size, "%2lu", static_cast<unsigned long>(document->CursorCell()) + 1);
        break;
    case ModifiedField:
        std::snprintf(text, size, "%s", document->IsModified() ? "Mod" : "");
        break;
    case MemoryField:
        FormatMemory(text, size, AvailableMemory());
        break;
    case CountField:
        std::snprintf(text, size, "%lu", static_cast<unsigned long>(document->LineCount));
        break;
    case NameField:
        std::snprintf(text, size, "%s", document->GetName());
        break;
    }
}

unsigned long long InfoBar::AvailableMemory() const {
    uint32_t now = GetTickCount();
    // MemoryAsked forces the first request whatever the tick count is, and the unsigned difference
    // survives the count's wrap to 0.
    if (!MemoryAsked || now - MemoryAskedAt >= MemoryAskedEveryMs) {
        MemoryFree = GetAvailableMemory();
        MemoryAskedAt = now;
        MemoryAsked = true;
    }
    return MemoryFree;
}

void InfoBar::PaintValues(HDC dc, const RECT& client) {
    const TavEditBuffer* document = Parent->CurrentDocument();
    int cw = CharWidth;
    // Holds the numeric texts only; the name goes straight to WriteValue and is not cut to this
    // size.
    char text[32];
    Write(dc, Fields[LineField].label * cw, "Ln");
    ValueText(LineField, text, sizeof text);
    WriteValue(dc, LineField, client, text);
    Write(dc, Fields[ColumnField].label * cw, "Col");
    ValueText(ColumnField, text, sizeof text);
    WriteValue(dc, ColumnField, client, text);
    if (document->IsModified()) {
        WriteValue(dc, ModifiedField, client, "Mod");
    } else {
        RECT field = FieldRect(ModifiedField, client);
        // Without a pen Rectangle stops one pixel short at the right and bottom, so the added 1,
        // and the 6 that is TextTop + 1, make it cover exactly the field.
        Rectangle(dc, field.left, TextTop, field.right + 1, TextHeight + 6);
    }
    Write(dc, Fields[MemoryField].label * cw, "Mem");
    ValueText(MemoryField, text, sizeof text);
    WriteValue(dc, MemoryField, client, text);
    Write(dc, Fields[CountField].label * cw, "Lines");
    ValueText(CountField, text, sizeof text);
    WriteValue(dc, CountField, client, text);
    WriteValue(dc, NameField, client, document->GetName());
}
