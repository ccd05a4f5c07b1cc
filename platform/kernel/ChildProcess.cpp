/*
 * Runs a program until it ends or a deadline passes, and hands back its output and exit status.
 * Run builds the argument and environment arrays and spawns the child with both output streams on
 * one pipe; Collect then drains the pipe and AwaitEnd polls for the exit. Both waits share one
 * deadline, so the timeout covers them together. A child that misses it is killed and reaped
 * before Run returns. Reason words the result of a failed run as a message.
 */
#include "kernel/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Inherited entries come first, without those a change names, then the changes in their given
// order.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text = *entry;
        // The name keeps its '=', so "LC=" does not match a change such as "LC_ALL=C".
        std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& change : changes)
            replaced = replaced || change.compare(0, name.size(), name) == 0;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), changes.begin(), changes.end());
    return merged;
}

// The pointers lead into the strings of `texts`, which must outlive them and stay unmodified. The
// closing null marks the end of the array for the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

using Clock = std::chrono::steady_clock;

// Reads until the child closes its end or the deadline passes; false at the deadline.
bool Collect(int fd, Clock::time_point deadline, std::string& output) {
    char block[1024];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The cast truncates, so less than one millisecond left already counts as the deadline.
        if (left.count() <= 0)
            return false;
        pollfd waiting{fd, POLLIN, 0};
        int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? false : true;
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        // Output past the limit is read and dropped, because a child facing a full pipe would
        // block. With 24 bytes of room, a block of 1024 adds 24.
        size_t room = ChildProcess::OutputLimit - output.size();
        output.append(block, static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room);
    }
}

// Waits for the child's end until the deadline; false when it has not ended by then. A child
// may close its output long before it ends.
bool AwaitEnd(pid_t child, Clock::time_point deadline, int& waitStatus) {
    for (;;) {
        pid_t ended = waitpid(child, &waitStatus, WNOHANG);
        if (ended == child)
            return true;
        if (ended < 0 && errno != EINTR)
            return false;
        if (Clock::now() >= deadline)
            return false;
        poll(nullptr, 0, 10);
    }
}

} // namespace

ChildProcess::Result ChildProcess::Run(const std::vector<std::string>& arguments, int timeoutMs,
                                       const std::vector<std::string>& environment) {
    Result result;
    if (arguments.empty()) {
        result.startError = EINVAL;
        return result;
    }
    int channel[2];
    // Close-on-exec keeps these two descriptors out of the child; the copies made at 1 and 2 lack
    // the flag and stay open there.
    if (pipe2(channel, O_CLOEXEC) != 0) {
        result.startError = errno;
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 2);
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = MergedEnvironment(environment);
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<char*> envp = Pointers(environmentTexts);
    pid_t child = 0;
    int status = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, Collect would not see end of file.
    close(channel[1]);
    if (status != 0) {
        close(channel[0]);
        result.startError = status;
        return result;
    }
    result.started = true;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int waitStatus = 0;
    result.finished =
        Collect(channel[0], deadline, result.output) && AwaitEnd(child, deadline, waitStatus);
    close(channel[0]);
    if (!result.finished) {
        // SIGKILL cannot be caught, so the blocking wait below ends soon, and it leaves no zombie.
        kill(child, SIGKILL);
        while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
        }
    }
    if (result.finished && WIFEXITED(waitStatus))
        result.exitStatus = WEXITSTATUS(waitStatus);
    return result;
}

// Meant for a run that failed: exit status 0 would be worded as a failure too. Status 1 with
// output "no queue\nmore" gives "... failed (exit status 1): no queue".
std::string ChildProcess::Reason(const std::string& program, const Result& result) {
    if (!result.started)
        return program + " could not be started: " + std::strerror(result.startError);
    if (!result.finished)
        return program + " did not finish in time";
    std::string firstLine = result.output.substr(0, result.output.find('\n'));
    if (result.exitStatus < 0)
        return program + " was stopped by a signal";
    std::string reason =
        program + " failed (exit status " + std::to_string(result.exitStatus) + ")";
    return firstLine.empty() ? reason : reason + ": " + firstLine;
}
