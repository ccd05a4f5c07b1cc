// Where words begin and end in a line, for moving and deleting by words and for selecting a word
// with the mouse. A line is runs of three kinds of bytes: word bytes (letters, digits, '_' and
// every byte from 0x80 up, so that a character of any script counts), spaces, and the rest
// (punctuation). A run of punctuation is a word of its own.
#pragma once

#include <cstdint>

class WordMotion {
public:
    // The start of the next word after `column`, past the rest of the word the column is in and
    // the spaces that follow; the line's length at its end.
    static uint16_t NextWordStart(const char* text, uint16_t length, uint16_t column);
    // The start of the word before `column`, past the spaces before it; 0 at the line's start.
    static uint16_t PreviousWordStart(const char* text, uint16_t length, uint16_t column);
    // The run of one kind that holds the byte at `column` (the last byte at the line's end):
    // what a double click selects. [*start, *end); both 0 in an empty line.
    static void RunAt(const char* text, uint16_t length, uint16_t column, uint16_t* start,
                      uint16_t* end);

private:
    enum class Kind { Space, Word, Punctuation };
    static Kind KindOf(char byte);
};
