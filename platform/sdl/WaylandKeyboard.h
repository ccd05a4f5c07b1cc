// The host's keyboard on Wayland, read beside SDL's own reading of it: a keyboard of the
// program's own on SDL's display and seat, whose events come in the same dispatch as SDL's, in
// the same order. What it reads (see XkbPresses) mends what SDL reports.
#pragma once

#include "XkbPresses.h"

#include <SDL.h>
#include <memory>

struct wl_registry;
struct wl_seat;
struct wl_keyboard;

class WaylandKeyboard {
public:
    WaylandKeyboard() = default;
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // Starts reading the keyboard of the display `window` is on, when the host is Wayland; once.
    void Learn(SDL_Window* window);
    // The presses read, or null when there is no reading (not Wayland).
    XkbPresses* Presses() { return presses_.get(); }

private:
    static void Global(void* self, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
    static void Capabilities(void* self, wl_seat* seat, uint32_t capabilities);

    bool learnt_ = false;
    std::unique_ptr<XkbPresses> presses_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
};
