// Running another program of the system (the print system's tools): by an argument vector found
// on PATH, never through a shell, with no input, its output and errors collected, and a time
// limit after which it is killed.
#pragma once

#include <string>
#include <vector>

class ChildProcess {
public:
    struct Result {
        bool started = false; // false: the program could not be started (startError says why)
        int startError = 0;
        bool finished = false; // false: killed at the time limit
        int exitStatus = -1;   // the exit status, or -1 when it ended by a signal
        std::string output;    // standard output and error, at most OutputLimit bytes
    };
    static constexpr size_t OutputLimit = 65536;

    // `environment` holds NAME=VALUE entries that replace or add to the program's own.
    static Result Run(const std::vector<std::string>& arguments, int timeoutMs,
                      const std::vector<std::string>& environment = {});

    // The first line of a result's output, or a sentence on why it failed to run.
    static std::string Reason(const std::string& program, const Result& result);
};
