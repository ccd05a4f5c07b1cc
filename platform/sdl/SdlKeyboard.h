// Turns the host's key and text events into the platform's input: host keys become virtual keys
// (the two Shift, Ctrl and Alt keys each count as one), and host text becomes bytes of the
// program's code page. Whatever the layout types (its own characters, AltGr's, dead keys and
// composition) arrives once, as the host's text; a key whose character the platform's own
// layout makes the same way, and keys with Ctrl or Alt, keep their WM_CHAR from TranslateMessage.
#pragma once

#include "XkbPresses.h"
#include "backend/Backend.h"

#include <SDL.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

class SdlKeyboard {
public:
    // The virtual key for a host key, or 0 for keys the program has no name for.
    static UINT VirtualKeyFor(SDL_Keycode key);
    // The virtual key for the key's place on the keyboard, for keys whose character has no
    // name of its own (ä, é, a dead key, another alphabet's letter): Ctrl+Z stays on the Z key.
    static UINT VirtualKeyAt(SDL_Scancode place);

    // Events for a host key going down or up; none for unnamed keys or a second Shift key.
    // `text`: the host text this press types (the host's next event), or null when it types
    // none.
    std::vector<BackendEvent> KeyEvent(const SDL_KeyboardEvent& key, int hostWindow,
                                       const char* text = nullptr);
    // Events for host text in UTF-8. In Windows-1252 a character it lacks is left out and
    // counted in `dropped`; in UTF-8 the bytes pass as they are.
    std::vector<BackendEvent> TextEvent(const char* utf8, int hostWindow, int& dropped);
    // Told of every host event before it is translated: the keys the host reports right as its
    // keyboard comes to a window are those still held from before (it releases them when the
    // keyboard leaves one window and presses them again in the next), not new presses.
    void Follow(const SDL_Event& event);
    // Key-up events for every key held, for when the host takes the keyboard away: a key
    // released in another program must not stay down in this one.
    std::vector<BackendEvent> ReleaseAll(int hostWindow);

    // The host's presses read beside SDL's (on Wayland), each told as SDL reports its press: a
    // right Alt that is the layout's AltGr is no Alt, and a press whose text SDL composed wrongly
    // types what it should. Null: SDL's reports alone.
    void ReadPressesFrom(XkbPresses* presses) { presses_ = presses; }
    // The next press is the layout's AltGr (X11 tells it with each press, before SDL does).
    void NoteLevelThreeShift(bool levelThreeShift) { nextIsLevelThreeShift_ = levelThreeShift; }

private:
    // Whether the key just pressed has its character typed by the host (marking the key so)
    // or by TranslateMessage (leaving out the host's text for it).
    // `withAlt`: the host's text is the layout's character for an Alt+key, a menu's mnemonic.
    bool HostTypes(const SDL_KeyboardEvent& key, UINT virtualKey, const char* text, bool& altGr,
                   bool& withAlt);
    // The host's own reading of the press SDL reports now, when the two agree on the key.
    std::optional<XkbPresses::Press> ReadingOf(const SDL_KeyboardEvent& key);
    std::vector<BackendEvent> Press(const SDL_KeyboardEvent& key, UINT virtualKey, int hostWindow,
                                    const char* text);

    std::map<SDL_Scancode, UINT> held_; // host keys down, by their physical key
    bool skipNextText_ = false;         // the next text is what TranslateMessage makes already
    bool arriving_ = false;             // the keyboard just came and no other event followed
    XkbPresses* presses_ = nullptr;     // the host's presses read beside SDL's, if any
    bool nextIsLevelThreeShift_ = false;
    std::optional<std::string> nextText_; // the text that replaces SDL's next one
    bool nextTextWithAlt_ = false;        // the next text is an Alt+key's
};
