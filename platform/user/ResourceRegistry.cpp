/*
 * Keeps a list of resources keyed by a numeric type and a name that is either text or a small
 * number. Adding and looking up use the same search from the front, so registering a key that can
 * be found replaces its entry. Positions travel as index plus one, which leaves 0 free to mean not
 * found.
 */
#include "ResourceRegistry.h"

#include <cctype>

namespace {
std::string Upper(LPCSTR text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

bool ResourceRegistry::Add(LPCSTR type, LPCSTR name, const void* data, int count) {
    if (!type || !IS_INTRESOURCE(type) || !name || !data || count < 0)
        return false;
    try {
        Entry entry;
        entry.type = reinterpret_cast<uintptr_t>(type);
        if (IS_INTRESOURCE(name))
            entry.number = reinterpret_cast<uintptr_t>(name);
        else
            entry.name = Upper(name);
        // Only the pointer is kept, so the data must outlive its use through the entry.
        entry.data = data;
        entry.count = count;
        // A later registration of the same resource replaces the earlier one.
        if (size_t existing = Find(type, name)) {
            entries_[existing - 1] = std::move(entry);
            return true;
        }
        entries_.push_back(std::move(entry));
        return true;
    } catch (...) {
        return false;
    }
}

bool ResourceRegistry::Matches(const Entry& entry, LPCSTR type, LPCSTR name) {
    if (entry.type != reinterpret_cast<uintptr_t>(type))
        return false;
    if (IS_INTRESOURCE(name))
        return entry.name.empty() && entry.number == reinterpret_cast<uintptr_t>(name);
    if (entry.name.empty())
        return false;
    size_t i = 0;
    // Stored names are already upper case, so only the argument is converted. The size test guards
    // the indexing, and the final length test rejects a mere prefix, such as MENU against MENUBAR.
    for (; name[i]; ++i)
        if (i >= entry.name.size() || std::toupper(static_cast<unsigned char>(name[i])) !=
                                          static_cast<unsigned char>(entry.name[i]))
            return false;
    return i == entry.name.size();
}

size_t ResourceRegistry::Find(LPCSTR type, LPCSTR name) const {
    if (!type || !name)
        return 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (Matches(entries_[i], type, name))
            return i + 1;
    return 0;
}

// The pointer leads into the vector, so a later Add can invalidate it.
const ResourceRegistry::Entry* ResourceRegistry::At(size_t indexPlusOne) const {
    if (indexPlusOne == 0 || indexPlusOne > entries_.size())
        return nullptr;
    return &entries_[indexPlusOne - 1];
}
