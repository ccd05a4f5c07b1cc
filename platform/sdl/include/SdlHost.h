// Opening the platform on a real display. A program's main calls InstallSdlBackend() before
// anything else; without a display it prints one line on standard error and returns false.
// CloseSdlBackend() at the end closes the host windows; what the platform does afterwards goes to
// the headless backend.
#pragma once

bool InstallSdlBackend();
void CloseSdlBackend();
