// Where a match of a text may start in a line: the places where the text's first and last bytes
// both stand, in either case when case does not matter. Testing the two ends together leaves few
// places to compare in full, whatever the line holds, and the places are found 32 or 16 bytes at a
// time.
#pragma once

#include <cstdint>

class MatchCandidates {
public:
    // A byte wanted at one end: any byte that OR-ed with `fold` gives `byte`.
    struct Wanted {
        unsigned char byte; // lower case for a folded letter
        unsigned char fold; // 0x20 for a folded letter: OR-ing it in makes both cases the lower
    };
    // The narrowest Wanted that takes each of `count` bytes.
    static Wanted AnyOf(const unsigned char* bytes, int count);

    // `text` has `length` bytes, at least one; with `foldCase` a letter stands for both cases.
    MatchCandidates(const char* text, uint16_t length, bool foldCase);
    // The places where `first` stands and `last` stands `distance` bytes after it.
    MatchCandidates(Wanted first, Wanted last, uint16_t distance);
    // The first place in [from, end) where a match may start, or null. Bytes up to `end` plus
    // the text's length less one are read, so `end` is at most one past the last place a
    // match fits.
    const char* Next(const char* from, const char* end) const;

private:
    static Wanted WantedFor(unsigned char byte, bool foldCase);
    bool IsCandidate(const char* at) const;
    // The first candidate from `at` on among whole steps of 32 or 16 places, else where the
    // steps ended.
    const char* NextBy32(const char* at, const char* end) const;
    const char* NextBy16(const char* at, const char* end) const;

    Wanted first_, last_;
    uint16_t distance_; // from the first byte to the last
};
