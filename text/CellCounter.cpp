/*
 * Converts between byte columns and grid cells by walking a line's characters with the rules'
 * callbacks. CellOf and ColumnAtCell start from a remembered place when one is near enough, else
 * from the line's start, and remember where they end. Places hold bare line pointers and counts,
 * so BeforeChange must run before a line's text changes, and Forget when lines come or go. Without
 * rules, columns and cells are the same and nothing is remembered.
 */
#include "CellCounter.h"

void CellCounter::SetRules(const CharacterRules* rules) {
    Characters = rules;
    Forget();
}

void CellCounter::Forget() {
    for (Place& place : Places)
        place = Place{};
}

uint16_t CellCounter::Next(const TextLine* line, uint16_t column) const {
    if (column >= line->Length)
        return line->Length;
    if (!Characters)
        return static_cast<uint16_t>(column + 1);
    int length = Characters->Length(line->Text + column, line->Length - column, nullptr);
    return static_cast<uint16_t>(column + length);
}

uint16_t CellCounter::Previous(const TextLine* line, uint16_t column) const {
    if (column == 0)
        return 0;
    if (column > line->Length)
        return line->Length;
    if (!Characters)
        return static_cast<uint16_t>(column - 1);
    return static_cast<uint16_t>(Characters->Start(line->Text, column));
}

uint16_t CellCounter::CharacterEnd(const TextLine* line, uint16_t from, uint16_t column) const {
    if (!Characters)
        return column;
    // The column must not exceed the line's length, as Next goes no further. From 4, with
    // characters of 1 and 3 bytes, column 6 gives 8.
    uint16_t at = from;
    while (at < column)
        at = Next(line, at);
    return at;
}

uint32_t CellCounter::CellOf(const TextLine* line, uint16_t column) {
    if (!Characters)
        return column;
    if (column > line->Length)
        column = line->Length;
    Place place = NearestPlace(line, column);
    WalkTo(place, line, column);
    Remember(place);
    return place.Cell;
}

uint16_t CellCounter::ColumnAtCell(const TextLine* line, uint32_t cell, uint32_t* startCell,
                                   bool roundUp) {
    if (!Characters) {
        uint16_t column = cell < line->Length ? static_cast<uint16_t>(cell) : line->Length;
        *startCell = column;
        return column;
    }
    // Takes the furthest known place that is at or before the cell, or at most NearBack cells
    // beyond it.
    Place place{line, 0, 0};
    for (const Place& known : Places)
        if (known.Line == line && known.Column <= line->Length && known.Column > place.Column &&
            (known.Cell <= cell || known.Cell - cell <= NearBack))
            place = known;
    const char* text = line->Text;
    while (place.Cell > cell)
        WalkTo(place, line, static_cast<uint16_t>(Characters->Start(text, place.Column)));
    int cells = 0;
    int length = 0;
    // Stops at the character covering the cell: with widths 1, 2, 1, cell 2 stops at the second
    // character, whose first cell is 1.
    while (place.Column < line->Length) {
        length = Characters->Length(text + place.Column, line->Length - place.Column, &cells);
        if (place.Cell + cells > cell)
            break;
        place.Column = static_cast<uint16_t>(place.Column + length);
        place.Cell += cells;
    }
    // For a character two cells wide starting at cell 1, cell 1 keeps its start and cell 2 moves
    // to its end.
    if (roundUp && place.Column < line->Length && (cell - place.Cell) * 2 >= uint32_t(cells)) {
        place.Column = static_cast<uint16_t>(place.Column + length);
        place.Cell += cells;
    }
    Remember(place);
    *startCell = place.Cell;
    return place.Column;
}

void CellCounter::BeforeChange(const TextLine* line, uint16_t column) {
    if (!Characters)
        return;
    if (column > line->Length)
        column = line->Length;
    // Places up to here stay valid. Those a short way beyond are walked back now, while the old
    // text can still be read; the rest are cleared.
    uint16_t kept = Previous(line, column);
    for (Place& place : Places) {
        if (place.Line != line || place.Column <= kept)
            continue;
        if (place.Column >= column && place.Column <= line->Length &&
            place.Column - kept <= NearBack)
            WalkTo(place, line, kept);
        else
            place = Place{};
    }
}

// The remembered place on the line nearest the column (a place beyond it is walked back from),
// else the line's start.
CellCounter::Place CellCounter::NearestPlace(const TextLine* line, uint16_t column) const {
    Place best{line, 0, 0};
    // The line's start is the first candidate. For column 1000, a place at 1020 beats one at 900,
    // being 20 bytes away instead of 100.
    uint32_t distance = column;
    for (const Place& known : Places) {
        if (known.Line != line || known.Column > line->Length)
            continue;
        uint32_t away = known.Column <= column ? column - known.Column : known.Column - column;
        if (away < distance && (known.Column <= column || away <= NearBack)) {
            best = known;
            distance = away;
        }
    }
    return best;
}

// Steps back over whole characters while the place is beyond the column, then counts forward.
void CellCounter::WalkTo(Place& place, const TextLine* line, uint16_t column) const {
    const char* text = line->Text;
    while (place.Column > column) {
        uint16_t start = static_cast<uint16_t>(Characters->Start(text, place.Column));
        int cells = 0;
        Characters->Length(text + start, place.Column - start, &cells);
        place.Column = start;
        place.Cell -= static_cast<uint32_t>(cells);
    }
    if (place.Column < column) {
        place.Cell +=
            static_cast<uint32_t>(Characters->Cells(text + place.Column, column - place.Column));
        place.Column = column;
    }
}

// The newest place first; a line has one place at most.
void CellCounter::Remember(const Place& place) {
    // If the line was in the second slot, the shift overwrites its old place: A, B becomes B, A.
    if (Places[0].Line != place.Line)
        Places[1] = Places[0];
    Places[0] = place;
}
