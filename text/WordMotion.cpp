/*
 * Finds word edges by classifying single bytes and walking over runs of equal kind. The two
 * motions treat spaces as separators to be skipped, while RunAt treats them as a run like the
 * others. All work within one line and keep no state.
 */
#include "WordMotion.h"

WordMotion::Kind WordMotion::KindOf(char byte) {
    unsigned char c = static_cast<unsigned char>(byte);
    if (c == ' ')
        return Kind::Space;
    bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '_' || c >= 0x80;
    return word ? Kind::Word : Kind::Punctuation;
}

uint16_t WordMotion::NextWordStart(const char* text, uint16_t length, uint16_t column) {
    if (column >= length)
        return length;
    Kind kind = KindOf(text[column]);
    // Starting on a space, only the spaces are skipped. In "foo  bar", column 0 moves to 3 and
    // then to 5.
    if (kind != Kind::Space)
        while (column < length && KindOf(text[column]) == kind)
            ++column;
    while (column < length && KindOf(text[column]) == Kind::Space)
        ++column;
    return column;
}

uint16_t WordMotion::PreviousWordStart(const char* text, uint16_t length, uint16_t column) {
    if (column > length)
        column = length;
    while (column > 0 && KindOf(text[column - 1]) == Kind::Space)
        --column;
    if (column == 0)
        return 0;
    // The byte before the skipped spaces decides the kind: in "foo, bar", column 5 goes back to 4
    // and then stops at 3, before the comma.
    Kind kind = KindOf(text[column - 1]);
    while (column > 0 && KindOf(text[column - 1]) == kind)
        --column;
    return column;
}

void WordMotion::RunAt(const char* text, uint16_t length, uint16_t column, uint16_t* start,
                       uint16_t* end) {
    if (length == 0) {
        *start = *end = 0;
        return;
    }
    uint16_t at = column < length ? column : static_cast<uint16_t>(length - 1);
    Kind kind = KindOf(text[at]);
    uint16_t from = at, to = static_cast<uint16_t>(at + 1);
    while (from > 0 && KindOf(text[from - 1]) == kind)
        --from;
    while (to < length && KindOf(text[to]) == kind)
        ++to;
    *start = from;
    *end = to;
}
