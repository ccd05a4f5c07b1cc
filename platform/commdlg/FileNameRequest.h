// What the text typed into the file dialog's name box asks for, judged against the file system:
// a directory to go to, a pattern to list by, or a file to choose. Relative text is taken from
// the dialog's current directory; "~" at the start stands for the home directory.
#pragma once

#include <string>

class FileNameRequest {
public:
    enum class Kind {
        Nothing,          // empty text
        ChangeDirectory,  // `directory` exists; go there
        Filter,           // list `directory` (which exists) by the pattern in `name`
        File,             // choose `directory` + `name`
        MissingDirectory, // a directory or pattern in a directory that does not exist
        TooLong,          // longer than any path the system takes
    };

    static FileNameRequest Interpret(const std::string& currentDirectory, const std::string& typed);

    // The file's full path (Kind::File).
    std::string Path() const;

    Kind kind = Kind::Nothing;
    // Absolute; for existing directories without "." and ".." and symbolic links.
    std::string directory;
    std::string name;
    bool directoryExists = false; // Kind::File: whether `directory` is there
    bool fileExists = false;      // Kind::File: whether the file is there
};
