/*
 * Passes character steps on to the program's own character functions, and offers them to a search
 * only while the program's code page is UTF-8.
 */
#include "ProgramCharacterBounds.h"

#include <windows.h>

uint16_t ProgramCharacterBounds::Start(const char* text, uint16_t at) const {
    return static_cast<uint16_t>(CharacterStart(text, at));
}

uint16_t ProgramCharacterBounds::Length(const char* text, uint16_t count) const {
    return static_cast<uint16_t>(CharacterLength(text, count, nullptr));
}

const CharacterBounds* ProgramCharacterBounds::ForSearch() {
    static const ProgramCharacterBounds utf8;
    return GetProgramCodePage() == CP_UTF8 ? &utf8 : nullptr;
}
