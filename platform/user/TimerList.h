// Timers on the backend's clock: the program's (delivered as WM_TIMER when the queue is otherwise
// empty) and the platform's own (the caret's blink, scroll-bar repeat), which run a callback.
#pragma once

#include "winuser.h"

#include <cstdint>
#include <functional>
#include <vector>

class TimerList {
public:
    struct Timer {
        HWND hwnd = nullptr;
        UINT id = 0;
        UINT interval = 0;
        uint64_t due = 0;
        TIMERPROC proc = nullptr;
        std::function<void()> internal; // set for the platform's own timers
        bool delivered = false;         // a WM_TIMER for it was handed out and not yet re-armed
    };

    // Adds or replaces the timer (hwnd, id); returns false when memory runs out.
    bool Set(HWND hwnd, UINT id, UINT interval, TIMERPROC proc, uint64_t now);
    bool SetInternal(UINT id, UINT interval, std::function<void()> action, uint64_t now);
    bool Kill(HWND hwnd, UINT id);
    bool KillInternal(UINT id);
    void KillAllFor(HWND hwnd);
    void Clear() { timers_.clear(); }

    // Runs every due platform timer; returns whether any ran.
    bool RunInternal(uint64_t now);
    // The first due program timer for `hwnd` (null: any): fills `msg` and re-arms the timer.
    bool TakeDue(MSG& msg, HWND hwnd, uint64_t now, bool remove);
    // Milliseconds until the next timer is due; -1 when there is none.
    int MsUntilNext(uint64_t now) const;
    // Thread timers (hwnd null) with no procedure get ids from here.
    UINT NextFreeId();

private:
    std::vector<Timer> timers_;
    UINT nextId_ = 1;
};
