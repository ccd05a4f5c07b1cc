// Every GDI object (pens, brushes, fonts, regions) behind checked handles, and the stock objects,
// which live as long as the program and are never deleted.
#pragma once

#include "Font.h"
#include "Region.h"
#include "kernel/HandleTable.h"

#include <cstdint>
#include <memory>
#include <variant>

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Brush {
    bool hollow = false;
    COLORREF color = 0;
};

using GdiObject = std::variant<Pen, Brush, std::shared_ptr<Font>, Region>;

class GdiObjectTable {
public:
    static GdiObjectTable& Instance();

    HGDIOBJ Add(GdiObject object); // NULL when the table is full or memory ran out
    bool Delete(HGDIOBJ handle);   // false for an unknown handle; stock objects stay
    HGDIOBJ Stock(int index) const;
    bool IsStock(HGDIOBJ handle) const;

    GdiObject* Find(HGDIOBJ handle);
    template <typename T> T* FindAs(HGDIOBJ handle) {
        GdiObject* object = Find(handle);
        return object ? std::get_if<T>(object) : nullptr;
    }
    Font* FindFont(HGDIOBJ handle);
    size_t Count() const { return table_.Count(); } // the stock objects included
    // Grows with every object deleted: what was found before is still there while it stands.
    static uint64_t Deletions() { return deletions_; }

private:
    static constexpr int StockCount = 17;
    GdiObjectTable();
    void AddStockObjects();

    HandleTable<GdiObject> table_;
    HGDIOBJ stock_[StockCount]{};
    static inline uint64_t deletions_ = 0;
};
