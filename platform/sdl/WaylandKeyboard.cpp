/*
 * Opens a second keyboard on SDL's own Wayland connection and feeds its keymap, presses, modifiers
 * and repeat rate to an XkbPresses. Learn asks for the registry; the rest follows in callbacks as
 * the display is dispatched: Global binds a seat, Capabilities takes its keyboard, and the
 * keyboard's listener passes on what it hears. The callbacks share the one XkbPresses, which Learn
 * makes before any of them can run.
 */
#include "WaylandKeyboard.h"

#include <SDL_syswm.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {
// The locale SDL's driver takes its compose table from.
const char* ComposeLocale() {
    // The first variable that is set wins, even over a different LANG: LC_ALL=C with
    // LANG=de_DE.UTF-8 gives "C".
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name))
            return value;
    return "C";
}

XkbPresses& PressesOf(void* self) {
    return *static_cast<XkbPresses*>(self);
}

void Keymap(void* self, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            const char* text = static_cast<const char*>(map);
            // The size counts the keymap's closing NUL, so strnlen drops it, and still stops at
            // the end of the mapping if there is none.
            PressesOf(self).SetKeymap(std::string(text, strnlen(text, size)));
            munmap(map, size);
        }
    }
    // The descriptor belongs to the receiver, so it is closed for an unknown format or a failed
    // mapping too.
    close(fd);
}

void Enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}

void Leave(void* self, wl_keyboard*, uint32_t, wl_surface*) {
    PressesOf(self).Left();
}

void Key(void* self, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
        PressesOf(self).KeyDown(key);
    else
        PressesOf(self).KeyUp(key);
}

void Modifiers(void* self, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
               uint32_t locked, uint32_t group) {
    PressesOf(self).Modifiers(depressed, latched, locked, group);
}

void RepeatInfo(void* self, wl_keyboard*, int32_t rate, int32_t) {
    PressesOf(self).SetRepeatRate(rate);
}

// The entries stand in the protocol's event order, and libwayland aborts on an event whose entry
// is null; hence the empty handlers.
const wl_keyboard_listener KeyboardListener = {Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

void GlobalGone(void*, wl_registry*, uint32_t) {}

void SeatName(void*, wl_seat*, const char*) {}
} // namespace

WaylandKeyboard::~WaylandKeyboard() {
    // Needs SDL's display connection still open. The listener's XkbPresses outlives the keyboard
    // here, as members go after this body.
    if (keyboard_)
        wl_keyboard_destroy(keyboard_);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
}

void WaylandKeyboard::Learn(SDL_Window* window) {
    if (learnt_)
        return;
    // Set before the checks, so a host that is not Wayland is asked only once.
    learnt_ = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
        !info.info.wl.display)
        return;
    presses_ = std::make_unique<XkbPresses>(ComposeLocale());
    // On the display's own queue: SDL's dispatch hands on these events with its own.
    static const wl_registry_listener registryListener = {Global, GlobalGone};
    registry_ = wl_display_get_registry(info.info.wl.display);
    wl_registry_add_listener(registry_, &registryListener, this);
}

void WaylandKeyboard::Global(void* self, wl_registry* registry, uint32_t name,
                             const char* interface, uint32_t version) {
    auto* keyboard = static_cast<WaylandKeyboard*>(self);
    // Only the first seat announced is used.
    if (keyboard->seat_ || std::strcmp(interface, wl_seat_interface.name) != 0)
        return;
    // Version 4 tells the key repeat, as SDL's driver binds it.
    static const wl_seat_listener seatListener = {Capabilities, SeatName};
    // A compositor offering 7 is bound at 4; one offering 3 stays at 3 and never sends RepeatInfo.
    keyboard->seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 4)));
    wl_seat_add_listener(keyboard->seat_, &seatListener, self);
}

void WaylandKeyboard::Capabilities(void* self, wl_seat* seat, uint32_t capabilities) {
    auto* keyboard = static_cast<WaylandKeyboard*>(self);
    bool has = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    // Capabilities can come again as keyboards are plugged in or removed, so only a change acts;
    // the XkbPresses stays for the next keyboard.
    if (has && !keyboard->keyboard_) {
        keyboard->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard->keyboard_, &KeyboardListener, keyboard->presses_.get());
    } else if (!has && keyboard->keyboard_) {
        wl_keyboard_destroy(keyboard->keyboard_);
        keyboard->keyboard_ = nullptr;
    }
}
