// Where the characters of a line of UTF-8 text begin and end, as the program shows them: a
// character may take several bytes, and marks join the character before them. The engine asks;
// the layer that knows the program's characters answers.
#pragma once

#include <cstdint>

class CharacterBounds {
public:
    virtual ~CharacterBounds() = default;
    // Where the character that ends at text + at starts (at > 0).
    virtual uint16_t Start(const char* text, uint16_t at) const = 0;
    // The bytes of the character at text, count > 0 bytes there.
    virtual uint16_t Length(const char* text, uint16_t count) const = 0;

    // Whether `at` lies between two characters of a line of `length` bytes (or at either end).
    bool IsBoundary(const char* text, uint16_t length, uint16_t at) const {
        if (at == 0 || at >= length)
            return true;
        uint16_t start = Start(text, at);
        return start + Length(text + start, static_cast<uint16_t>(length - start)) == at;
    }
};
