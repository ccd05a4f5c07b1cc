// The program's code page and the characters it makes of bytes.
#include "kernel/CharacterCells.h"
#include "kernel/Utf8.h"
#include "winkernel.h"

#include <algorithm>
#include <cstring>

namespace {

UINT CodePage = CP_WINDOWS_1252;

const unsigned char* Bytes(LPCSTR text) {
    return reinterpret_cast<const unsigned char*>(text);
}

// One code point or stray byte: its length, its cells and whether it joins the one before.
int ReadUnit(const unsigned char* text, int count, int& cells, bool& joins) {
    char32_t codePoint;
    int length = Utf8::Decode(text, static_cast<size_t>(count), codePoint);
    if (length == 0) {
        cells = STRAY_BYTE_CELLS;
        joins = false;
        return 1;
    }
    cells = CharacterCells::Of(codePoint);
    joins = cells == 0;
    return length;
}

bool StartsJoiner(const unsigned char* text, int count) {
    int cells;
    bool joins;
    ReadUnit(text, count, cells, joins);
    return joins;
}

int AsciiRun(const unsigned char* text, int count) {
    int at = 0;
    for (; at + 8 <= count; at += 8) {
        unsigned long long word;
        memcpy(&word, text + at, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (at < count && text[at] < 0x80)
        ++at;
    return at;
}

} // namespace

UINT GetProgramCodePage() {
    return CodePage;
}

BOOL SetProgramCodePage(UINT codePage) {
    if (codePage != CP_WINDOWS_1252 && codePage != CP_UTF8)
        return FALSE;
    CodePage = codePage;
    return TRUE;
}

int CharacterLength(LPCSTR text, int count, int* cells) {
    const unsigned char* bytes = Bytes(text);
    int width = 1;
    int length = 1;
    if (CodePage == CP_UTF8 && count > 0) {
        bool joins;
        length = ReadUnit(bytes, count, width, joins);
        if (joins)
            width = 1; // a mark with nothing to join still takes a cell
        while (length < count && bytes[length] >= 0x80 &&
               StartsJoiner(bytes + length, count - length)) {
            int markCells;
            length += ReadUnit(bytes + length, count - length, markCells, joins);
        }
    }
    if (cells)
        *cells = width;
    return length;
}

int CharacterStart(LPCSTR text, int at) {
    if (CodePage != CP_UTF8)
        return at - 1;
    const unsigned char* bytes = Bytes(text);
    size_t start = Utf8::PreviousStart(bytes, static_cast<size_t>(at));
    while (start > 0 && bytes[start] >= 0x80 &&
           StartsJoiner(bytes + start, at - static_cast<int>(start)))
        start = Utf8::PreviousStart(bytes, start);
    return static_cast<int>(start);
}

int TextCells(LPCSTR text, int count) {
    if (CodePage != CP_UTF8)
        return count;
    const unsigned char* bytes = Bytes(text);
    int cells = 0;
    int at = 0;
    while (at < count) {
        int ascii = AsciiRun(bytes + at, count - at);
        // the last ASCII byte of a run may carry marks: leave it to the whole rule
        if (ascii > 0 && at + ascii < count)
            --ascii;
        cells += ascii;
        at += ascii;
        if (at >= count)
            break;
        int width;
        at += CharacterLength(text + at, count - at, &width);
        cells += width;
    }
    return cells;
}

int WholeCharacterBytes(LPCSTR text, int count, int room) {
    if (room >= count)
        return count;
    if (CodePage != CP_UTF8)
        return room;
    int at = 0;
    while (at < room) {
        // every byte of an ASCII run but its last, which a mark may join, ends a character
        int ascii = AsciiRun(Bytes(text) + at, count - at);
        if (ascii > 1) {
            at += std::min(ascii - 1, room - at);
            continue;
        }
        int length = CharacterLength(text + at, count - at, nullptr);
        if (at + length > room)
            break;
        at += length;
    }
    return at;
}
