// How many of the host's pixels make one of the program's, across and down alike. The program
// keeps working in its own pixels; at the boundary with the host, places and sizes sent to the
// host are multiplied, and those the host reports are divided. A window's image is made that many
// times larger (see Backend::PixelScale), so text and frames are drawn at the screen's own
// pixels rather than stretched.
#pragma once

#include "windef.h"

class HostScale {
public:
    static constexpr int Largest = 4;

    explicit HostScale(int factor = 1) : factor_(factor < 1 ? 1 : factor) {}

    // The factor a setting names ("2"), or 0 when it names none: whole numbers from 1 to
    // Largest, so every program pixel stays a square of whole host pixels.
    static int Parse(const char* setting);
    // The factor for a screen whose fonts are set to `dpi` dots per inch (X11's Xft.dpi): 96 is
    // one, and only a whole multiple of it reached makes the next factor (144 stays 1).
    static int ForDpi(int dpi);

    int Factor() const { return factor_; }

    int ToHost(int length) const { return length * factor_; }
    RECT ToHost(const RECT& rect) const;
    // A host point lies in the program pixel that covers it (negative points too: a captured
    // mouse left of the window).
    POINT ToProgram(POINT hostPoint) const;
    // A host size is covered whole: an odd size gives the program one pixel more.
    SIZE ToProgram(SIZE hostSize) const;
    // The program pixels a host rectangle touches.
    RECT ToProgram(const RECT& hostRect) const;

private:
    int factor_;
};
