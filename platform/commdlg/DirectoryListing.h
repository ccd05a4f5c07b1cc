// The entries of one directory as the file dialog lists them: the files a pattern admits and the
// subdirectories, each sorted by byte value, with ".." first unless the directory is the root.
#pragma once

#include "FilePattern.h"

#include <string>
#include <vector>

class DirectoryListing {
public:
    // Lists `directory` (an absolute path). False, with both lists empty, when it cannot be read.
    bool Read(const std::string& directory, const FilePattern& pattern);

    const std::vector<std::string>& Files() const { return files_; }
    const std::vector<std::string>& Directories() const { return directories_; }

private:
    std::vector<std::string> files_;
    std::vector<std::string> directories_;
};
