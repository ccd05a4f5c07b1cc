/*
 * Holds the pens, brushes, fonts and regions of the whole process in one table and hands out
 * handles to them. The constructor fills in the stock objects, which live in the same table as the
 * others, with their handles also kept in an array by stock index. That array is what protects
 * them: deletion checks it first and leaves stock objects alone. Lookups turn a handle back into a
 * pointer to the stored object.
 */
#include "gdi/GdiObjectTable.h"

#include <cstring>

namespace {

constexpr unsigned GdiObjectTag = 0x47;

LOGFONT StockFontRequest(int height, int pitchAndFamily, const char* face) {
    LOGFONT font{};
    font.lfHeight = static_cast<int16_t>(height);
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed struct, so the name stays
    // terminated.
    strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

} // namespace

GdiObjectTable& GdiObjectTable::Instance() {
    // Never destroyed: objects may still be deleted while static objects are torn down.
    static auto* instance = new GdiObjectTable();
    return *instance;
}

GdiObjectTable::GdiObjectTable() : table_(GdiObjectTag) {
    // Runs while Instance() is still initialising its static, so nothing called from here may go
    // through Instance().
    AddStockObjects();
}

void GdiObjectTable::AddStockObjects() {
    auto brush = [this](int index, COLORREF color) { stock_[index] = Add(Brush{false, color}); };
    brush(WHITE_BRUSH, RGB(255, 255, 255));
    brush(LTGRAY_BRUSH, RGB(192, 192, 192));
    brush(GRAY_BRUSH, RGB(128, 128, 128));
    brush(DKGRAY_BRUSH, RGB(64, 64, 64));
    brush(BLACK_BRUSH, RGB(0, 0, 0));
    stock_[NULL_BRUSH] = Add(Brush{true, 0});
    stock_[WHITE_PEN] = Add(Pen{PS_SOLID, 1, RGB(255, 255, 255)});
    stock_[BLACK_PEN] = Add(Pen{PS_SOLID, 1, RGB(0, 0, 0)});
    stock_[NULL_PEN] = Add(Pen{PS_NULL, 1, 0});

    auto font = [this](int index, const LOGFONT& request) {
        // A font that cannot be realized leaves its stock slot unfilled instead of stopping the
        // others.
        if (auto realized = Font::Create(request))
            stock_[index] = Add(realized);
    };
    font(SYSTEM_FONT, StockFontRequest(16, VARIABLE_PITCH | FF_SWISS, "System"));
    font(SYSTEM_FIXED_FONT, StockFontRequest(16, FIXED_PITCH | FF_MODERN, "Fixedsys"));
    font(OEM_FIXED_FONT, StockFontRequest(12, FIXED_PITCH | FF_MODERN, "Terminal"));
    font(ANSI_FIXED_FONT, StockFontRequest(12, FIXED_PITCH | FF_MODERN, "Courier"));
    font(ANSI_VAR_FONT, StockFontRequest(12, VARIABLE_PITCH | FF_SWISS, "Helv"));
    font(DEVICE_DEFAULT_FONT, StockFontRequest(16, FIXED_PITCH | FF_MODERN, "Fixedsys"));
}

HGDIOBJ GdiObjectTable::Add(GdiObject object) {
    return reinterpret_cast<HGDIOBJ>(table_.Add(std::move(object)));
}

bool GdiObjectTable::Delete(HGDIOBJ handle) {
    // Deleting a stock object does nothing but reports success, so callers may delete whatever
    // they were given.
    if (IsStock(handle))
        return true;
    if (!table_.Remove(reinterpret_cast<uintptr_t>(handle)))
        return false;
    // Counts real removals only, not failed calls or stock objects.
    ++deletions_;
    return true;
}

HGDIOBJ GdiObjectTable::Stock(int index) const {
    if (index < 0 || index >= StockCount)
        return nullptr;
    return stock_[index];
}

bool GdiObjectTable::IsStock(HGDIOBJ handle) const {
    // Without this check a null handle would match a stock slot that holds null.
    if (!handle)
        return false;
    for (HGDIOBJ stock : stock_)
        if (stock == handle)
            return true;
    return false;
}

GdiObject* GdiObjectTable::Find(HGDIOBJ handle) {
    return table_.Find(reinterpret_cast<uintptr_t>(handle));
}

Font* GdiObjectTable::FindFont(HGDIOBJ handle) {
    // The table stores a shared pointer. The raw pointer returned does not keep the font alive, so
    // it must not outlast the font's owners.
    auto* font = FindAs<std::shared_ptr<Font>>(handle);
    return font ? font->get() : nullptr;
}
