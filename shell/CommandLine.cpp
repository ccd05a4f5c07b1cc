/*
 * Sorts the arguments in a single pass of the constructor and leaves the outcome in action_. Files
 * are collected as pointers into argv, in the order given. The first help, version or unknown
 * option ends the pass, so nothing after it is looked at.
 */
#include "CommandLine.h"

#include <cstring>
#include <new>

// One slot per argument is always enough, since argv[0] is skipped; an argc of 0 still gets one
// slot.
CommandLine::CommandLine(int argc, char** argv)
    : files_(new (std::nothrow) const char*[argc > 0 ? argc : 1]) {
    if (!files_) {
        action_ = NoMemory;
        return;
    }
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" counts as a file, and so does "-h" once "--" has been seen.
        bool isOption = !optionsEnded && argument[0] == '-' && argument[1] != 0;
        if (!isOption) {
            files_[fileCount_++] = argument;
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            action_ = ShowHelp;
            return;
        } else if (std::strcmp(argument, "--version") == 0) {
            action_ = ShowVersion;
            return;
        } else {
            action_ = BadOption;
            bad_ = argument;
            return;
        }
    }
}

const char* CommandLine::Usage() {
    return "Usage: tavedit [OPTION]... [--] [FILE]...\n"
           "Edit text files. Each FILE is opened in the order given and the last one is shown;\n"
           "a FILE that does not exist yet is made on its first Save.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "  --             every argument after it is a file, even one that begins with '-'\n";
}

const char* CommandLine::Version() {
    return "tavedit (TavrinEdit) 1.0\n";
}
