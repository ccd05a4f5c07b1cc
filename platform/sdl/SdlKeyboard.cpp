#include "SdlKeyboard.h"

#include "HostText.h"
#include "backend/KeyboardLayout.h"
#include "winkernel.h"
#include "winuser.h"

#include <algorithm>
#include <utility>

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

// Where a layout puts a character the program has no key for, the key keeps the name the US
// layout gives its place.
struct PlacedKey {
    SDL_Scancode place;
    UINT virtualKey;
};

constexpr PlacedKey PlacedKeys[] = {
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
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

// Host text as the program's bytes: converted to Windows-1252, or UTF-8 as it is.
std::string ProgramBytes(const char* utf8, int& dropped) {
    dropped = 0;
    if (GetProgramCodePage() == CP_UTF8)
        return utf8;
    return HostText::FromHost(utf8, dropped);
}

} // namespace

UINT SdlKeyboard::VirtualKeyAt(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z)
        return static_cast<UINT>('A' + (place - SDL_SCANCODE_A));
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9)
        return static_cast<UINT>('1' + (place - SDL_SCANCODE_1));
    if (place == SDL_SCANCODE_0)
        return '0';
    for (const PlacedKey& placed : PlacedKeys)
        if (placed.place == place)
            return placed.virtualKey;
    return 0;
}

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

bool SdlKeyboard::HostTypes(const SDL_KeyboardEvent& key, UINT virtualKey, const char* text,
                            bool& altGr, bool& withAlt) {
    Uint16 mod = key.keysym.mod;
    bool rightAlt = (mod & KMOD_RALT) != 0;
    altGr = false;
    withAlt = false;
    // Ctrl makes shortcuts of keys: the key's own character, as ever.
    if (mod & KMOD_CTRL)
        return false;
    int own = KeyboardLayout::CharFor(virtualKey, (mod & KMOD_SHIFT) != 0, false,
                                      (mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0);
    bool typesOwn = false;
    bool oneByte = false;
    if (text) {
        int dropped = 0;
        std::string typed = ProgramBytes(text, dropped);
        oneByte = dropped == 0 && typed.size() == 1;
        typesOwn = oneByte && own == static_cast<unsigned char>(typed[0]);
    }
    // The left Alt makes a menu's mnemonic of the layout's character (Alt+ö on a German
    // keyboard). One the character set lacks, or that takes several bytes, leaves the key's
    // own: Alt+F on the F key of a Cyrillic or Greek keyboard stays Alt+F.
    if (mod & KMOD_LALT) {
        withAlt = text && !typesOwn && oneByte;
        return withAlt;
    }
    // A printable key that types nothing is a dead key: the character comes with the next one.
    bool hostTypes = text ? !typesOwn : own >= ' ';
    // A right Alt that changes the character is AltGr; one that does not is an Alt like the left.
    altGr = hostTypes && rightAlt;
    return hostTypes;
}

void SdlKeyboard::Follow(const SDL_Event& event) {
    bool cameNow =
        event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    arriving_ = cameNow || (arriving_ && event.type == SDL_KEYDOWN);
}

std::optional<XkbPresses::Press> SdlKeyboard::ReadingOf(const SDL_KeyboardEvent& key) {
    if (!presses_)
        return std::nullopt;
    std::optional<XkbPresses::Press> press = presses_->Take();
    SDL_Keycode sym = key.keysym.sym;
    bool sdlNamesCharacter = sym > 0 && (sym & SDLK_SCANCODE_MASK) == 0;
    if (press && press->baseCharacter != 0 && sdlNamesCharacter &&
        static_cast<char32_t>(sym) != press->baseCharacter) {
        // Not the same key: the two readings went apart (an input method took a key).
        presses_->Forget();
        return std::nullopt;
    }
    return press;
}

std::vector<BackendEvent> SdlKeyboard::KeyEvent(const SDL_KeyboardEvent& key, int hostWindow,
                                                const char* text) {
    std::vector<BackendEvent> events;
    bool down = key.type == SDL_KEYDOWN;
    bool levelThreeShift = down && std::exchange(nextIsLevelThreeShift_, false);
    std::optional<XkbPresses::Press> reading;
    // Presses SDL makes up for keys held as the keyboard arrives have no reading of their own.
    if (down && !key.repeat && !arriving_)
        reading = ReadingOf(key);
    UINT vk = VirtualKeyFor(key.keysym.sym);
    if (vk == 0)
        vk = VirtualKeyAt(key.keysym.scancode);
    skipNextText_ = false;
    nextTextWithAlt_ = false;
    nextText_.reset();
    if (vk == 0)
        return events; // its text, if any, arrives as host text
    if (!down) {
        if (held_.erase(key.keysym.scancode) == 0)
            return events;
        // Releasing one Shift while the other is held leaves Shift down.
        if (!OtherHeldWith(held_, key.keysym.scancode, vk))
            events.push_back(MakeKey(BackendEvent::Kind::KeyUp, vk, hostWindow));
        return events;
    }
    // AltGr chooses characters, as Shift does: alone it does nothing (its release is not seen).
    if (vk == VK_MENU && (levelThreeShift || (reading && reading->levelThreeShift)))
        return events;
    if (!reading || reading->text == reading->hostText)
        return Press(key, vk, hostWindow, text);
    // SDL composed the press wrongly: it types what the host's own reading says.
    if (text) {
        nextText_ = reading->text;
        return Press(key, vk, hostWindow, nextText_->c_str());
    }
    bool printable = !reading->text.empty() && static_cast<unsigned char>(reading->text[0]) >= ' ';
    if (!printable || reading->withCtrl)
        return Press(key, vk, hostWindow, nullptr);
    events = Press(key, vk, hostWindow, reading->text.c_str());
    int dropped = 0;
    for (const BackendEvent& typed : TextEvent(reading->text.c_str(), hostWindow, dropped))
        events.push_back(typed);
    return events;
}

std::vector<BackendEvent> SdlKeyboard::Press(const SDL_KeyboardEvent& key, UINT vk, int hostWindow,
                                             const char* text) {
    std::vector<BackendEvent> events;
    SDL_Scancode scancode = key.keysym.scancode;
    bool heldOnArrival = arriving_ && !key.repeat;
    // Only the state of a shift key held on arrival matters; another key (the L of an Alt+L
    // that closed a dialog) was pressed for the window it left.
    if (heldOnArrival && vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU)
        return events;
    held_[scancode] = vk;
    BackendEvent press = MakeKey(BackendEvent::Kind::KeyDown, vk, hostWindow);
    press.heldOnArrival = heldOnArrival;
    press.typedByHost = HostTypes(key, vk, text, press.altGr, nextTextWithAlt_);
    // The key's own character comes from TranslateMessage; the host's copy of it would type
    // it twice.
    skipNextText_ = text && !press.typedByHost;
    events.push_back(press);
    return events;
}

std::vector<BackendEvent> SdlKeyboard::TextEvent(const char* utf8, int hostWindow, int& dropped) {
    std::vector<BackendEvent> events;
    dropped = 0;
    std::optional<std::string> replaced = std::exchange(nextText_, std::nullopt);
    bool withAlt = std::exchange(nextTextWithAlt_, false);
    if (std::exchange(skipNextText_, false))
        return events;
    if (replaced)
        utf8 = replaced->c_str();
    std::string bytes = ProgramBytes(utf8 ? utf8 : "", dropped);
    for (char byte : bytes) {
        BackendEvent event;
        event.kind = BackendEvent::Kind::Text;
        event.text = static_cast<unsigned char>(byte);
        event.withAlt = withAlt;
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
    skipNextText_ = false;
    nextTextWithAlt_ = false;
    nextText_.reset();
    for (UINT vk : released)
        events.push_back(MakeKey(BackendEvent::Kind::KeyUp, vk, hostWindow));
    return events;
}
