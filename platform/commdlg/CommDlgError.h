// The error of the latest common dialog call, which CommDlgExtendedError reports. One thread runs
// the program, as on the original system.
#pragma once

#include "windef.h"

class CommDlgError {
public:
    static void Set(DWORD code);
    static DWORD Last();
};
