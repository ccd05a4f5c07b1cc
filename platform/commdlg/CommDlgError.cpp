/*
 * Holds a single process-wide error code, where each Set replaces the one before.
 */
#include "CommDlgError.h"

#include "commdlg.h"

namespace {
DWORD lastError = 0;
} // namespace

void CommDlgError::Set(DWORD code) {
    lastError = code;
}

DWORD CommDlgError::Last() {
    return lastError;
}

DWORD CommDlgExtendedError() {
    return CommDlgError::Last();
}
