/*
 * Has failed print jobs told in an ownerless message box; a program, unlike a test, also gets a
 * default printer ensured.
 */
#include "PlatformStart.h"

#include "gdi/PrintFailureReport.h"
#include "kernel/DefaultPrinter.h"
#include "windows.h"

namespace {
void TellInMessageBox(const char* text, const char* caption) {
    MessageBox(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
} // namespace

void PlatformStart::Program() {
    ForTests();
    DefaultPrinter::EnsureNamed();
}

void PlatformStart::ForTests() {
    PrintFailureReport::SetTeller(TellInMessageBox);
}
