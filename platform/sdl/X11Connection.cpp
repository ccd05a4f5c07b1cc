#include "X11Connection.h"

#include <SDL_syswm.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace {
unsigned long refused = 0;

int ReportAndCarryOn(Display* display, XErrorEvent* error) {
    char reason[128] = "";
    XGetErrorText(display, error->error_code, reason, sizeof reason);
    ++refused;
    std::fprintf(stderr, "%s: the display refused a request (%s; request %u, serial %lu)\n",
                 program_invocation_short_name, reason, error->request_code, error->serial);
    return 0;
}
} // namespace

void X11Connection::ReportRefusedRequests() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        XSetErrorHandler(ReportAndCarryOn);
}

unsigned long X11Connection::RefusedRequests() {
    return refused;
}

int X11Connection::FontDpi() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return 0;
    // SDL does not share its connection before a window exists; the resources are read once,
    // at start, through one of our own.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const char* value = XGetDefault(display, "Xft", "dpi");
    int dpi = value ? std::atoi(value) : 0;
    XCloseDisplay(display);
    return dpi > 0 ? dpi : 0;
}

void X11Connection::Learn(SDL_Window* window) {
    if (IsKnown() || !window)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display)
        descriptor_ = ConnectionNumber(info.info.x11.display);
}

bool X11Connection::Wait(int timeoutMs) const {
    pollfd input{descriptor_, POLLIN, 0};
    int ready;
    do
        ready = poll(&input, 1, timeoutMs < 0 ? -1 : timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}
