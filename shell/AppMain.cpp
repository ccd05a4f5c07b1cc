// The program: reads its command line, opens the real display, registers the program's resources
// and runs WinMain, whose AppMain builds the main window, opens the files named on the command line
// and runs the message loop.
#include "CommandLine.h"
#include "PlatformStart.h"
#include "ProgramResources.h"
#include "SdlHost.h"
#include "TavrinEdit.h"
#include "YApp.h"

#include <cstdio>

namespace {

HINSTANCE const ProgramInstance = reinterpret_cast<HINSTANCE>(0x7A0);

// Set by main before WinMain, read once by AppMain.
const CommandLine* StartupArguments = nullptr;

// Help, the version or a bad option end the program before any window is made: its exit code,
// or -1 to go on.
int AnswerWithoutWindow(const CommandLine& arguments) {
    switch (arguments.GetAction()) {
    case CommandLine::ShowHelp:
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    case CommandLine::ShowVersion:
        std::fputs(CommandLine::Version(), stdout);
        return 0;
    case CommandLine::BadOption:
        std::fprintf(stderr, "tavedit: unknown option '%s'\n", arguments.BadArgument());
        std::fputs(CommandLine::Usage(), stderr);
        return 2;
    case CommandLine::NoMemory:
        std::fputs("tavedit: out of memory\n", stderr);
        return 1;
    case CommandLine::RunEditor:
        break;
    }
    return -1;
}

} // namespace

void AppMain(YApp& app) {
    TavrinEdit* mainWindow = new TavrinEdit;
    if (!mainWindow)
        return;
    app.MainWindow = mainWindow;
    mainWindow->RecoverJournals();
    if (StartupArguments)
        mainWindow->OpenStartupFiles(StartupArguments->Files(), StartupArguments->FileCount());
    app.Run();
}

int main(int argc, char** argv) {
    CommandLine arguments(argc, argv);
    int early = AnswerWithoutWindow(arguments);
    if (early >= 0)
        return early;
    StartupArguments = &arguments;
    if (!InstallSdlBackend())
        return 2;
    PlatformStart::Program();
    if (!ProgramResources::Register(ProgramInstance))
        return 1;
    int code = WinMain(ProgramInstance, nullptr, "", SW_SHOWNORMAL);
    CloseSdlBackend();
    return code;
}
