/*
 * Translates between keys and bytes in both directions from the same two tables, so punctuation
 * and shifted digits agree either way. CharFor tests letters and the fixed keys first, then lets
 * Control decide, and only then looks at digits, the numeric keypad and punctuation. KeyFor
 * reports Shift alone, so most bytes that need Control have no key there.
 */
#include "backend/KeyboardLayout.h"
#include "winuser.h"

namespace {
struct Punctuation {
    UINT key;
    char plain;
    char shifted;
};
constexpr Punctuation PunctuationKeys[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};
// Indexed by the digit itself: Shift+2 gives element 2, '@', and Shift+0 gives element 0, ')'.
constexpr char ShiftedDigits[] = ")!@#$%^&*(";
} // namespace

int KeyboardLayout::CharFor(UINT vk, bool shift, bool control, bool capsLock, bool numLock) {
    if (vk >= 'A' && vk <= 'Z') {
        // Control+C gives 3, whatever Shift and Caps Lock say.
        if (control)
            return static_cast<int>(vk - 'A' + 1);
        // Shift and Caps Lock cancel out: with both on, the letter is lower case.
        bool upper = shift != capsLock;
        return static_cast<int>(upper ? vk : vk - 'A' + 'a');
    }
    switch (vk) {
    case VK_RETURN:
        return control ? '\n' : '\r';
    case VK_BACK:
        return control ? 0x7F : '\b';
    case VK_TAB:
        return control ? -1 : '\t';
    case VK_ESCAPE:
        return 0x1B;
    case VK_SPACE:
        return ' ';
    default:
        break;
    }
    // This must stay ahead of the digits and punctuation: apart from these three keys, whatever
    // gets here with Control held makes no character.
    if (control) {
        if (vk == VK_OEM_4)
            return 0x1B;
        if (vk == VK_OEM_5)
            return 0x1C;
        if (vk == VK_OEM_6)
            return 0x1D;
        return -1;
    }
    if (vk >= '0' && vk <= '9')
        return shift ? ShiftedDigits[vk - '0'] : static_cast<int>(vk);
    if (numLock && vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return static_cast<int>('0' + vk - VK_NUMPAD0);
    // The keypad's operators work without Num Lock; its digits and decimal point need it.
    switch (vk) {
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return numLock ? '.' : -1;
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    for (const Punctuation& p : PunctuationKeys)
        if (p.key == vk)
            return shift ? p.shifted : p.plain;
    return -1;
}

bool KeyboardLayout::KeyFor(unsigned char ch, UINT& vk, bool& shift) {
    shift = false;
    if (ch >= 'a' && ch <= 'z') {
        vk = ch - 'a' + 'A';
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        vk = ch;
        shift = true;
        return true;
    }
    if (ch >= '0' && ch <= '9') {
        vk = ch;
        return true;
    }
    // Stops at ten so that the string's closing zero is not compared; otherwise byte 0 would come
    // out as a shifted key.
    for (int d = 0; d < 10; ++d) {
        if (ShiftedDigits[d] == ch) {
            vk = '0' + d;
            shift = true;
            return true;
        }
    }
    switch (ch) {
    case ' ':
        vk = VK_SPACE;
        return true;
    case '\r':
        vk = VK_RETURN;
        return true;
    case '\t':
        vk = VK_TAB;
        return true;
    case '\b':
        vk = VK_BACK;
        return true;
    case 0x1B:
        vk = VK_ESCAPE;
        return true;
    default:
        break;
    }
    for (const Punctuation& p : PunctuationKeys) {
        if (p.plain == static_cast<char>(ch) || p.shifted == static_cast<char>(ch)) {
            vk = p.key;
            shift = p.shifted == static_cast<char>(ch);
            return true;
        }
    }
    return false;
}
