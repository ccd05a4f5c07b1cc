// The caller's OPENFILENAME record: whether the dialogs can work with it, what it proposes at the
// start, and the choice written back into it.
#pragma once

#include "commdlg.h"

#include <string>

class FileNameRecord {
public:
    struct Choice {
        std::string path;         // absolute
        DWORD filterIndex = 0;    // for nFilterIndex
        std::string typedPattern; // the pattern the user typed last, or empty
        bool readOnly = false;    // the Read Only box, when the dialog had one
    };

    // 0 when the record can be used, else the CommDlgExtendedError code.
    static DWORD Check(const OPENFILENAME* record);
    // The text lpstrFile holds at the start (read within nMaxFile bytes).
    static std::string Proposed(const OPENFILENAME& record);
    // Writes the choice into the record: 0, or FNERR_BUFFERTOOSMALL with the record's path
    // buffer holding the size needed in its first two bytes.
    static DWORD Store(OPENFILENAME& record, const Choice& choice);

private:
    static void StoreTitle(OPENFILENAME& record, const std::string& name);
    static void StoreCustomPattern(OPENFILENAME& record, const std::string& pattern);
    static WORD ExtensionOffset(const std::string& path, size_t nameOffset);
};
