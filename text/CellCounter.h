// Where a line's characters start and which cells they take, for the buffer's cursor moves and
// the views' columns. It remembers the last places it counted to, so that the cursor's line is
// counted from near the cursor instead of from its start on every key.
#pragma once

#include "CharacterRules.h"
#include "TextLine.h"

#include <cstdint>

class CellCounter {
public:
    const CharacterRules* Rules() const { return Characters; }
    void SetRules(const CharacterRules* rules);

    // The cell a column (a character's start) begins at.
    uint32_t CellOf(const TextLine* line, uint16_t column);
    // The start of the character that covers `cell`, or the line's length when the line ends
    // before it; its first cell in *startCell. With `roundUp`, a cell in the right half of a
    // wide character gives the character's end instead.
    uint16_t ColumnAtCell(const TextLine* line, uint32_t cell, uint32_t* startCell,
                          bool roundUp = false);
    // The column after the character at `column`, and the start of the one before it.
    uint16_t Next(const TextLine* line, uint16_t column) const;
    uint16_t Previous(const TextLine* line, uint16_t column) const;

    // After a change: the end of the character that covers `column` when the change made it part
    // of one (a byte put in before a mark, a mark left after a base), else the column itself.
    // `from` is a character's start before the column that the change left alone.
    uint16_t CharacterEnd(const TextLine* line, uint16_t from, uint16_t column) const;

    // The line is about to change from `column` on: what was counted beyond the character
    // before it no longer holds (a mark or byte put in or taken out may join that character).
    void BeforeChange(const TextLine* line, uint16_t column);
    // Lines came, went or changed anywhere.
    void Forget();

private:
    struct Place {
        const TextLine* Line = nullptr;
        uint16_t Column = 0;
        uint32_t Cell = 0;
    };
    static constexpr int PlaceCount = 2;      // the cursor's line and the other end of a selection
    static constexpr uint16_t NearBack = 512; // bytes worth walking back instead of from the start

    Place NearestPlace(const TextLine* line, uint16_t column) const;
    void WalkTo(Place& place, const TextLine* line, uint16_t column) const;
    void Remember(const Place& place);

    const CharacterRules* Characters = nullptr;
    Place Places[PlaceCount];
};
