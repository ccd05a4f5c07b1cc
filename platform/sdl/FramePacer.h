// Paces presentation to the display: a window shows at most one frame per refresh, so a loop
// that draws as fast as it can runs at the display's rate instead of thousands of times a second.
#pragma once

#include <chrono>

class FramePacer {
public:
    explicit FramePacer(int refreshHz = DefaultRefreshHz);
    void SetRefreshRate(int hz);
    // Blocks until the next frame may be shown, then counts it as shown.
    void WaitForFrame();

    static constexpr int DefaultRefreshHz = 60;

private:
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point next_{};
};
