// Finding text in a buffer: a forward scan, line by line, from the top or from the cursor. It
// never wraps and never matches across a line end; a hit becomes the selection with the cursor at
// its end, so the next search goes on after it.
#pragma once

#include "CharacterBounds.h"
#include "TextBuffer.h"

class TextSearch {
public:
    // Flag bits, numbered from the top of the byte.
    enum OptionBit : unsigned { MatchCase = 0, WholeWords = 1, FromTop = 2 };

    // 1 when a match was found and selected; 0 when none was (the buffer is then unchanged). An
    // empty text finds nothing, so that replacing every match always ends. With `utf8`, the
    // buffer and the text are UTF-8 and `utf8` tells where their characters lie (see
    // Utf8Search); without it every byte is a character.
    static int FindNext(TextBuffer& buffer, const char* text, uint8_t options,
                        const CharacterBounds* utf8 = nullptr);

private:
    // Selects [start, end) of the line with the cursor at its end; 1.
    static int Select(TextBuffer& buffer, TextLine* line, LineNumber lineNo, uint16_t start,
                      uint16_t end);
    static bool IsLetter(unsigned char byte);
    static bool MatchesAt(const TextLine* line, uint16_t column, const char* text, uint16_t length,
                          bool matchCase);
    static bool IsWholeWord(const TextLine* line, uint16_t column, uint16_t length);
    static long FindInLine(const TextLine* line, uint16_t from, const char* text, uint16_t length,
                           uint8_t options);
};
