/*
 * Splits a list of patterns once, at construction, and then tries them in order on each name until
 * fnmatch accepts one. After construction there is at least one pattern, so a blank list acts as
 * "*".
 */
#include "FilePattern.h"

#include <fnmatch.h>

namespace {

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

FilePattern::FilePattern(const std::string& list) : text_(list) {
    size_t start = 0;
    // With <=, a list ending in ';' gets one more pass, whose empty piece is dropped. "*.txt; .*"
    // yields "*.txt" and ".*", and the second turns showsHidden_ on.
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        std::string pattern = Trimmed(list.substr(start, end - start));
        if (!pattern.empty()) {
            // "*.*" is how people ask for everything, including names without a dot.
            patterns_.push_back(pattern == "*.*" ? "*" : pattern);
            showsHidden_ = showsHidden_ || pattern[0] == '.';
        }
        start = end + 1;
    }
    if (patterns_.empty())
        patterns_.push_back("*");
}

bool FilePattern::Matches(const std::string& name) const {
    if (name.empty() || name == "." || name == "..")
        return false;
    // FNM_PERIOD keeps "*" and "?" from matching a leading dot, so hidden names need ".*".
    for (const std::string& pattern : patterns_)
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0)
            return true;
    return false;
}

bool FilePattern::HasWildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}
