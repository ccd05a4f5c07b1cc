// The patterns a caller of the file dialogs offers: the pairs of lpstrFilter (a description and
// its patterns) and, first when present, the custom pair of lpstrCustomFilter.
#pragma once

#include "commdlg.h"

#include <string>
#include <vector>

class FileFilters {
public:
    struct Entry {
        std::string description;
        std::string patterns;
    };

    // The custom pair is read within nMaxCustFilter bytes; a pair without patterns ends the list.
    explicit FileFilters(const OPENFILENAME& record);

    const std::vector<Entry>& Entries() const { return entries_; }
    // The entry that nFilterIndex names (0 = the custom pair), the first when it names none; -1
    // when there are no entries.
    int EntryForIndex(DWORD filterIndex) const;
    // The nFilterIndex that stands for an entry.
    DWORD IndexForEntry(int entry) const;

private:
    std::vector<Entry> entries_;
    bool hasCustom_ = false;
};
