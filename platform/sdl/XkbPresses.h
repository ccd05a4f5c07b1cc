// The host's key presses on Wayland read a second time, from the keyboard map the compositor
// hands every client, beside SDL's own reading of them. SDL 2's Wayland driver composes dead keys
// itself and feeds its compose state again whenever a modifier changes while a key is held: a
// Shift or AltGr let go before the dead key it shifted (as hands often do) composes the dead key
// with the unshifted one, and the next letter comes out bare, wrongly accented, or as nothing.
// Here each press is composed once, as typed, and also as SDL's driver composes it; where the
// two differ the press's text is mended. Presses are told in the order SDL reports them, one for
// each key press SDL hands on (a dead key it takes makes none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

class XkbPresses {
public:
    struct Press {
        char32_t baseCharacter = 0;   // the key's unshifted character, 0 for none
        bool levelThreeShift = false; // the key is AltGr (ISO_Level3_Shift), not an Alt
        bool withCtrl = false;        // SDL hands on no text with Ctrl held
        std::string hostText;         // what SDL's driver types for it, in UTF-8
        std::string text;             // what the press types, composed with the dead keys before it
    };

    // `locale`: the compose table's, as SDL picks it (LC_ALL, LC_CTYPE, LANG, else "C").
    explicit XkbPresses(const char* locale);
    ~XkbPresses();
    XkbPresses(const XkbPresses&) = delete;
    XkbPresses& operator=(const XkbPresses&) = delete;

    // The compositor's keyboard map, as text; whether it could be read.
    bool SetKeymap(const std::string& text);
    // A keyboard map by its layout's names (rules "evdev"), as the compositor would make it.
    bool SetKeymapNames(const char* layout, const char* variant);
    // The mask of a modifier by its name ("Shift", "Mod5") in the map, 0 for none.
    uint32_t ModifierMask(const char* name) const;
    void SetRepeatRate(int perSecond) { repeats_ = perSecond > 0; }

    // The compositor's events: modifiers, and keys by their evdev codes.
    void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    void KeyDown(uint32_t key);
    void KeyUp(uint32_t key);
    // The keyboard left the program's windows: nothing is held or being composed.
    void Left();

    // The oldest press SDL has not yet reported, if any.
    std::optional<Press> Take();
    // Drops the presses not yet taken (SDL's reports and these no longer pair up).
    void Forget() { presses_.clear(); }
    // How many presses wait to be taken: a few at most, as SDL reports them in the same
    // dispatch; an input method that takes every key leaves them all, and only the latest are
    // kept.
    size_t Waiting() const { return presses_.size(); }
    static constexpr size_t MostWaiting = 64;

private:
    // What a compose state makes of a key's symbol: nothing yet (composing), or its text.
    struct Fed {
        bool composing = false;
        std::string text;
    };
    Fed FeedHostWay(uint32_t symbol);
    Fed FeedAsTyped(uint32_t symbol);
    uint32_t SymbolOf(uint32_t key) const;
    void Reset();

    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* table_ = nullptr;
    xkb_compose_state* typed_ = nullptr; // fed once for each press
    xkb_compose_state* host_ = nullptr;  // fed as SDL's driver feeds its own
    bool repeats_ = true;
    uint32_t repeatingKey_ = 0; // the key SDL's driver repeats (0: none), evdev code + 1
    std::deque<Press> presses_;
};
