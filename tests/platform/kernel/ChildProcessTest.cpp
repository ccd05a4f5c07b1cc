// Another program run with a time limit: the limit bounds the whole run, the output and the
// program's end alike, so a program that closes its output and lingers is stopped too.
#include "kernel/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ChildProcessTest, TheTimeLimitBoundsTheWholeRun) {
    const struct {
        const char* name;
        std::string script;
        bool finished;
        int exitStatus;
        std::string output;
    } cases[] = {
        {"says something and ends", "echo done; exit 3", true, 3, "done\n"},
        {"ends at once with no output", "exit 0", true, 0, ""},
        {"closes its output, then lingers", "echo early; exec >&- 2>&-; sleep 5", false, -1,
         "early\n"},
        {"lingers with its output open", "echo early; sleep 5", false, -1, "early\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess::Result result = ChildProcess::Run({"sh", "-c", c.script}, 500);
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.finished, c.finished);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.output, c.output);
    }
}

} // namespace
