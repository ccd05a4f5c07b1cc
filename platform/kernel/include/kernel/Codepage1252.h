// The ANSI character set of the program, Windows-1252: bytes to Unicode code points and back.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character and map to the code point of the same
// value, so every byte survives a round trip.
#pragma once

#include <cstddef>
#include <string>

class Codepage1252 {
public:
    static char32_t ToUnicode(unsigned char byte);
    // Returns false (and `fallback` in `byte`) for a code point the set lacks.
    static bool FromUnicode(char32_t codePoint, unsigned char& byte, unsigned char fallback = '?');
    // UTF-8 for `count` bytes of 1252 text.
    static std::string ToUtf8(const char* text, size_t count);
    // 1252 bytes for UTF-8 text; characters the set lacks become `fallback`, malformed
    // sequences too (one per bad byte).
    static std::string FromUtf8(const std::string& utf8, unsigned char fallback = '?');
};
