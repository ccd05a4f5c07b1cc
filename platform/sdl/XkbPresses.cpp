/*
 * Reads key codes through a keyboard map and queues what each press types. Setting a map builds
 * the map and its state, Modifiers keeps that state current, and KeyDown looks up the key's
 * symbol, feeds it to two compose states made from one table and queues the outcome for Take. The
 * two drift apart because Modifiers feeds the repeating key to host_ again, while typed_ is fed by
 * KeyDown alone. KeyDown and Modifiers do nothing until a map is set.
 */
#include "XkbPresses.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace {
// Evdev codes are the keyboard map's keycodes less 8.
constexpr uint32_t KeycodeOffset = 8;

// The size xkb returns counts the closing NUL: "é" gives 3 and two bytes are kept. 0 (no
// character) and a negative size (no room) both make an empty string.
std::string Utf8Of(xkb_keysym_t symbol) {
    char text[8];
    int size = xkb_keysym_to_utf8(symbol, text, sizeof text);
    return size > 1 ? std::string(text, static_cast<size_t>(size - 1)) : std::string();
}

bool IsLevelThreeShift(xkb_keysym_t symbol) {
    return symbol == XKB_KEY_ISO_Level3_Shift || symbol == XKB_KEY_Mode_switch;
}
} // namespace

// Without a compose table for the locale both compose states stay null, and each press then gives
// its own symbol's text.
XkbPresses::XkbPresses(const char* locale) {
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context_)
        return;
    table_ = xkb_compose_table_new_from_locale(context_, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (table_) {
        typed_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
        host_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
}

// Reset comes first because it still uses the compose states. The unref calls accept null, so a
// constructor that stopped early needs no special case.
XkbPresses::~XkbPresses() {
    Reset();
    xkb_compose_state_unref(typed_);
    xkb_compose_state_unref(host_);
    xkb_compose_table_unref(table_);
    xkb_context_unref(context_);
}

// Presses already queued are kept, as is the repeat setting; only the map, its state, the held key
// and the unfinished compositions go.
void XkbPresses::Reset() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    state_ = nullptr;
    keymap_ = nullptr;
    repeatingKey_ = 0;
    // SDL's driver starts composing afresh with each new map.
    if (typed_)
        xkb_compose_state_reset(typed_);
    if (host_)
        xkb_compose_state_reset(host_);
}

bool XkbPresses::SetKeymap(const std::string& text) {
    Reset();
    if (!context_)
        return false;
    keymap_ = xkb_keymap_new_from_buffer(context_, text.data(), text.size(),
                                         XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // state_ is set only when keymap_ is, which is why the other methods test state_ alone before
    // using both.
    state_ = keymap_ ? xkb_state_new(keymap_) : nullptr;
    return state_ != nullptr;
}

bool XkbPresses::SetKeymapNames(const char* layout, const char* variant) {
    Reset();
    if (!context_)
        return false;
    xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
    keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    state_ = keymap_ ? xkb_state_new(keymap_) : nullptr;
    return state_ != nullptr;
}

// The map numbers its modifiers, and the mask is the bit of that number: index 2 gives 4.
uint32_t XkbPresses::ModifierMask(const char* name) const {
    xkb_mod_index_t index = keymap_ ? xkb_keymap_mod_get_index(keymap_, name) : XKB_MOD_INVALID;
    return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

void XkbPresses::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    if (!state_)
        return;
    xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
    // SDL's driver reads the key it repeats again, for the text it repeats, and feeds that to
    // its compose state as though the key were pressed again.
    if (repeatingKey_ != 0)
        FeedHostWay(SymbolOf(repeatingKey_ - 1));
}

// A key that gives several symbols at once counts as having none. Callers must have checked
// state_.
uint32_t XkbPresses::SymbolOf(uint32_t key) const {
    const xkb_keysym_t* symbols = nullptr;
    int count = xkb_state_key_get_syms(state_, key + KeycodeOffset, &symbols);
    return count == 1 ? symbols[0] : XKB_KEY_NoSymbol;
}

XkbPresses::Fed XkbPresses::FeedHostWay(uint32_t symbol) {
    Fed fed;
    if (symbol == XKB_KEY_NoSymbol)
        return fed;
    // A symbol the compose state ignores, such as Shift's, leaves a sequence under way untouched
    // and goes on to its own text, which for Shift is empty.
    if (host_ && xkb_compose_state_feed(host_, symbol) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(host_)) {
        case XKB_COMPOSE_COMPOSING:
            fed.composing = true;
            return fed;
        case XKB_COMPOSE_COMPOSED:
            // This way keeps the one symbol of the result, where FeedAsTyped takes the whole
            // string, which can be several characters.
            symbol = xkb_compose_state_get_one_sym(host_);
            break;
        case XKB_COMPOSE_NOTHING:
            break;
        default:
            symbol = XKB_KEY_NoSymbol;
            break;
        }
    }
    fed.text = Utf8Of(symbol);
    return fed;
}

XkbPresses::Fed XkbPresses::FeedAsTyped(uint32_t symbol) {
    Fed fed;
    if (symbol == XKB_KEY_NoSymbol)
        return fed;
    if (typed_ && xkb_compose_state_feed(typed_, symbol) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(typed_)) {
        case XKB_COMPOSE_COMPOSING:
            fed.composing = true;
            return fed;
        case XKB_COMPOSE_COMPOSED: {
            char text[64];
            int size = xkb_compose_state_get_utf8(typed_, text, sizeof text);
            // Here the size leaves out the NUL and is the size needed, so 64 or more means the
            // text was cut short; it is then dropped whole.
            if (size > 0 && static_cast<size_t>(size) < sizeof text)
                fed.text.assign(text, static_cast<size_t>(size));
            return fed;
        }
        case XKB_COMPOSE_NOTHING:
            break;
        default:
            return fed; // a sequence no table knows types nothing
        }
    }
    fed.text = Utf8Of(symbol);
    return fed;
}

void XkbPresses::KeyDown(uint32_t key) {
    if (!state_)
        return;
    uint32_t symbol = SymbolOf(key);
    Fed host = FeedHostWay(symbol);
    Fed typed = FeedAsTyped(symbol);
    xkb_keycode_t code = key + KeycodeOffset;
    // Noted before the return below, because a held dead key repeats as well. A key that does not
    // repeat, such as Shift, leaves the earlier one in place.
    if (repeats_ && xkb_keymap_key_repeats(keymap_, code))
        repeatingKey_ = key + 1;
    if (host.composing)
        return; // SDL's driver reports no press for it
    Press press;
    const xkb_keysym_t* base = nullptr;
    xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
    // Level 0 of the layout in use ignores Shift: for a press that types "A" the base character is
    // "a".
    if (xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &base) > 0) {
        press.baseCharacter = xkb_keysym_to_utf32(base[0]);
        press.levelThreeShift = IsLevelThreeShift(base[0]);
    }
    press.withCtrl =
        xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
    press.hostText = host.text;
    press.text = typed.text;
    if (presses_.size() == MostWaiting)
        presses_.pop_front();
    presses_.push_back(press);
}

// Only the repeating key's own release ends the repeat: with A and then B held, letting A go
// changes nothing.
void XkbPresses::KeyUp(uint32_t key) {
    if (repeatingKey_ == key + 1)
        repeatingKey_ = 0;
}

void XkbPresses::Left() {
    repeatingKey_ = 0;
}

std::optional<XkbPresses::Press> XkbPresses::Take() {
    if (presses_.empty())
        return std::nullopt;
    Press press = presses_.front();
    presses_.pop_front();
    return press;
}
