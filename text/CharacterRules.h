// How the bytes of a line make characters and how many cells of the fixed-pitch grid each one
// takes. A buffer without rules takes every byte as a character one cell wide.
#pragma once

struct CharacterRules {
    // The character at text (count > 0 bytes there): its length in bytes, at least 1, and its
    // cells in *cells.
    int (*Length)(const char* text, int count, int* cells);
    // Where the character that ends at text + at starts (at > 0).
    int (*Start)(const char* text, int at);
    // The cells of a run of whole characters.
    int (*Cells)(const char* text, int count);
};
