// Turns the host's key and text events into the platform's input: host keys become virtual keys
// (the two Shift, Ctrl and Alt keys each count as one), and host text becomes bytes of the
// program's character set, leaving out the characters a key press already makes through
// TranslateMessage so nothing arrives twice.
#pragma once

#include "backend/Backend.h"

#include <SDL.h>
#include <map>
#include <vector>

class SdlKeyboard {
public:
    // The virtual key for a host key, or 0 for keys the program has no name for.
    static UINT VirtualKeyFor(SDL_Keycode key);

    // Events for a host key going down or up; none for unnamed keys or a second Shift key.
    std::vector<BackendEvent> KeyEvent(const SDL_KeyboardEvent& key, int hostWindow);
    // Events for host text in UTF-8. A character the character set lacks is left out and
    // counted in `dropped`.
    std::vector<BackendEvent> TextEvent(const char* utf8, int hostWindow, int& dropped);
    // Key-up events for every key held, for when the host takes the keyboard away: a key
    // released in another program must not stay down in this one.
    std::vector<BackendEvent> ReleaseAll(int hostWindow);

private:
    struct LastPress {
        UINT virtualKey = 0;
        bool shift = false;
        bool control = false;
        bool capsLock = false;
        bool numLock = false;
    };

    std::map<SDL_Scancode, UINT> held_; // host keys down, by their physical key
    LastPress last_;                    // the key whose text may follow
    bool textMayFollow_ = false;
};
