// UTF-8 as the program reads it: a sequence is valid only in its shortest form, never a
// surrogate and never past U+10FFFF; any other byte stands alone, so every byte string splits
// into characters and stray bytes without losing one.
#pragma once

#include <cstddef>
#include <string>

class Utf8 {
public:
    // The length of the valid sequence at `text` (at most `count` bytes) with its code point in
    // `codePoint`; 0 when the first byte starts none (stray, overlong, surrogate, cut short).
    static int Decode(const unsigned char* text, size_t count, char32_t& codePoint);
    // Where the character or stray byte that ends at `at` starts (at > 0), as Decode reading
    // from any earlier boundary would find it.
    static size_t PreviousStart(const unsigned char* text, size_t at);
    static void Append(std::string& out, char32_t codePoint);
    // How many bytes a sequence that starts with `lead` has (2 to 4); 0 when it starts none.
    static int SequenceLength(unsigned char lead);
};
