#include "SdlKeyboard.h"

#include "HostText.h"
#include "backend/KeyboardLayout.h"
#include "winuser.h"

#include <algorithm>

namespace {
struct NamedKey {
    SDL_Keycode key;
    UINT virtualKey;
};

constexpr NamedKey NamedKeys[] = {
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_TAB, VK_TAB},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
};

constexpr SDL_Keycode KeypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                        SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

BackendEvent MakeKey(BackendEvent::Kind kind, UINT virtualKey, int hostWindow) {
    BackendEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    event.hostWindow = hostWindow;
    return event;
}

bool OtherHeldWith(const std::map<SDL_Scancode, UINT>& held, SDL_Scancode self, UINT virtualKey) {
    return std::any_of(held.begin(), held.end(), [&](const auto& entry) {
        return entry.first != self && entry.second == virtualKey;
    });
}

} // namespace

UINT SdlKeyboard::VirtualKeyFor(SDL_Keycode key) {
    // Letters and digits follow the host's layout, so Ctrl+Z is where the user's Z is.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    for (int digit = 0; digit < 10; ++digit)
        if (KeypadDigits[digit] == key)
            return static_cast<UINT>(VK_NUMPAD0 + digit);
    for (const NamedKey& named : NamedKeys)
        if (named.key == key)
            return named.virtualKey;
    return 0;
}

std::vector<BackendEvent> SdlKeyboard::KeyEvent(const SDL_KeyboardEvent& key, int hostWindow) {
    std::vector<BackendEvent> events;
    UINT vk = VirtualKeyFor(key.keysym.sym);
    bool down = key.type == SDL_KEYDOWN;
    textMayFollow_ = false;
    if (vk == 0)
        return events; // its text, if any, arrives as host text
    SDL_Scancode scancode = key.keysym.scancode;
    if (down) {
        held_[scancode] = vk;
        Uint16 mod = key.keysym.mod;
        last_ = LastPress{vk, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                          (mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0};
        textMayFollow_ = true;
        events.push_back(MakeKey(BackendEvent::Kind::KeyDown, vk, hostWindow));
        return events;
    }
    if (held_.erase(scancode) == 0)
        return events;
    // Releasing one Shift while the other is held leaves Shift down.
    if (!OtherHeldWith(held_, scancode, vk))
        events.push_back(MakeKey(BackendEvent::Kind::KeyUp, vk, hostWindow));
    return events;
}

std::vector<BackendEvent> SdlKeyboard::TextEvent(const char* utf8, int hostWindow, int& dropped) {
    std::vector<BackendEvent> events;
    std::string bytes = HostText::FromHost(utf8 ? utf8 : "", dropped);
    // The key just pressed makes its byte itself through TranslateMessage; sending that byte
    // again would type it twice.
    bool skipFirst =
        textMayFollow_ && !bytes.empty() &&
        KeyboardLayout::CharFor(last_.virtualKey, last_.shift, last_.control, last_.capsLock,
                                last_.numLock) == static_cast<unsigned char>(bytes[0]);
    textMayFollow_ = false;
    for (size_t i = skipFirst ? 1 : 0; i < bytes.size(); ++i) {
        BackendEvent event;
        event.kind = BackendEvent::Kind::Text;
        event.text = static_cast<unsigned char>(bytes[i]);
        event.hostWindow = hostWindow;
        events.push_back(event);
    }
    return events;
}

std::vector<BackendEvent> SdlKeyboard::ReleaseAll(int hostWindow) {
    std::vector<BackendEvent> events;
    std::vector<UINT> released;
    for (const auto& [scancode, vk] : held_)
        if (std::find(released.begin(), released.end(), vk) == released.end())
            released.push_back(vk);
    held_.clear();
    textMayFollow_ = false;
    for (UINT vk : released)
        events.push_back(MakeKey(BackendEvent::Kind::KeyUp, vk, hostWindow));
    return events;
}
