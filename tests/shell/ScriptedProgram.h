// The program run as a person starts it (WinMain, the real main window, its own message loop),
// with a test's steps once the main window exists; and the settings file beside the test program,
// which the main window reads at start and writes at Exit.
#pragma once

#include "TavrinEdit.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

class ScriptedProgram {
public:
    using Script = std::function<void(TavrinEdit&)>;

    // Registers the program's resources and forgets the settings of an earlier run.
    explicit ScriptedProgram(HINSTANCE instance);
    ~ScriptedProgram();

    // Runs the program until it ends; `script` runs once the main window exists. The exit code.
    int Run(Script script);
    // Runs the program as Run does, and checks that it took every step of the driver's script
    // and ended with `expectedCode` (by default the code the script's end gives): a program that
    // ends early would otherwise skip the checks of the steps it never reached.
    int RunToEnd(const TestDriver& driver, Script script,
                 int expectedCode = TestDriver::ScriptEndedExitCode) {
        int code = Run(std::move(script));
        EXPECT_TRUE(driver.ScriptFinished()) << "the program ended before its script did";
        EXPECT_EQ(code, expectedCode) << "the program's exit code";
        return code;
    }

    const std::filesystem::path& IniPath() const { return ini_; }
    std::string IniText() const;

private:
    HINSTANCE instance_;
    std::filesystem::path ini_;
};
