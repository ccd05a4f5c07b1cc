// A control's label as it is shown: "&x" marks x as the mnemonic (drawn underlined), "&&" is a
// plain ampersand. Draws a range of the shown text and breaks it into lines at word boundaries,
// and never inside a character.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class LabelText {
public:
    struct Line {
        size_t begin;
        size_t end;
    };

    LabelText(const std::string& raw, bool prefixes);

    const std::string& Shown() const { return shown_; }
    // Index of the underlined character in Shown(), or -1.
    int Mnemonic() const { return mnemonic_; }

    int Width(HDC dc, size_t begin, size_t end) const;
    int Width(HDC dc) const { return Width(dc, 0, shown_.size()); }
    // Draws shown_[begin, end) with its top-left corner at (x, y), underlining the mnemonic.
    void Draw(HDC dc, int x, int y, size_t begin, size_t end) const;
    void Draw(HDC dc, int x, int y) const { Draw(dc, x, y, 0, shown_.size()); }
    // Lines no wider than `width`, broken after words and at line breaks; a word wider than
    // a whole line is broken between characters.
    std::vector<Line> Wrap(HDC dc, int width) const;

private:
    // Where the character at `at` ends: the byte after it in Windows-1252.
    size_t CharacterEnd(size_t at) const;
    // The end of the longest run [begin, end) of shown_ no wider than width.
    size_t LastFitting(HDC dc, size_t begin, size_t end, int width) const;

    std::string shown_;
    int mnemonic_ = -1;
};
