// The characters of the program's code page, as the platform draws them and the cursor steps over
// them; the one to search UTF-8 text with.
#pragma once

#include "CharacterBounds.h"

class ProgramCharacterBounds : public CharacterBounds {
public:
    uint16_t Start(const char* text, uint16_t at) const override;
    uint16_t Length(const char* text, uint16_t count) const override;
    // The bounds to search with: null while the program's text is Windows-1252, where every byte
    // is a character.
    static const CharacterBounds* ForSearch();
};
