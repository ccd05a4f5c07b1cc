#!/usr/bin/env python3
"""Writes text/Utf8CharacterTables.inc from the Unicode data Python carries: the ranges of letters
of every script beyond ASCII, and the letters of the Latin-1 Supplement, Latin Extended-A, Greek
and Cyrillic blocks that have one simple case pair (each with its lower-case form; final sigma
folds to sigma as well). Run from the top of the tree: python3 scripts/make-character-tables.py"""
import unicodedata

FOLDED_BLOCKS = [(0x00C0, 0x00FF), (0x0100, 0x017F), (0x0370, 0x03FF), (0x0400, 0x04FF)]
FINAL_SIGMA, SIGMA = 0x03C2, 0x03C3


def letter_ranges():
    ranges, start = [], None
    for cp in range(0x80, 0x110000):
        letter = unicodedata.category(chr(cp)).startswith("L")
        if letter and start is None:
            start = cp
        elif not letter and start is not None:
            ranges.append((start, cp - 1))
            start = None
    if start is not None:
        ranges.append((start, 0x10FFFF))
    return ranges


def case_pairs():
    pairs = {}
    for first, last in FOLDED_BLOCKS:
        for cp in range(first, last + 1):
            upper, lower = chr(cp).upper(), chr(cp).lower()
            if len(lower) == 1 and lower != chr(cp) and lower.upper() == chr(cp):
                pairs[cp] = ord(lower)  # an upper-case letter and its one lower-case form
            elif len(upper) == 1 and upper != chr(cp) and upper.lower() == chr(cp):
                pairs[ord(upper)] = cp
    pairs[FINAL_SIGMA] = SIGMA
    for cp, lower in pairs.items():
        # Every form of a letter is as long in UTF-8 as the others, so a folded match is as
        # long as the text it was looked for with.
        assert len(chr(cp).encode()) == len(chr(lower).encode()), hex(cp)
    return sorted(pairs.items())


def main():
    lines = [
        "// Written by scripts/make-character-tables.py from Unicode "
        + unicodedata.unidata_version + "; do not edit.",
        "// The letters beyond ASCII: first and last code point of each run.",
        "static constexpr char32_t LetterRanges[][2] = {",
    ]
    lines += ["    {0x%04X, 0x%04X}," % r for r in letter_ranges()]
    lines += ["};", "", "// A letter with one simple case pair, and the lower-case form it folds to.",
              "static constexpr char16_t CasePairs[][2] = {"]
    lines += ["    {0x%04X, 0x%04X}," % p for p in case_pairs()]
    lines += ["};", ""]
    with open("text/Utf8CharacterTables.inc", "w") as out:
        out.write("\n".join(lines))


main()
