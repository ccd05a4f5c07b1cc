// The program run as a person starts it (WinMain, the real main window, its own message loop),
// with a test's steps once the main window exists; and the settings file beside the test program,
// which the main window reads at start and writes at Exit.
#pragma once

#include "TavrinEdit.h"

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

    const std::filesystem::path& IniPath() const { return ini_; }
    std::string IniText() const;

private:
    HINSTANCE instance_;
    std::filesystem::path ini_;
};
