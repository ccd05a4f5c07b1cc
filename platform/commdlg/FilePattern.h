// A list of file name patterns such as "*.txt;*.c", matched as a Linux shell matches names: case
// counts, "*" and "*.*" admit every name, and a name with a leading dot needs a pattern that
// starts with a dot.
#pragma once

#include <string>
#include <vector>

class FilePattern {
public:
    // Patterns are separated by ';'; spaces around each are dropped. An empty list admits every
    // name that does not start with a dot.
    explicit FilePattern(const std::string& list = "*");

    bool Matches(const std::string& name) const;
    // Whether names with a leading dot are listed at all.
    bool ShowsHidden() const { return showsHidden_; }
    const std::string& Text() const { return text_; }

    // Whether typed text is a pattern rather than a name.
    static bool HasWildcards(const std::string& text);

private:
    std::string text_;
    std::vector<std::string> patterns_;
    bool showsHidden_ = false;
};
