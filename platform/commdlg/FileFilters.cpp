/*
 * Gathers the caller's filter pairs into one list and converts between its positions and
 * nFilterIndex, which counts lpstrFilter pairs from 1 and keeps 0 for the custom pair.
 */
#include "FileFilters.h"

#include <cstring>

namespace {

std::string BoundedString(const char* text, size_t room) {
    return std::string(text, strnlen(text, room));
}

} // namespace

FileFilters::FileFilters(const OPENFILENAME& record) {
    if (record.lpstrCustomFilter && record.nMaxCustFilter > 0) {
        const char* custom = record.lpstrCustomFilter;
        size_t room = record.nMaxCustFilter;
        std::string description = BoundedString(custom, room);
        // An unterminated description fills the whole room and is skipped. With room 40 and
        // "Mine", the patterns start at offset 5 with 35 bytes left.
        if (description.size() + 1 < room) {
            std::string patterns =
                BoundedString(custom + description.size() + 1, room - description.size() - 1);
            if (!patterns.empty()) {
                entries_.push_back({description.empty() ? patterns : description, patterns});
                hasCustom_ = true;
            }
        }
    }
    // Each step passes a string and its zero; an empty description ends the list.
    for (const char* p = record.lpstrFilter; p && *p;) {
        std::string description = p;
        p += description.size() + 1;
        std::string patterns = p;
        if (patterns.empty())
            break;
        p += patterns.size() + 1;
        entries_.push_back({description, patterns});
    }
}

int FileFilters::EntryForIndex(DWORD filterIndex) const {
    if (entries_.empty())
        return -1;
    if (filterIndex == 0)
        return 0; // the custom pair, or else the first
    // Index 2 is entry 1, or entry 2 when the custom pair occupies position 0.
    size_t entry = filterIndex - 1 + (hasCustom_ ? 1 : 0);
    if (entry < entries_.size())
        return static_cast<int>(entry);
    return hasCustom_ && entries_.size() > 1 ? 1 : 0; // the first pair of lpstrFilter
}

DWORD FileFilters::IndexForEntry(int entry) const {
    if (entry < 0)
        return 0;
    return static_cast<DWORD>(hasCustom_ ? entry : entry + 1);
}
