// The keyboard the platform assumes (US layout): the byte a key makes with the shift states,
// and the key and shift state that make a byte.
#pragma once

#include "windef.h"

class KeyboardLayout {
public:
    // The character for `virtualKey`, or -1 when the key makes none.
    static int CharFor(UINT virtualKey, bool shift, bool control, bool capsLock, bool numLock);
    // The key that types `ch` and whether Shift is needed; false for bytes no key makes.
    static bool KeyFor(unsigned char ch, UINT& virtualKey, bool& shift);
};
