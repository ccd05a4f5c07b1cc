// The rows a help document takes in a window of a given width: paragraphs wrapped at spaces
// (a word wider than the window is broken where it must be), headings bold, blank rows where
// the file has blank lines and before each heading. Kept lines that follow each other form a
// table: their tab-separated cells line up in columns as wide as their widest cell, and a row
// wider than the window wraps within its last column.
#pragma once

#include "HelpDocument.h"

#include <functional>
#include <string>
#include <vector>

class HelpLayout {
public:
    struct Cell {
        std::string text;
        int x; // from the row's left edge
    };
    struct Row {
        std::vector<Cell> cells; // none in a blank row
        bool bold;
        // The cells' text joined by tabs.
        std::string Text() const;
    };
    // The width of text drawn plain or bold, in the same units as the layout width.
    using Measure = std::function<int(const std::string& text, bool bold)>;

    static std::vector<Row> Build(const HelpDocument& document, int width, const Measure& measure);

private:
    using Blocks = std::vector<HelpDocument::Block>;

    static void Wrap(const std::string& text, bool bold, int width, const Measure& measure,
                     std::vector<Row>& rows);
    // Lays out the kept lines from `first` on that form one table; returns the block after them.
    static size_t Table(const Blocks& blocks, size_t first, int width, const Measure& measure,
                        std::vector<Row>& rows);
    static void TableRow(const std::vector<std::string>& cells, const std::vector<int>& starts,
                         int width, const Measure& measure, std::vector<Row>& rows);
    // How many bytes of text (at least one) fit into width.
    static size_t FittingPrefix(const std::string& text, bool bold, int width,
                                const Measure& measure);
};
