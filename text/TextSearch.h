// Finding text in a buffer: a forward scan, line by line, from the top or from the cursor. It
// never wraps and never matches across a line end; a hit becomes the selection with the cursor at
// its end, so the next search goes on after it.
#pragma once

#include "TextBuffer.h"

class TextSearch {
public:
    // Flag bits, numbered from the top of the byte.
    enum OptionBit : unsigned { MatchCase = 0, WholeWords = 1, FromTop = 2 };

    // 1 when a match was found and selected; 0 when none was (the buffer is then unchanged). An
    // empty text finds nothing, so that replacing every match always ends.
    static int FindNext(TextBuffer& buffer, const char* text, uint8_t options);

private:
    static bool IsLetter(unsigned char byte);
    static bool MatchesAt(const TextLine* line, uint16_t column, const char* text, uint16_t length,
                          bool matchCase);
    static bool IsWholeWord(const TextLine* line, uint16_t column, uint16_t length);
    static long FindInLine(const TextLine* line, uint16_t from, const char* text, uint16_t length,
                           uint8_t options);
};
