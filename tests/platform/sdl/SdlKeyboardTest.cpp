#include "SdlKeyboard.h"

#include "winkernel.h"
#include "winuser.h"

#include <gtest/gtest.h>

namespace {
SDL_KeyboardEvent Key(bool down, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_KeyboardEvent event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.keysym.sym = key;
    event.keysym.scancode = scancode;
    event.keysym.mod = mod;
    return event;
}

std::string Bytes(const std::vector<BackendEvent>& events) {
    std::string bytes;
    for (const BackendEvent& e : events) {
        EXPECT_EQ(e.kind, BackendEvent::Kind::Text);
        bytes.push_back(static_cast<char>(e.text));
    }
    return bytes;
}

TEST(SdlKeyboard, HostKeysBecomeTheVirtualKeysTheProgramNames) {
    const std::pair<SDL_Keycode, UINT> cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F12},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_INSERT, VK_INSERT},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_KP_5, VK_NUMPAD0 + 5},
        {SDLK_RALT, VK_MENU},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LEFTBRACKET, VK_OEM_4},
        {SDLK_F13, 0},
        {0xE9 /* a key that types é */, 0},
    };
    for (const auto& [key, vk] : cases)
        EXPECT_EQ(SdlKeyboard::VirtualKeyFor(key), vk) << key;
    // A key with no name of its own keeps the name of its place on the US layout.
    const std::pair<SDL_Scancode, UINT> places[] = {
        {SDL_SCANCODE_A, 'A'},          {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},          {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_GRAVE, VK_OEM_3}, {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
        {SDL_SCANCODE_F13, 0},
    };
    for (const auto& [place, vk] : places)
        EXPECT_EQ(SdlKeyboard::VirtualKeyAt(place), vk) << place;
}

TEST(SdlKeyboard, ShiftStaysDownWhileEitherShiftKeyIsHeld) {
    SdlKeyboard keyboard;
    ASSERT_EQ(keyboard.KeyEvent(Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), 1).size(), 1u);
    ASSERT_EQ(keyboard.KeyEvent(Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT), 1).size(), 1u);
    EXPECT_TRUE(keyboard.KeyEvent(Key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), 1).empty());
    auto up = keyboard.KeyEvent(Key(false, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT), 1);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].kind, BackendEvent::Kind::KeyUp);
    EXPECT_EQ(up[0].virtualKey, static_cast<UINT>(VK_SHIFT));
    // A release whose press was never seen (it went down in another window) is not passed on.
    EXPECT_TRUE(keyboard.KeyEvent(Key(false, SDLK_a, SDL_SCANCODE_A), 1).empty());
}

// A press and the text the host types with it (null: none), as the backend hands them on.
struct Press {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode place;
    Uint16 mod;
    const char* text;
    UINT virtualKey;  // of the key-down event
    bool typedByHost; // TranslateMessage makes no character for it
    bool altGr;
    std::string typed;    // the Text bytes of the host's text, in the program's code page
    bool withAlt = false; // the Text is an Alt+key's, a menu's mnemonic
};

constexpr SDL_Keycode Unnamed = SDLK_SCANCODE_MASK; // a dead key has no character of its own

void ExpectPress(SdlKeyboard& keyboard, const Press& p) {
    auto events = keyboard.KeyEvent(Key(true, p.key, p.place, p.mod), 1, p.text);
    ASSERT_EQ(events.size(), 1u) << p.name;
    EXPECT_EQ(events[0].kind, BackendEvent::Kind::KeyDown) << p.name;
    EXPECT_EQ(events[0].virtualKey, p.virtualKey) << p.name;
    EXPECT_EQ(events[0].typedByHost, p.typedByHost) << p.name;
    EXPECT_EQ(events[0].altGr, p.altGr) << p.name;
    int dropped = 0;
    std::vector<BackendEvent> text;
    if (p.text)
        text = keyboard.TextEvent(p.text, 1, dropped);
    EXPECT_EQ(Bytes(text), p.typed) << p.name;
    for (const BackendEvent& e : text)
        EXPECT_EQ(e.withAlt, p.withAlt) << p.name;
    keyboard.KeyEvent(Key(false, p.key, p.place, p.mod), 1);
}

// Every character a layout types arrives once: either the key's WM_CHAR from TranslateMessage
// (the host's copy of it left out) or the host's text (the key marked so TranslateMessage makes
// none). Ctrl and the left Alt keep their shortcuts.
TEST(SdlKeyboard, EachTypedCharacterArrivesOnceWhateverTheLayout) {
    const Press cases[] = {
        {"Shift+A", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A", 'A', false, false, ""},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " ", VK_SPACE, false, false, ""},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, VK_RETURN, false, false,
         ""},
        {"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, "5", VK_NUMPAD0 + 5, false, false, ""},
        // French dead ^ then e: the dead key types nothing, the e types ê.
        {"dead ^", Unnamed, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, nullptr, VK_OEM_4, true, false,
         ""},
        {"e after dead ^", SDLK_e, SDL_SCANCODE_E, KMOD_NONE, "\xC3\xAA", 'E', true, false, "\xEA"},
        // German: ß and ä on the US layout's - and ' keys.
        {"\xC3\x9F", 0xDF, SDL_SCANCODE_MINUS, KMOD_NONE, "\xC3\x9F", VK_OEM_MINUS, true, false,
         "\xDF"},
        {"Shift+\xC3\xA4", 0xE4, SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, "\xC3\x84", VK_OEM_7, true,
         false, "\xC4"},
        {"German <", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE, "<", VK_OEM_102, true,
         false, "<"},
        // AltGr (the right Alt that changes the character): not an Alt shortcut.
        {"AltGr+E", SDLK_e, SDL_SCANCODE_E, KMOD_RALT, "\xE2\x82\xAC", 'E', true, true, "\x80"},
        {"AltGr+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, "@", 'Q', true, true, "@"},
        {"AltGr dead key", 0xE4, SDL_SCANCODE_APOSTROPHE, KMOD_RALT, nullptr, VK_OEM_7, true, true,
         ""},
        // A right Alt that types the key's own character is an Alt, as the left one.
        {"right Alt+L", SDLK_l, SDL_SCANCODE_L, KMOD_RALT, "l", 'L', false, false, ""},
        {"right Alt+F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_RALT, nullptr, VK_F4, false, false, ""},
        // Alt with a key of the layout's own is that character's mnemonic; a character the
        // set lacks leaves the key's own (Alt+F on the F key of a Cyrillic keyboard).
        {"Alt+\xC3\xB6", 0xF6, SDL_SCANCODE_SEMICOLON, KMOD_LALT, "\xC3\xB6", VK_OEM_1, true, false,
         "\xF6", true},
        {"Alt+Shift+\xC3\xB6", 0xF6, SDL_SCANCODE_SEMICOLON, KMOD_LALT | KMOD_LSHIFT, "\xC3\x96",
         VK_OEM_1, true, false, "\xD6", true},
        {"Alt+F", SDLK_f, SDL_SCANCODE_F, KMOD_LALT, "f", 'F', false, false, ""},
        {"Alt+Cyrillic a", 0x430, SDL_SCANCODE_F, KMOD_LALT, "\xD0\xB0", 'F', false, false, ""},
        {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, nullptr, 'A', false, false, ""},
        // Another alphabet: Ctrl+Z stays on the Z key; a letter 1252 lacks types nothing.
        {"Cyrillic ef", 0x444, SDL_SCANCODE_A, KMOD_NONE, "\xD1\x84", 'A', true, false, ""},
    };
    SdlKeyboard keyboard;
    for (const Press& p : cases)
        ExpectPress(keyboard, p);
    // Text with no key of its own (an input method's) arrives as it is.
    int dropped = 0;
    EXPECT_EQ(Bytes(keyboard.TextEvent("\xC3\xA9t\xC3\xA9", 1, dropped)), "\xE9t\xE9");
    EXPECT_EQ(dropped, 0);
}

// In UTF-8 the host's text passes as its bytes, one Text event each.
TEST(SdlKeyboard, InUtf8TheHostsTextKeepsItsBytes) {
    ASSERT_TRUE(SetProgramCodePage(CP_UTF8));
    const Press cases[] = {
        {"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a", 'A', false, false, ""},
        {"e after dead ^", SDLK_e, SDL_SCANCODE_E, KMOD_NONE, "\xC3\xAA", 'E', true, false,
         "\xC3\xAA"},
        {"AltGr+E", SDLK_e, SDL_SCANCODE_E, KMOD_RALT, "\xE2\x82\xAC", 'E', true, true,
         "\xE2\x82\xAC"},
        {"Cyrillic ef", 0x444, SDL_SCANCODE_A, KMOD_NONE, "\xD1\x84", 'A', true, false, "\xD1\x84"},
    };
    SdlKeyboard keyboard;
    for (const Press& p : cases)
        ExpectPress(keyboard, p);
    int dropped = 0;
    EXPECT_EQ(Bytes(keyboard.TextEvent("\xE6\x97\xA5", 1, dropped)), "\xE6\x97\xA5");
    EXPECT_EQ(dropped, 0);
    SetProgramCodePage(CP_WINDOWS_1252);
}

TEST(SdlKeyboard, TextTheCharacterSetLacksIsCountedAndLeftOut) {
    SdlKeyboard keyboard;
    int dropped = 0;
    EXPECT_EQ(Bytes(keyboard.TextEvent("x\xD0\x96y", 1, dropped)), "xy");
    EXPECT_EQ(dropped, 1);
}

// The host releases the keys held when its keyboard leaves a window and presses them again as it
// comes to the next: those presses are keys still held, not new ones, until any other event.
TEST(SdlKeyboard, KeysPressedAgainAsTheKeyboardArrivesAreStillHeldNotPressed) {
    SdlKeyboard keyboard;
    SDL_Event came{};
    came.type = SDL_WINDOWEVENT;
    came.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    keyboard.Follow(came);
    SDL_Event press{};
    press.key = Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
    keyboard.Follow(press);
    auto alt = keyboard.KeyEvent(press.key, 1);
    ASSERT_EQ(alt.size(), 1u);
    EXPECT_EQ(alt[0].virtualKey, static_cast<UINT>(VK_MENU));
    EXPECT_TRUE(alt[0].heldOnArrival);
    // A key other than Shift, Ctrl and Alt held on arrival was pressed for the other window.
    press.key = Key(true, SDLK_l, SDL_SCANCODE_L, KMOD_LALT);
    keyboard.Follow(press);
    EXPECT_TRUE(keyboard.KeyEvent(press.key, 1).empty());
    EXPECT_TRUE(keyboard.KeyEvent(Key(false, SDLK_l, SDL_SCANCODE_L, KMOD_LALT), 1).empty());
    // Any other event ends the arrival: the next press is a new one.
    SDL_Event release{};
    release.key = Key(false, SDLK_LALT, SDL_SCANCODE_LALT);
    keyboard.Follow(release);
    ASSERT_EQ(keyboard.KeyEvent(release.key, 1).size(), 1u);
    press.key = Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
    keyboard.Follow(press);
    alt = keyboard.KeyEvent(press.key, 1);
    ASSERT_EQ(alt.size(), 1u);
    EXPECT_FALSE(alt[0].heldOnArrival);
}

TEST(SdlKeyboard, LosingTheKeyboardReleasesEveryHeldKeyOnce) {
    SdlKeyboard keyboard;
    keyboard.KeyEvent(Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL), 1);
    keyboard.KeyEvent(Key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL), 1);
    keyboard.KeyEvent(Key(true, SDLK_LALT, SDL_SCANCODE_LALT), 1);
    auto released = keyboard.ReleaseAll(1);
    ASSERT_EQ(released.size(), 2u);
    for (const BackendEvent& e : released)
        EXPECT_EQ(e.kind, BackendEvent::Kind::KeyUp);
    EXPECT_TRUE(keyboard.ReleaseAll(1).empty());
    EXPECT_TRUE(keyboard.KeyEvent(Key(false, SDLK_LALT, SDL_SCANCODE_LALT), 1).empty());
}

// What the compositor sends (to SDL's keyboard and the program's own reading of it alike) and
// what SDL 2.26's Wayland driver reports of it: for a dead key it takes, no press at all.
struct WaylandStep {
    enum { Down, Up, Mods } wire;
    uint32_t code;        // Down, Up: the key's evdev code
    const char* modifier; // Mods: the one held, or null
    bool sdlReports;      // SDL reports a key event for it
    SDL_Keycode key;      // the key SDL names
    SDL_Scancode place;   // and its place
    Uint16 mod;           // the modifiers SDL tells with it
    const char* text;     // the text SDL hands on right behind a press, or null
};

// The program's events in short: +VK and -VK for keys down and up, the bytes typed as they are.
std::string Described(const std::vector<BackendEvent>& events) {
    std::string described;
    for (const BackendEvent& e : events) {
        if (e.kind == BackendEvent::Kind::Text) {
            described.push_back(static_cast<char>(e.text));
            continue;
        }
        described += e.kind == BackendEvent::Kind::KeyDown ? " +" : " -";
        described += e.virtualKey == VK_MENU    ? "Alt"
                     : e.virtualKey == VK_SHIFT ? "Shift"
                                                : std::string(1, static_cast<char>(e.virtualKey));
        described += " ";
    }
    return described;
}

std::string TypeOnWayland(const char* layout, const std::vector<WaylandStep>& steps,
                          bool oneDispatch) {
    XkbPresses presses("en_US.UTF-8");
    EXPECT_TRUE(presses.SetKeymapNames(layout, ""));
    auto wire = [&](const WaylandStep& step) {
        if (step.wire == WaylandStep::Down)
            presses.KeyDown(step.code);
        else if (step.wire == WaylandStep::Up)
            presses.KeyUp(step.code);
        else
            presses.Modifiers(step.modifier ? presses.ModifierMask(step.modifier) : 0, 0, 0, 0);
    };
    SdlKeyboard keyboard;
    keyboard.ReadPressesFrom(&presses);
    std::vector<BackendEvent> events;
    auto report = [&](const WaylandStep& step) {
        if (!step.sdlReports)
            return;
        bool down = step.wire == WaylandStep::Down;
        for (const BackendEvent& e :
             keyboard.KeyEvent(Key(down, step.key, step.place, step.mod), 1, step.text))
            events.push_back(e);
        int dropped = 0;
        if (down && step.text)
            for (const BackendEvent& e : keyboard.TextEvent(step.text, 1, dropped))
                events.push_back(e);
    };
    // All the compositor's events may come in one dispatch, before SDL's reports are translated.
    for (const WaylandStep& step : steps) {
        wire(step);
        if (!oneDispatch)
            report(step);
    }
    if (oneDispatch)
        for (const WaylandStep& step : steps)
            report(step);
    return Described(events);
}

// A dead key under Shift or AltGr, the modifier let go first: SDL reports no press for the dead
// key and the wrong text (or none) for the letter after it; the letter types its composed
// character once, and AltGr pressed with the dead key is no Alt.
TEST(SdlKeyboard, OnWaylandADeadKeyUnderShiftOrAltGrTypesItsLetterOnce) {
    using S = WaylandStep;
    const uint32_t rightAlt = 100, shift = 42, apostrophe = 40, leftBrace = 26, e = 18, u = 22,
                   i = 23;
    const Uint16 none = KMOD_NONE;
    const std::vector<S> altGrDown = {
        {S::Down, rightAlt, nullptr, true, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, nullptr},
        {S::Mods, 0, "Mod5", false, 0, SDL_SCANCODE_UNKNOWN, none, nullptr}};
    const std::vector<S> altGrUp = {
        {S::Up, rightAlt, nullptr, true, SDLK_RALT, SDL_SCANCODE_RALT, none, nullptr},
        {S::Mods, 0, nullptr, false, 0, SDL_SCANCODE_UNKNOWN, none, nullptr}};
    const std::vector<S> shiftDown = {
        {S::Down, shift, nullptr, true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, nullptr},
        {S::Mods, 0, "Shift", false, 0, SDL_SCANCODE_UNKNOWN, none, nullptr}};
    const std::vector<S> shiftUp = {
        {S::Up, shift, nullptr, true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, none, nullptr},
        {S::Mods, 0, nullptr, false, 0, SDL_SCANCODE_UNKNOWN, none, nullptr}};
    auto dead = [](uint32_t code, bool down) {
        return S{down ? S::Down : S::Up, code,      nullptr, false, 0,
                 SDL_SCANCODE_UNKNOWN,   KMOD_NONE, nullptr};
    };
    auto letter = [](uint32_t code, SDL_Keycode key, SDL_Scancode place, const char* text) {
        return std::vector<S>{{S::Down, code, nullptr, true, key, place, KMOD_NONE, text},
                              {S::Up, code, nullptr, true, key, place, KMOD_NONE, nullptr}};
    };
    auto join = [](std::initializer_list<std::vector<S>> parts) {
        std::vector<S> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Case {
        const char* layout;
        std::vector<S> steps;
        std::string described;
    };
    const Case cases[] = {
        {"de",
         join({altGrDown,
               {dead(apostrophe, true)},
               altGrUp,
               {dead(apostrophe, false)},
               letter(e, SDLK_e, SDL_SCANCODE_E, "e")}),
         " +E \xEA -E "},
        {"es",
         join({shiftDown,
               {dead(apostrophe, true)},
               shiftUp,
               {dead(apostrophe, false)},
               letter(u, SDLK_u, SDL_SCANCODE_U, nullptr)}),
         " +Shift  -Shift  +U \xFC -U "},
        {"fr",
         join({shiftDown,
               {dead(leftBrace, true)},
               shiftUp,
               {dead(leftBrace, false)},
               letter(i, SDLK_i, SDL_SCANCODE_I, "i")}),
         " +Shift  -Shift  +I \xEF -I "},
    };
    for (const Case& c : cases)
        for (bool oneDispatch : {false, true})
            EXPECT_EQ(TypeOnWayland(c.layout, c.steps, oneDispatch), c.described)
                << c.layout << (oneDispatch ? ", in one dispatch" : "");
}

// AltGr, the right Alt of most layouts, alone does nothing (it would arm the menu bar as an Alt);
// the US layout's right Alt stays an Alt. Wayland tells AltGr by the program's own reading of the
// keyboard, X11 with each press.
TEST(SdlKeyboard, AltGrAloneIsNoAltWhereTheLayoutHasOne) {
    for (const auto& [layout, described] :
         {std::pair<const char*, std::string>{"de", ""}, {"us", " +Alt  -Alt "}}) {
        const std::vector<WaylandStep> steps = {{WaylandStep::Down, 100, nullptr, true, SDLK_RALT,
                                                 SDL_SCANCODE_RALT, KMOD_RALT, nullptr},
                                                {WaylandStep::Up, 100, nullptr, true, SDLK_RALT,
                                                 SDL_SCANCODE_RALT, KMOD_NONE, nullptr}};
        EXPECT_EQ(TypeOnWayland(layout, steps, false), described) << layout;
    }
    SdlKeyboard keyboard;
    keyboard.NoteLevelThreeShift(true);
    EXPECT_TRUE(keyboard.KeyEvent(Key(true, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT), 1).empty());
    EXPECT_TRUE(keyboard.KeyEvent(Key(false, SDLK_RALT, SDL_SCANCODE_RALT), 1).empty());
    // Told for one press only: the next right Alt is an Alt again.
    EXPECT_EQ(Described(keyboard.KeyEvent(Key(true, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT), 1)),
              " +Alt ");
}
} // namespace
