// GetOpenFileName and GetSaveFileName.
#include "CommDlgError.h"
#include "FileDialog.h"

#include "kernel/HostFileName.h"

#include <unistd.h>

namespace {

BOOL RunFileDialog(LPOPENFILENAME record, FileDialog::Mode mode) {
    DWORD lastError = FileNameRecord::Check(record);
    CommDlgError::Set(lastError);
    if (lastError)
        return FALSE;
    try {
        FileDialog dialog(*record, mode);
        int result = dialog.Run();
        if (result == FileDialog::Failed) {
            CommDlgError::Set(CDERR_DIALOGFAILURE);
            return FALSE;
        }
        if (result != IDOK)
            return FALSE;
        lastError = FileNameRecord::Store(*record, dialog.Choice());
        CommDlgError::Set(lastError);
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
        CommDlgError::Set(CDERR_DIALOGFAILURE);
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
