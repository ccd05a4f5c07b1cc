/*
 * Turns a document's blocks into rows of placed cells for one width, with text widths coming from
 * the caller's measure function. Build sends headings and paragraphs to Wrap and each group of
 * kept lines to Table, which must know all column starts before TableRow can place a line.
 * TableRow falls back on Wrap for text that is too wide. Rows are appended in document order.
 */
#include "HelpLayout.h"

#include "winkernel.h"

#include <algorithm>

namespace {

// The space between two columns of a table.
const char ColumnGap[] = "   ";

// A leading tab gives an empty first cell and text without tabs a single one, so there is at least
// one cell and TableRow can take size() - 1.
std::vector<std::string> SplitAtTabs(const std::string& text) {
    std::vector<std::string> cells(1);
    for (char c : text) {
        if (c == '\t')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

} // namespace

std::string HelpLayout::Row::Text() const {
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i)
        text += (i ? "\t" : "") + cells[i].text;
    return text;
}

std::vector<HelpLayout::Row> HelpLayout::Build(const HelpDocument& document, int width,
                                               const Measure& measure) {
    std::vector<Row> rows;
    const Blocks& blocks = document.Blocks();
    for (size_t i = 0; i < blocks.size();) {
        const HelpDocument::Block& block = blocks[i];
        bool heading = block.kind == HelpDocument::Kind::Heading;
        // The layout does not open with a blank row, and a heading after a blank line gets one
        // blank row, not two.
        if (!rows.empty() && (block.blankBefore || heading))
            rows.push_back({{}, false});
        if (block.kind == HelpDocument::Kind::Line) {
            i = Table(blocks, i, width, measure, rows);
        } else {
            Wrap(block.text, heading, width, measure, rows);
            ++i;
        }
    }
    return rows;
}

size_t HelpLayout::Table(const Blocks& blocks, size_t first, int width, const Measure& measure,
                         std::vector<Row>& rows) {
    size_t end = first + 1;
    while (end < blocks.size() && blocks[end].kind == HelpDocument::Kind::Line &&
           !blocks[end].blankBefore)
        ++end;
    std::vector<std::vector<std::string>> lines;
    for (size_t i = first; i < end; ++i)
        lines.push_back(SplitAtTabs(blocks[i].text));

    // Each column starts after the widest cell of the column before it, in any line that goes on.
    std::vector<int> starts{0};
    // With one unit per character, the lines (empty, Open, Ctrl+O) and (empty, Save as, F12) give
    // starts 0, 3 and 13: 0 + 0 + 3, then 3 + 7 + 3. A line's last cell does not count, as nothing
    // follows it.
    int gap = measure(ColumnGap, false);
    for (size_t column = 1;; ++column) {
        int start = -1;
        for (const std::vector<std::string>& cells : lines)
            if (cells.size() > column)
                start = std::max(start, starts[column - 1] + measure(cells[column - 1], false));
        // No line reaches this column, so starts now covers each index TableRow looks up.
        if (start < 0)
            break;
        starts.push_back(start + gap);
    }
    for (const std::vector<std::string>& cells : lines)
        TableRow(cells, starts, width, measure, rows);
    return end;
}

// A row wider than the window goes on below in its last column, wrapped there; where that column
// leaves too little room, the whole row wraps like text. Nothing is cut.
void HelpLayout::TableRow(const std::vector<std::string>& cells, const std::vector<int>& starts,
                          int width, const Measure& measure, std::vector<Row>& rows) {
    size_t last = cells.size() - 1;
    int lastStart = starts[last];
    if (lastStart + measure(cells[last], false) <= width) {
        Row row{{}, false};
        for (size_t column = 0; column < cells.size(); ++column)
            row.cells.push_back({cells[column], starts[column]});
        rows.push_back(std::move(row));
        return;
    }
    // At width 300 a last column starting at 210 leaves 90, less than 100, so the whole row wraps;
    // one starting at 200 wraps in place.
    if (last == 0 || width - lastStart < width / 3) {
        std::string text;
        for (const std::string& cell : cells)
            text += (text.empty() ? "" : " ") + cell;
        Wrap(text, false, width, measure, rows);
        return;
    }
    std::vector<Row> pieces;
    Wrap(cells[last], false, width - lastStart, measure, pieces);
    Row first{{}, false};
    for (size_t column = 0; column < last; ++column)
        first.cells.push_back({cells[column], starts[column]});
    // The last cell was wider than the room left, so it has text and Wrap made at least one piece.
    first.cells.push_back({pieces[0].cells[0].text, lastStart});
    rows.push_back(std::move(first));
    for (size_t i = 1; i < pieces.size(); ++i)
        rows.push_back({{{pieces[i].cells[0].text, lastStart}}, false});
}

size_t HelpLayout::FittingPrefix(const std::string& text, bool bold, int width,
                                 const Measure& measure) {
    // The widest prefix that fits, found by halving: measuring is the costly part.
    size_t low = 1, high = text.size();
    // Rounding the middle up keeps the loop moving when low and high are neighbours. With 10 bytes
    // of which 4 fit, it tries 6, 3, 4 and 5 and ends at 4. One byte is returned even if it is too
    // wide, so Wrap always moves on.
    while (low < high) {
        size_t middle = (low + high + 1) / 2;
        if (measure(text.substr(0, middle), bold) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void HelpLayout::Wrap(const std::string& text, bool bold, int width, const Measure& measure,
                      std::vector<Row>& rows) {
    std::string rest = text;
    while (!rest.empty()) {
        if (measure(rest, bold) <= width) {
            rows.push_back({{{rest, 0}}, bold});
            return;
        }
        size_t fit = FittingPrefix(rest, bold, width, measure);
        if (GetProgramCodePage() == CP_UTF8) // a word is broken between characters
            while (fit > 1 && (static_cast<unsigned char>(rest[fit]) & 0xC0) == 0x80)
                --fit;
        // Break after the last space that still fits, else inside the word.
        size_t space = rest.find_last_of(' ', fit);
        // A space at index fit counts too, as the row ends before it: "help file" with 4 bytes
        // fitting becomes "help" and "file". A space with only spaces before it is not used, since
        // the row would come out empty.
        size_t cut = space != std::string::npos && space > 0 && rest.find_first_not_of(' ') < space
                         ? space
                         : fit;
        std::string row = rest.substr(0, cut);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        rows.push_back({{{row, 0}}, bold});
        size_t next = rest.find_first_not_of(' ', cut);
        rest = next == std::string::npos ? std::string() : rest.substr(next);
    }
}
