/*
 * Reads a help file whole and cuts it line by line into blocks; parsing comes last in a load, so a
 * failed one leaves the earlier blocks as they were.
 */
#include "HelpDocument.h"

#include "kernel/HostFileName.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

bool HelpDocument::Load(const std::string& path) {
    std::string hostPath = HostFileName::ToHost(path.c_str());
    struct stat info;
    // Opening a directory as a stream can succeed on Linux, so the file type is checked first.
    if (stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    Parse(text.str());
    return true;
}

// Parse drops blank lines before calling this, so line[0] is a real character. While inParagraph
// is set, the last block is the open paragraph, which is why back() can be extended.
void HelpDocument::AddTextLine(const std::string& line, bool& inParagraph, bool blankBefore) {
    if (line[0] == ' ' || line[0] == '\t') {
        blocks_.push_back({Kind::Line, line, blankBefore});
        inParagraph = false;
    } else if (inParagraph) {
        blocks_.back().text += ' ' + line;
    } else {
        blocks_.push_back({Kind::Paragraph, line, blankBefore});
        inParagraph = true;
    }
}

void HelpDocument::Parse(const std::string& text) {
    blocks_.clear();
    bool inParagraph = false, blankBefore = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) {
            inParagraph = false;
            // Blank lines at the start of the file leave no mark, and several in a row count as
            // one.
            blankBefore = !blocks_.empty();
            continue;
        }
        if (line.rfind("# ", 0) == 0) {
            blocks_.push_back({Kind::Heading, line.substr(2), blankBefore});
            inParagraph = false;
        } else {
            AddTextLine(line, inParagraph, blankBefore);
        }
        blankBefore = false;
    }
}
