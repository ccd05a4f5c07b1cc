// A program that writes into a named pipe for as long as a test runs: `command`'s output goes
// into the pipe (for example "yes", or "sleep 60" for a writer that stays idle).
#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class PipeWriter {
public:
    PipeWriter(const std::filesystem::path& fifo, const char* command) {
        std::string line = std::string(command) + " > '" + fifo.string() + "'";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PipeWriter() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    pid_t pid_ = -1;
};
