#include "Utf8Search.h"

#include "Utf8Character.h"

#include <cstring>

namespace {

unsigned char FoldedAscii(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

} // namespace

Utf8Search::Utf8Search(const char* text, uint16_t length, bool matchCase, bool wholeWords,
                       const CharacterBounds& bounds)
    : text_(reinterpret_cast<const unsigned char*>(text)), length_(length), matchCase_(matchCase),
      wholeWords_(wholeWords), bounds_(bounds),
      probe_(matchCase ? 0 : static_cast<uint16_t>(UnitLength(text_, length) - 1)),
      candidates_(CandidatesFor()) {}

int Utf8Search::UnitLength(const unsigned char* text, uint16_t count) {
    char32_t ignored;
    int length = Utf8Character::Decode(text, count, ignored);
    return length ? length : 1;
}

MatchCandidates::Wanted Utf8Search::LastByteOf(const unsigned char* text, uint16_t at, int n) {
    char32_t codePoint;
    if (Utf8Character::Decode(text + at, static_cast<size_t>(n), codePoint) != n)
        return {text[at], 0}; // a stray byte matches only itself
    char32_t forms[Utf8Character::MaxForms];
    int count = Utf8Character::FormsOf(Utf8Character::FoldCase(codePoint), forms);
    unsigned char lastBytes[Utf8Character::MaxForms];
    for (int i = 0; i < count; ++i) {
        unsigned char encoded[4];
        // Every form is as long as the others: its last byte is the text's last.
        lastBytes[i] = encoded[Utf8Character::Encode(forms[i], encoded) - 1];
    }
    return MatchCandidates::AnyOf(lastBytes, count);
}

// Case folded, the candidates are where the last byte of the text's first character and the
// last byte of its last character stand, in any of their forms: the last bytes tell the
// characters of a script apart better than the lead bytes they share. The forms of a character
// all have its length, so the distance between the two is the text's.
MatchCandidates Utf8Search::CandidatesFor() const {
    if (matchCase_)
        return MatchCandidates(reinterpret_cast<const char*>(text_), length_, false);
    uint16_t last = 0;
    for (uint16_t at = 0; at < length_;) {
        last = at;
        at =
            static_cast<uint16_t>(at + UnitLength(text_ + at, static_cast<uint16_t>(length_ - at)));
    }
    return MatchCandidates(LastByteOf(text_, 0, probe_ + 1),
                           LastByteOf(text_, last, length_ - last),
                           static_cast<uint16_t>(length_ - 1 - probe_));
}

uint16_t Utf8Search::MatchEnd(const unsigned char* line, uint16_t length, uint16_t at) const {
    if (matchCase_)
        return std::memcmp(line + at, text_, length_) == 0 ? static_cast<uint16_t>(at + length_)
                                                           : 0;
    uint16_t wanted = 0;
    while (wanted < length_) {
        if (at >= length)
            return 0;
        unsigned char a = text_[wanted], b = line[at];
        if (a < 0x80 || b < 0x80) { // no letter beyond ASCII folds to one within it
            if (FoldedAscii(a) != FoldedAscii(b))
                return 0;
            ++wanted, ++at;
            continue;
        }
        char32_t textPoint, linePoint;
        int textLength = Utf8Character::Decode(text_ + wanted, length_ - wanted, textPoint);
        int lineLength = Utf8Character::Decode(line + at, length - at, linePoint);
        if (textLength == 0 || lineLength == 0) { // a stray byte matches only the same byte
            if (textLength != lineLength || a != b)
                return 0;
            ++wanted, ++at;
            continue;
        }
        if (Utf8Character::FoldCase(textPoint) != Utf8Character::FoldCase(linePoint))
            return 0;
        wanted = static_cast<uint16_t>(wanted + textLength);
        at = static_cast<uint16_t>(at + lineLength);
    }
    return at;
}

bool Utf8Search::IsWholeWord(const unsigned char* line, uint16_t length, uint16_t start,
                             uint16_t end) const {
    char32_t codePoint;
    if (start > 0) {
        uint16_t before = bounds_.Start(reinterpret_cast<const char*>(line), start);
        if (Utf8Character::Decode(line + before, start - before, codePoint) &&
            Utf8Character::IsLetter(codePoint))
            return false;
    }
    return end >= length || !Utf8Character::Decode(line + end, length - end, codePoint) ||
           !Utf8Character::IsLetter(codePoint);
}

long Utf8Search::FindInLine(const TextLine* line, uint16_t from, uint16_t* end) const {
    if (from + length_ > line->Length)
        return -1;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line->Text);
    const char* text = line->Text;
    // Past the last place a match fits, counted at the candidates' first byte.
    const char* last = text + (line->Length - length_) + probe_ + 1;
    for (const char* at = text + from + probe_; (at = candidates_.Next(at, last)); ++at) {
        uint16_t column = static_cast<uint16_t>(at - text - probe_);
        uint16_t matchEnd = MatchEnd(bytes, line->Length, column);
        if (matchEnd && bounds_.IsBoundary(text, line->Length, column) &&
            bounds_.IsBoundary(text, line->Length, matchEnd) &&
            (!wholeWords_ || IsWholeWord(bytes, line->Length, column, matchEnd))) {
            *end = matchEnd;
            return column;
        }
    }
    return -1;
}
