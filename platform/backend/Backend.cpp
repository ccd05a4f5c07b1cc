/*
 * Keeps one process-wide backend pointer; while it is null, a shared headless instance answers.
 */
#include "backend/Backend.h"
#include "backend/HeadlessBackend.h"

namespace {
Backend* installed = nullptr;
}

Backend& CurrentBackend() {
    if (installed)
        return *installed;
    static HeadlessBackend fallback;
    return fallback;
}

void SetCurrentBackend(Backend* backend) {
    installed = backend;
}
