// The information bar along the bottom of the main window: the current document's line and
// column, its modified mark, free memory, its line count and its file name, in five framed panes.
#pragma once

#include "YWindow.h"

class TavrinEdit;

class InfoBar : public YWindow {
public:
    explicit InfoBar(TavrinEdit* parent);

    int Height() const { return TextHeight + 8; }
    // Redraws only the value fields, then marks the bar fresh.
    void UpdatePanes();
    int16_t OnPaint() override;

    int16_t TextHeight = 0;
    int16_t CharWidth = 0;
    TavrinEdit* Parent = nullptr;

private:
    struct Field {
        int from, to; // in character widths; a negative end counts from the right edge
    };
    void PaintPanes(HDC dc, const RECT& client);
    void PaintValues(HDC dc, const RECT& client);
    void Write(HDC dc, int x, const char* text);
    void WriteValue(HDC dc, int x, int end, const char* text);
};
