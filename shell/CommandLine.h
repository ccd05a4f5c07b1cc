// What the program was started with: the files to open, or a request for help or the version.
// Options come first; after "--" every argument is a file, even one that starts with '-'.
#pragma once

#include <memory>

class CommandLine {
public:
    enum Action { RunEditor, ShowHelp, ShowVersion, BadOption, NoMemory };

    // The arguments as main() received them; argv stays owned by the caller and must outlive this.
    CommandLine(int argc, char** argv);

    Action GetAction() const { return action_; }
    int FileCount() const { return fileCount_; }
    const char* const* Files() const { return files_.get(); }
    // The argument that was not understood, with BadOption.
    const char* BadArgument() const { return bad_; }

    static const char* Usage();
    static const char* Version();

private:
    Action action_ = RunEditor;
    std::unique_ptr<const char*[]> files_;
    int fileCount_ = 0;
    const char* bad_ = nullptr;
};
