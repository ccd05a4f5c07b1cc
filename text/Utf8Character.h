// One character of UTF-8 text as searching sees it: its code point, whether it is a letter of any
// script, and the one form a letter takes when case does not matter (ASCII, and the Latin-1
// Supplement, Latin Extended-A, Greek and Cyrillic letters with one simple case pair).
#pragma once

#include <cstddef>

class Utf8Character {
public:
    // The bytes of the character at `text` (count > 0 bytes there), its code point in
    // *codePoint; 0 for a byte that starts no valid sequence (a stray byte, an overlong or cut
    // sequence, a surrogate), which is a character of its own.
    static int Decode(const unsigned char* text, size_t count, char32_t& codePoint);
    static bool IsLetter(char32_t codePoint);
    // The lower-case form of a letter with one case pair (final sigma gives sigma); any other
    // code point stays as it is. Both forms take the same number of bytes.
    static char32_t FoldCase(char32_t codePoint);
    // Every code point that folds to `folded`, at most MaxForms of them; the count.
    static constexpr int MaxForms = 3;
    static int FormsOf(char32_t folded, char32_t* forms);
    // The UTF-8 bytes of a code point into out (room for 4); the count.
    static int Encode(char32_t codePoint, unsigned char* out);
};
