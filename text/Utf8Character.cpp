/*
 * Converts single characters between UTF-8 and code points, and answers letter and case questions
 * from the included tables. The case pairs are used in both directions: an array built from them
 * at compile time lets FoldCase answer with one lookup, while FormsOf scans the pairs themselves
 * for whatever folds to a given form. Decode rejects malformed input; Encode makes no such check
 * and relies on being given a valid code point.
 */
#include "Utf8Character.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "Utf8CharacterTables.inc"

namespace {

// Every letter with a case pair lies below this code point; the folds are kept in one array.
constexpr char32_t FoldedLimit = 0x500;

// Each entry starts as its own index, with A to Z lowered, and the pairs then overwrite theirs. A
// pair whose first member reached FoldedLimit would index outside the array, which constant
// evaluation refuses to compile.
struct FoldArray {
    std::array<char16_t, FoldedLimit> lower{};
    constexpr FoldArray() {
        for (char32_t c = 0; c < FoldedLimit; ++c)
            lower[c] = static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        for (const auto& pair : CasePairs)
            lower[pair[0]] = pair[1];
    }
};
constexpr FoldArray Folds;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

int Utf8Character::Decode(const unsigned char* text, size_t count, char32_t& codePoint) {
    if (count == 0)
        return 0;
    unsigned char lead = text[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length;
    char32_t value, smallest;
    // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
        return 0;
    }
    if (count < static_cast<size_t>(length))
        return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(text[i]))
            return 0;
        value = (value << 6) | (text[i] & 0x3Fu);
    }
    // Catches what the lead byte alone cannot: E0 80 AF yields 0x2F, below the 0x800 a three-byte
    // form must reach. The output is written only after this test.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

bool Utf8Character::IsLetter(char32_t codePoint) {
    if (codePoint < 0x80)
        return (codePoint >= 'A' && codePoint <= 'Z') || (codePoint >= 'a' && codePoint <= 'z');
    // The first range that does not end before the code point.
    const auto* range =
        std::lower_bound(std::begin(LetterRanges), std::end(LetterRanges), codePoint,
                         [](const char32_t(&r)[2], char32_t c) { return r[1] < c; });
    // The search relies on ranges that are sorted and do not overlap. The one found ends at or
    // after the code point, so a code point in a gap fails on the range's start.
    return range != std::end(LetterRanges) && (*range)[0] <= codePoint;
}

char32_t Utf8Character::FoldCase(char32_t codePoint) {
    return codePoint < FoldedLimit ? Folds.lower[codePoint] : codePoint;
}

// Expects a code point that is already folded and puts it first. Sigma also gets its capital and
// its final form, which fills all MaxForms places.
int Utf8Character::FormsOf(char32_t folded, char32_t* forms) {
    int count = 0;
    forms[count++] = folded;
    if (folded >= 'a' && folded <= 'z') {
        forms[count++] = folded - ('a' - 'A');
        return count;
    }
    for (const auto& pair : CasePairs)
        if (pair[1] == folded && count < MaxForms)
            forms[count++] = pair[0];
    return count;
}

int Utf8Character::Encode(char32_t codePoint, unsigned char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    return 4;
}
