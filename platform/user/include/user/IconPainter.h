// An icon's image as the host takes it: the largest picture of the icon, in colour, with its
// blank cells transparent.
#pragma once

#include "windef.h"

#include <cairo.h>

class IconPainter {
public:
    // A new ARGB image the caller releases, or null for no icon or no memory.
    static cairo_surface_t* HostImage(HICON icon);
};
