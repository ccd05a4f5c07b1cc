// The platform layer's whole face: include this to reach USER, GDI and KERNEL.
#pragma once

#include "windef.h"
#if __has_include("winkernel.h")
#include "winkernel.h"
#endif
#if __has_include("wingdi.h")
#include "wingdi.h"
#endif
#if __has_include("winuser.h")
#include "winuser.h"
#endif
#if __has_include("winicon.h")
#include "winicon.h"
#endif
#if __has_include("windlg.h")
#include "windlg.h"
#endif
#if __has_include("commdlg.h")
#include "commdlg.h"
#endif
#if __has_include("winhelp.h")
#include "winhelp.h"
#endif
