// Finding text in lines of UTF-8: bytes compared as they are, or, when case does not matter,
// characters compared in their folded forms (see Utf8Character). A match starts and ends between
// characters; for whole words, letters of any script are letters.
#pragma once

#include "CharacterBounds.h"
#include "MatchCandidates.h"
#include "TextLine.h"

class Utf8Search {
public:
    // `text` has `length` bytes, at least one.
    Utf8Search(const char* text, uint16_t length, bool matchCase, bool wholeWords,
               const CharacterBounds& bounds);

    // The column of the first match at or after `from`, its end in *end; -1 when there is none.
    long FindInLine(const TextLine* line, uint16_t from, uint16_t* end) const;

private:
    // Where the characters at `at` match the text, the end of the match; 0 when they do not.
    uint16_t MatchEnd(const unsigned char* line, uint16_t length, uint16_t at) const;
    bool IsWholeWord(const unsigned char* line, uint16_t length, uint16_t start,
                     uint16_t end) const;
    // The bytes every form of the character at text[at, at + n) may have at its last byte.
    static MatchCandidates::Wanted LastByteOf(const unsigned char* text, uint16_t at, int n);
    // The bytes of the character at text, count > 0 bytes there: a stray byte is one.
    static int UnitLength(const unsigned char* text, uint16_t count);
    MatchCandidates CandidatesFor() const;

    const unsigned char* text_;
    uint16_t length_;
    bool matchCase_;
    bool wholeWords_;
    const CharacterBounds& bounds_;
    uint16_t probe_; // where in a match the candidates' first byte stands
    MatchCandidates candidates_;
};
