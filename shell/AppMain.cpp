// The program: opens the real display, registers the program's resources and runs WinMain, whose
// AppMain builds the main window and runs the message loop. The command line is not read.
#include "ProgramResources.h"
#include "SdlHost.h"
#include "TavrinEdit.h"
#include "YApp.h"

namespace {

HINSTANCE const ProgramInstance = reinterpret_cast<HINSTANCE>(0x7A0);

} // namespace

void AppMain(YApp& app) {
    TavrinEdit* mainWindow = new TavrinEdit;
    if (!mainWindow)
        return;
    app.MainWindow = mainWindow;
    app.Run();
}

int main() {
    if (!InstallSdlBackend())
        return 2;
    if (!ProgramResources::Register(ProgramInstance))
        return 1;
    int code = WinMain(ProgramInstance, nullptr, "", SW_SHOWNORMAL);
    CloseSdlBackend();
    return code;
}
