// A help file read into blocks: headings, paragraphs (lines joined by spaces) and lines kept as
// they are, tabs and all. The format is described in winhelp.h.
#pragma once

#include <string>
#include <vector>

class HelpDocument {
public:
    enum class Kind { Heading, Paragraph, Line };
    struct Block {
        Kind kind;
        std::string text;
        bool blankBefore; // blank lines stood between it and the block before
    };

    // False when the path is not a regular file that can be read.
    bool Load(const std::string& path);
    void Parse(const std::string& text);
    const std::vector<Block>& Blocks() const { return blocks_; }

private:
    void AddTextLine(const std::string& line, bool& inParagraph, bool blankBefore);

    std::vector<Block> blocks_;
};
