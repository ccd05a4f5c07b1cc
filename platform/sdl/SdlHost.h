// Opening the platform on a real display. A program's main calls InstallSdlBackend() before
// anything else; without a display it prints one line on standard error and returns false.
#pragma once

bool InstallSdlBackend();
