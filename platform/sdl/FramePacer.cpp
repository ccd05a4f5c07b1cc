#include "FramePacer.h"

#include <thread>

FramePacer::FramePacer(int refreshHz) {
    SetRefreshRate(refreshHz);
}

void FramePacer::SetRefreshRate(int hz) {
    // Hosts without a mode report 0; a virtual display reports anything.
    if (hz < 24 || hz > 500)
        hz = DefaultRefreshHz;
    interval_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / hz));
}

void FramePacer::WaitForFrame() {
    auto now = std::chrono::steady_clock::now();
    if (now < next_) {
        std::this_thread::sleep_until(next_);
        now = next_;
    }
    // A frame late by more than one interval starts a new rhythm rather than bursting to catch up.
    next_ = now + interval_;
}
