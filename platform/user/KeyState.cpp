/*
 * Holds two byte tables and changes both through one routine, with 0x80 for held and 0x01 for the
 * toggle.
 */
#include "KeyState.h"
#include "winuser.h"

#include <cstring>

void KeyState::Apply(BYTE* table, UINT virtualKey, bool down) {
    BYTE& entry = table[virtualKey & 0xFF];
    // Auto-repeat sends further presses without a release, so only the first flips the toggle:
    // 0x00 becomes 0x81 and stays so.
    if (down && !(entry & 0x80))
        entry ^= 0x01;
    entry = static_cast<BYTE>(down ? (entry | 0x80) : (entry & ~0x80));
    // The left/right-less keys stand for either side; there is only one side here.
}

short KeyState::Get(UINT virtualKey) const {
    BYTE entry = sync_[virtualKey & 0xFF];
    return static_cast<short>(((entry & 0x80) ? 0x8000 : 0) | (entry & 0x01));
}

short KeyState::GetAsync(UINT virtualKey) const {
    BYTE entry = async_[virtualKey & 0xFF];
    return static_cast<short>((entry & 0x80) ? 0x8000 : 0);
}

void KeyState::Clear() {
    std::memset(sync_, 0, sizeof sync_);
    std::memset(async_, 0, sizeof async_);
}
