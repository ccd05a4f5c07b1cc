// How many cells of a fixed-pitch grid a character takes: 2 for East Asian wide and fullwidth
// characters (and emoji shown as pictures), 0 for the marks and joiners that join the character
// before them, 1 for everything else.
#pragma once

class CharacterCells {
public:
    static int Of(char32_t codePoint);
    static bool Joins(char32_t codePoint) { return Of(codePoint) == 0; }
};
