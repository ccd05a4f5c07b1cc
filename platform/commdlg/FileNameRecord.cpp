#include "FileNameRecord.h"

#include <cstring>

DWORD FileNameRecord::Check(const OPENFILENAME* record) {
    if (!record)
        return CDERR_INITIALIZATION;
    if (record->lStructSize != sizeof(OPENFILENAME))
        return CDERR_STRUCTSIZE;
    if (record->Flags & OFN_ENABLEHOOK)
        return CDERR_NOHOOK;
    if (record->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))
        return CDERR_NOTEMPLATE;
    if (!record->lpstrFile || record->nMaxFile == 0)
        return CDERR_INITIALIZATION;
    return 0;
}

std::string FileNameRecord::Proposed(const OPENFILENAME& record) {
    return std::string(record.lpstrFile, strnlen(record.lpstrFile, record.nMaxFile));
}

// The offset just past the name's last dot; a leading dot belongs to the name, so ".profile"
// has no extension and the offset is that of the terminating zero.
WORD FileNameRecord::ExtensionOffset(const std::string& path, size_t nameOffset) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameOffset)
        return static_cast<WORD>(path.size());
    return static_cast<WORD>(dot + 1);
}

// A title that does not fit is left empty rather than cut: a cut name could pass for another
// file's, and the path in lpstrFile is whole.
void FileNameRecord::StoreTitle(OPENFILENAME& record, const std::string& name) {
    if (!record.lpstrFileTitle || record.nMaxFileTitle == 0)
        return;
    if (name.size() + 1 > record.nMaxFileTitle) {
        record.lpstrFileTitle[0] = 0;
        return;
    }
    memcpy(record.lpstrFileTitle, name.c_str(), name.size() + 1);
}

// The custom pair keeps its description and takes the typed pattern, when both fit.
void FileNameRecord::StoreCustomPattern(OPENFILENAME& record, const std::string& pattern) {
    if (!record.lpstrCustomFilter || record.nMaxCustFilter == 0 || pattern.empty())
        return;
    size_t room = record.nMaxCustFilter;
    size_t descriptionSize = strnlen(record.lpstrCustomFilter, room);
    if (descriptionSize + 1 + pattern.size() + 2 > room)
        return;
    char* at = record.lpstrCustomFilter + descriptionSize + 1;
    memcpy(at, pattern.c_str(), pattern.size() + 1);
    at[pattern.size() + 1] = 0;
}

DWORD FileNameRecord::Store(OPENFILENAME& record, const Choice& choice) {
    const std::string& path = choice.path;
    size_t needed = path.size() + 1;
    if (needed > record.nMaxFile) {
        if (record.nMaxFile >= 2) {
            WORD size = needed > 0xFFFF ? 0xFFFF : static_cast<WORD>(needed);
            memcpy(record.lpstrFile, &size, sizeof size);
        }
        return FNERR_BUFFERTOOSMALL;
    }
    memcpy(record.lpstrFile, path.c_str(), needed);
    size_t nameOffset = path.find_last_of('/') + 1;
    record.nFileOffset = static_cast<WORD>(nameOffset);
    record.nFileExtension = ExtensionOffset(path, nameOffset);
    StoreTitle(record, path.substr(nameOffset));
    record.nFilterIndex = choice.filterIndex;
    StoreCustomPattern(record, choice.typedPattern);

    record.Flags &= ~OFN_EXTENSIONDIFFERENT;
    if (record.lpstrDefExt && strcmp(path.c_str() + record.nFileExtension, record.lpstrDefExt) != 0)
        record.Flags |= OFN_EXTENSIONDIFFERENT;
    if (!(record.Flags & OFN_HIDEREADONLY)) {
        if (choice.readOnly)
            record.Flags |= OFN_READONLY;
        else
            record.Flags &= ~OFN_READONLY;
    }
    return 0;
}
