// Icons: the program's icons are resources of type RT_ICON holding one IconResource, drawn with
// DrawIcon. An image is rows of characters, one a pixel: a hexadecimal digit names a colour of the
// 16-colour palette below, a space is transparent. This keeps an icon readable in the source.
//
// Palette: 0 black, 1 dark red, 2 dark green, 3 dark yellow, 4 dark blue, 5 dark magenta,
// 6 dark cyan, 7 light grey, 8 grey, 9 red, A green, B yellow, C blue, D magenta, E cyan, F white.
#pragma once

#include "wingdi.h"
#include "winuser.h"

struct IconImage {
    int width;
    int height;
    int colours; // 2 (only 0 and F are used) or 16
    const char* const* rows;
};

struct IconResource {
    const IconImage* images;
    int imageCount;
};

// Draws the best image of the icon with its top-left corner at (x, y). Predefined icons
// (IDI_APPLICATION) are drawn from the platform's own picture.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
