/*
 * Finds the letter a menu text marks with '&'.
 */
#include "Menu.h"

#include <cctype>

char Menu::Item::Mnemonic() const {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // A doubled '&' is a literal one: "A&&B &Cut" gives 'C'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}
