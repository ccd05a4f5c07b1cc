/*
 * Looks for a text line by line and selects the first hit. FindNext picks the starting line and
 * column, then hands each line either to a Utf8Search, when character bounds are given, or to the
 * byte-wise FindInLine, which tests the places MatchCandidates proposes. Both paths end in Select,
 * the only step that changes the buffer.
 */
#include "TextSearch.h"

#include "FlagBits.h"
#include "MatchCandidates.h"
#include "Utf8Search.h"

#include <cstring>

// Only the ASCII letters are letters, for case folding and for the whole-word test.
bool TextSearch::IsLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

static unsigned char Folded(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// The caller must make sure that column + length stays within the line, since nothing is checked
// here; FindInLine does so through its end pointer.
bool TextSearch::MatchesAt(const TextLine* line, uint16_t column, const char* text, uint16_t length,
                           bool matchCase) {
    const unsigned char* here = reinterpret_cast<const unsigned char*>(line->Text) + column;
    const unsigned char* wanted = reinterpret_cast<const unsigned char*>(text);
    if (matchCase)
        return std::memcmp(here, wanted, length) == 0;
    for (uint16_t i = 0; i < length; ++i)
        if (Folded(here[i]) != Folded(wanted[i]))
            return false;
    return true;
}

bool TextSearch::IsWholeWord(const TextLine* line, uint16_t column, uint16_t length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line->Text);
    if (column > 0 && IsLetter(bytes[column - 1]))
        return false;
    // Reaching the line's end is tested first, so no byte past the text is read. Only letters join
    // a word: "cat" is whole in "cat9" but not in "cats".
    return column + length >= line->Length || !IsLetter(bytes[column + length]);
}

// The column of the first match at or after `from`, or -1.
long TextSearch::FindInLine(const TextLine* line, uint16_t from, const char* text, uint16_t length,
                            uint8_t options) {
    // The sum is computed as int, so it cannot wrap at 16 bits. Passing this test also keeps
    // line->Length - length below from going negative.
    if (from + length > line->Length)
        return -1;
    bool matchCase = TestFlag(&options, MatchCase);
    bool wholeWords = TestFlag(&options, WholeWords);
    MatchCandidates candidates(text, length, !matchCase);
    const char* bytes = line->Text;
    // With a line of 10 bytes and a text of 3, end is column 8 and the last start tried is 7.
    const char* end = bytes + (line->Length - length) + 1; // past the last place a match fits
    for (const char* at = bytes + from; (at = candidates.Next(at, end)); ++at) {
        uint16_t column = static_cast<uint16_t>(at - bytes);
        if (MatchesAt(line, column, text, length, matchCase) &&
            (!wholeWords || IsWholeWord(line, column, length)))
            return column;
    }
    return -1;
}

int TextSearch::FindNext(TextBuffer& buffer, const char* text, uint8_t options,
                         const CharacterBounds* utf8) {
    size_t length = std::strlen(text);
    // Must come before the casts to uint16_t below, which would cut a longer length short.
    if (length == 0 || length > MaxLineLength)
        return 0;
    bool fromTop = TestFlag(&options, FromTop);
    TextLine* line = fromTop ? buffer.FirstLine : buffer.CurLine;
    LineNumber lineNo = fromTop ? 0 : buffer.LineNo;
    uint16_t column = fromTop ? 0 : buffer.Column;
    if (utf8) {
        Utf8Search search(text, static_cast<uint16_t>(length), TestFlag(&options, MatchCase),
                          TestFlag(&options, WholeWords), *utf8);
        // Only the first line is searched from the starting column; the step resets it to 0 for
        // those after it.
        for (; line; line = line->Next, ++lineNo, column = 0) {
            uint16_t end;
            long found = search.FindInLine(line, column, &end);
            if (found >= 0)
                return Select(buffer, line, lineNo, static_cast<uint16_t>(found), end);
        }
        return 0;
    }
    for (; line; line = line->Next, ++lineNo, column = 0) {
        long found = FindInLine(line, column, text, static_cast<uint16_t>(length), options);
        if (found < 0)
            continue;
        uint16_t start = static_cast<uint16_t>(found);
        return Select(buffer, line, lineNo, start, static_cast<uint16_t>(start + length));
    }
    return 0;
}

int TextSearch::Select(TextBuffer& buffer, TextLine* line, LineNumber lineNo, uint16_t start,
                       uint16_t end) {
    buffer.SetPosition(end, line, lineNo);
    buffer.SetSelection(start, line, end, line);
    return 1;
}
