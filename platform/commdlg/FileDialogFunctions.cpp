// GetOpenFileName, GetSaveFileName and CommDlgExtendedError.
#include "FileDialog.h"

#include "kernel/HostFileName.h"

#include <unistd.h>

namespace {

// The error of the latest call; one thread runs the program, as on the original system.
DWORD lastError = 0;

BOOL RunFileDialog(LPOPENFILENAME record, FileDialog::Mode mode) {
    lastError = FileNameRecord::Check(record);
    if (lastError)
        return FALSE;
    try {
        FileDialog dialog(*record, mode);
        int result = dialog.Run();
        if (result == FileDialog::Failed) {
            lastError = CDERR_DIALOGFAILURE;
            return FALSE;
        }
        if (result != IDOK)
            return FALSE;
        lastError = FileNameRecord::Store(*record, dialog.Choice());
        if (lastError)
            return FALSE;
        // The next dialog starts where this one ended, unless the caller keeps its directory.
        if (!(record->Flags & OFN_NOCHANGEDIR)) {
            std::string directory = dialog.Choice().path.substr(0, record->nFileOffset);
            if (directory.size() > 1)
                directory.pop_back(); // the '/' before the name
            if (chdir(HostFileName::ToHost(directory.c_str()).c_str()) != 0) {
                // The file was chosen; a directory that cannot be entered changes nothing.
            }
        }
        return TRUE;
    } catch (...) {
        lastError = CDERR_DIALOGFAILURE;
        return FALSE;
    }
}

} // namespace

BOOL GetOpenFileName(LPOPENFILENAME record) {
    return RunFileDialog(record, FileDialog::Mode::Open);
}

BOOL GetSaveFileName(LPOPENFILENAME record) {
    return RunFileDialog(record, FileDialog::Mode::Save);
}

DWORD CommDlgExtendedError() {
    return lastError;
}
