#include "ScriptedProgram.h"

#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "YApp.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

ScriptedProgram::Script CurrentScript;

} // namespace

// The program's start routine, as the real one, with the test's steps once the window exists.
void AppMain(YApp& app) {
    TavrinEdit* mainWindow = new TavrinEdit;
    app.MainWindow = mainWindow;
    if (CurrentScript)
        CurrentScript(*mainWindow);
    app.Run();
}

ScriptedProgram::ScriptedProgram(HINSTANCE instance) : instance_(instance) {
    // The documents' recovery journals never go to the user's own folder.
    if (!std::getenv("XDG_STATE_HOME"))
        setenv("XDG_STATE_HOME",
               (std::filesystem::temp_directory_path() / "tavrin-test-state").c_str(), 0);
    ProgramResources::Register(instance);
    Settings = SettingsRecord();
    char program[PATH_MAX] = {};
    GetModuleFileName(nullptr, program, sizeof program);
    ini_ = std::filesystem::path(program).replace_extension("ini");
    std::filesystem::remove(ini_);
}

ScriptedProgram::~ScriptedProgram() {
    CurrentScript = nullptr;
    std::filesystem::remove(ini_);
}

int ScriptedProgram::Run(Script script) {
    CurrentScript = std::move(script);
    int code = WinMain(instance_, nullptr, "", SW_SHOWNORMAL);
    CurrentScript = nullptr;
    return code;
}

std::string ScriptedProgram::IniText() const {
    std::ifstream in(ini_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
