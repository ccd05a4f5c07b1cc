// The resources compiled into the program (menus, accelerator tables, dialog templates, icons),
// found by type and name; names match without regard to case, and numbered names by number.
#pragma once

#include "winuser.h"

#include <string>
#include <vector>

class ResourceRegistry {
public:
    struct Entry {
        uintptr_t type = 0; // a numbered RT_ type
        std::string name;   // upper case; empty for a numbered name
        uintptr_t number = 0;
        const void* data = nullptr;
        int count = 0;
    };

    bool Add(LPCSTR type, LPCSTR name, const void* data, int count);
    // Index + 1 of the entry, or 0 when none has that type and name.
    size_t Find(LPCSTR type, LPCSTR name) const;
    const Entry* At(size_t indexPlusOne) const;

private:
    static bool Matches(const Entry& entry, LPCSTR type, LPCSTR name);
    std::vector<Entry> entries_;
};
