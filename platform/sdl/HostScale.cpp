/*
 * Converts between host and program pixels by a whole factor, which Parse or ForDpi derives.
 * Points round down and sizes round up, so a rectangle grows to whole program pixels.
 */
#include "HostScale.h"

#include <cerrno>
#include <cstdlib>

namespace {
constexpr int StandardDpi = 96;

LONG DivideDown(LONG value, int by) {
    LONG quotient = value / by;
    // Division truncates toward zero, so -1 / 2 gives 0 and is lowered to -1 here.
    return value % by != 0 && value < 0 ? quotient - 1 : quotient;
}

LONG DivideUp(LONG value, int by) {
    return -DivideDown(-value, by);
}
} // namespace

int HostScale::Parse(const char* setting) {
    if (!setting || !*setting)
        return 0;
    char* end = nullptr;
    errno = 0;
    long factor = std::strtol(setting, &end, 10);
    // Text after the number, as in "2x", makes the whole setting invalid.
    if (errno != 0 || *end != '\0' || factor < 1 || factor > Largest)
        return 0;
    return static_cast<int>(factor);
}

int HostScale::ForDpi(int dpi) {
    if (dpi < StandardDpi)
        return 1;
    int factor = dpi / StandardDpi;
    return factor > Largest ? Largest : factor;
}

RECT HostScale::ToHost(const RECT& rect) const {
    return RECT{rect.left * factor_, rect.top * factor_, rect.right * factor_,
                rect.bottom * factor_};
}

POINT HostScale::ToProgram(POINT hostPoint) const {
    return POINT{DivideDown(hostPoint.x, factor_), DivideDown(hostPoint.y, factor_)};
}

SIZE HostScale::ToProgram(SIZE hostSize) const {
    return SIZE{DivideUp(hostSize.cx, factor_), DivideUp(hostSize.cy, factor_)};
}

RECT HostScale::ToProgram(const RECT& hostRect) const {
    POINT topLeft = ToProgram(POINT{hostRect.left, hostRect.top});
    // Right and bottom are exclusive edges, so they round up: at factor 2, host 3 to 5 becomes 1
    // to 3.
    return RECT{topLeft.x, topLeft.y, DivideUp(hostRect.right, factor_),
                DivideUp(hostRect.bottom, factor_)};
}
