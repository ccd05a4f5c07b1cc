// The platform layer's whole face: include this to reach USER, GDI and KERNEL.
#pragma once

#include "windef.h"
#include "winkernel.h"
#include "wingdi.h"
#include "winuser.h"
#include "winicon.h"
#include "windlg.h"
#include "commdlg.h"
#include "winhelp.h"
