/*
 * Converts text between Windows code page 1252 and UTF-8, one character at a time by way of its
 * code point. Bytes outside 0x80 to 0x9F equal their code points, so one 32-entry table serves
 * both directions: indexed by ToUnicode, searched by FromUnicode. Going to UTF-8 cannot fail;
 * coming back, malformed input and characters the set lacks become the fallback byte.
 */
#include "kernel/Codepage1252.h"

namespace {

// Code points of bytes 0x80 to 0x9F; the holes map to themselves.
const char16_t HighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead byte tells the length, and each later byte carries six bits. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; returns false for a malformed one (and skips one byte).
bool DecodeUtf8(const std::string& s, size_t& i, char32_t& c) {
    // The caller guarantees that `i` lies inside the string.
    unsigned char lead = static_cast<unsigned char>(s[i]);
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return false;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes.
    c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        c = (c << 6) | (next & 0x3F);
    }
    static const char32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 would decode to 0), surrogates and values past the Unicode
    // range.
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += extra + 1;
    return true;
}

} // namespace

char32_t Codepage1252::ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControlRange[byte - 0x80];
    return byte;
}

// `byte` is set even when the result is false. U+20AC gives 0x80, while U+0080 is not in the table
// and gives the fallback.
bool Codepage1252::FromUnicode(char32_t c, unsigned char& byte, unsigned char fallback) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<unsigned char>(c);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (HighControlRange[i] == c) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    byte = fallback;
    return false;
}

std::string Codepage1252::ToUtf8(const char* text, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        AppendUtf8(out, ToUnicode(static_cast<unsigned char>(text[i])));
    return out;
}

// A malformed sequence costs one fallback per skipped byte, so a truncated E2 82 at the end yields
// two.
std::string Codepage1252::FromUtf8(const std::string& utf8, unsigned char fallback) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        unsigned char byte = fallback;
        if (DecodeUtf8(utf8, i, c))
            FromUnicode(c, byte, fallback);
        out += static_cast<char>(byte);
    }
    return out;
}
