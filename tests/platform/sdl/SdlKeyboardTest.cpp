#include "SdlKeyboard.h"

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

TEST(SdlKeyboard, TextAKeyAlreadyMakesIsNotTypedTwice) {
    SdlKeyboard keyboard;
    int dropped = 0;
    keyboard.KeyEvent(Key(true, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), 1);
    EXPECT_EQ(Bytes(keyboard.TextEvent("A", 1, dropped)), "");
    // Text with no key of its own (a composed or borrowed key) arrives as bytes.
    EXPECT_EQ(Bytes(keyboard.TextEvent("\xC3\xA9", 1, dropped)), "\xE9");
    keyboard.KeyEvent(Key(true, SDLK_e, SDL_SCANCODE_E), 1);
    EXPECT_EQ(Bytes(keyboard.TextEvent("\xE2\x82\xAC", 1, dropped)), "\x80"); // a layout's AltGr+E
    EXPECT_EQ(dropped, 0);
}

TEST(SdlKeyboard, TextTheCharacterSetLacksIsCountedAndLeftOut) {
    SdlKeyboard keyboard;
    int dropped = 0;
    EXPECT_EQ(Bytes(keyboard.TextEvent("x\xD0\x96y", 1, dropped)), "xy");
    EXPECT_EQ(dropped, 1);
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
} // namespace
