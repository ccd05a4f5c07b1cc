// The information bar along the bottom of the main window: the current document's line and
// column, its modified mark, free memory, its line count and its file name, in five framed panes.
#pragma once

#include "YWindow.h"

#include <cstddef>
#include <cstdint>

class TavrinEdit;

class InfoBar : public YWindow {
public:
    // A label and the field its value is drawn in, in character widths; a field that ends at 0
    // runs to the right edge. Counts are 32-bit, so their fields hold ten digits.
    struct Field {
        int label;
        int from, to;
    };
    enum FieldIndex { LineField, ColumnField, ModifiedField, MemoryField, CountField, NameField };
    static const Field Fields[NameField + 1];
    // Free memory in the finest of K, M and G that keeps it within MemoryDigits digits.
    static constexpr int MemoryDigits = 5;
    static void FormatMemory(char* text, size_t size, unsigned long long bytes);

    explicit InfoBar(TavrinEdit* parent);

    int Height() const { return TextHeight + 8; }
    // Redraws only the value fields, then marks the bar fresh.
    void UpdatePanes();
    // The text the bar shows in a value field for the current document ("" for an unmodified
    // document's modified mark).
    void ValueText(FieldIndex index, char* text, size_t size) const;
    int16_t OnPaint() override;

    int16_t TextHeight = 0;
    int16_t CharWidth = 0;
    TavrinEdit* Parent = nullptr;

private:
    RECT FieldRect(FieldIndex index, const RECT& client) const;
    void PaintPanes(HDC dc, const RECT& client);
    void PaintValues(HDC dc, const RECT& client);
    void Write(HDC dc, int x, const char* text);
    void WriteValue(HDC dc, FieldIndex index, const RECT& client, const char* text);
    // Free memory, asked of the host at most once a second: the bar is redrawn at every key.
    unsigned long long AvailableMemory() const;

    static constexpr uint32_t MemoryAskedEveryMs = 1000;
    mutable unsigned long long MemoryFree = 0;
    mutable uint32_t MemoryAskedAt = 0;
    mutable bool MemoryAsked = false;
};
