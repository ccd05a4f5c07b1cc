/*
 * Stores window classes as heap records that own copies of their name and menu strings, so callers
 * may free theirs after registering. Lookup goes from the narrowest match to the widest: the
 * instance's own class, a system class, then a program class of another instance.
 */
#include "ClassRegistry.h"

#include <strings.h>

namespace {
bool SameName(const std::string& a, LPCSTR b) {
    return strcasecmp(a.c_str(), b) == 0;
}
} // namespace

bool ClassRegistry::Register(const WNDCLASS& info, bool system) {
    if (!info.lpszClassName || !*info.lpszClassName || !info.lpfnWndProc)
        return false;
    // Duplicates count only within one instance or among system classes, so a program may register
    // a system class's name and Find then prefers the program's.
    if (FindExact(info.lpszClassName, system ? nullptr : info.hInstance))
        return false;
    try {
        auto added = std::make_unique<WindowClass>();
        added->info = info;
        added->name = info.lpszClassName;
        added->system = system;
        // Such a pointer carries a number, not an address; it stays in the record as it came and
        // must not be read as a string.
        if (info.lpszMenuName && IS_INTRESOURCE(info.lpszMenuName))
            added->menuNameIsId = true;
        else if (info.lpszMenuName)
            added->menuName = info.lpszMenuName;
        // The record's strings now point at the class's own copies.
        added->info.lpszClassName = added->name.c_str();
        if (!added->menuNameIsId)
            added->info.lpszMenuName = info.lpszMenuName ? added->menuName.c_str() : nullptr;
        classes_.push_back(std::move(added));
        return true;
    } catch (...) {
        return false;
    }
}

bool ClassRegistry::Unregister(LPCSTR name, HINSTANCE instance) {
    for (auto it = classes_.begin(); it != classes_.end(); ++it) {
        if (!(*it)->system && (*it)->info.hInstance == instance && SameName((*it)->name, name)) {
            // Frees the record, so pointers that Find returned for this class end here.
            classes_.erase(it);
            return true;
        }
    }
    return false;
}

const WindowClass* ClassRegistry::FindExact(LPCSTR name, HINSTANCE instance) const {
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    for (const auto& c : classes_) {
        bool wanted = instance ? (!c->system && c->info.hInstance == instance) : c->system;
        if (wanted && SameName(c->name, name))
            return c.get();
    }
    return nullptr;
}

const WindowClass* ClassRegistry::Find(LPCSTR name, HINSTANCE instance) const {
    if (const WindowClass* own = FindExact(name, instance))
        return own;
    if (const WindowClass* system = FindExact(name, nullptr))
        return system;
    // A program of one module: a class registered under another instance handle still counts.
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    // When several instances share the name, the earliest registered wins.
    for (const auto& c : classes_)
        if (!c->system && SameName(c->name, name))
            return c.get();
    return nullptr;
}

void ClassRegistry::ClearProgramClasses() {
    std::erase_if(classes_, [](const auto& c) { return !c->system; });
}
