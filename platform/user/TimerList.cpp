/*
 * Keeps program and platform timers in one list, told apart by whether a callback is set. Due
 * platform timers are run in place, while due program timers are handed out one at a time as
 * WM_TIMER messages. Callers pass in the current time, which must come from the same clock
 * throughout, and the shortest wait covers both kinds.
 */
#include "TimerList.h"

#include <algorithm>

namespace {
// A zero interval would fire on every empty queue; Windows rounds it up as well.
UINT Interval(UINT ms) {
    return std::max<UINT>(ms, 1);
}
} // namespace

// Resetting an existing timer restarts its interval from `now`. Platform timers are skipped
// because their ids may equal a program's.
bool TimerList::Set(HWND hwnd, UINT id, UINT interval, TIMERPROC proc, uint64_t now) {
    for (Timer& t : timers_) {
        if (!t.internal && t.hwnd == hwnd && t.id == id) {
            t.interval = Interval(interval);
            t.due = now + t.interval;
            t.proc = proc;
            return true;
        }
    }
    try {
        Timer t;
        t.hwnd = hwnd;
        t.id = id;
        t.interval = Interval(interval);
        t.due = now + t.interval;
        t.proc = proc;
        timers_.push_back(std::move(t));
        return true;
    } catch (...) {
        return false;
    }
}

// The old timer goes first, so if memory runs out no timer with this id is left.
bool TimerList::SetInternal(UINT id, UINT interval, std::function<void()> action, uint64_t now) {
    KillInternal(id);
    try {
        Timer t;
        t.id = id;
        t.interval = Interval(interval);
        t.due = now + t.interval;
        t.internal = std::move(action);
        timers_.push_back(std::move(t));
        return true;
    } catch (...) {
        return false;
    }
}

bool TimerList::Kill(HWND hwnd, UINT id) {
    return std::erase_if(timers_, [&](const Timer& t) {
               return !t.internal && t.hwnd == hwnd && t.id == id;
           }) > 0;
}

bool TimerList::KillInternal(UINT id) {
    return std::erase_if(timers_, [&](const Timer& t) { return t.internal && t.id == id; }) > 0;
}

void TimerList::KillAllFor(HWND hwnd) {
    std::erase_if(timers_, [&](const Timer& t) { return !t.internal && t.hwnd == hwnd; });
}

bool TimerList::RunInternal(uint64_t now) {
    bool ran = false;
    // An action may set or kill timers, so look the list up again after each one.
    for (bool found = true; found;) {
        found = false;
        for (Timer& t : timers_) {
            if (t.internal && t.due <= now) {
                t.due = now + t.interval;
                // Copied because the action may kill its own timer, which would destroy the
                // function while it runs. The new due time is set beforehand and lies past `now`,
                // so the rescan does not pick this timer again.
                auto action = t.internal;
                action();
                ran = found = true;
                break;
            }
        }
    }
    return ran;
}

bool TimerList::TakeDue(MSG& msg, HWND hwnd, uint64_t now, bool remove) {
    for (Timer& t : timers_) {
        if (t.internal || t.due > now || (hwnd && t.hwnd != hwnd))
            continue;
        msg = MSG{};
        msg.hwnd = t.hwnd;
        msg.message = WM_TIMER;
        msg.wParam = t.id;
        msg.lParam = reinterpret_cast<LPARAM>(t.proc);
        msg.time = static_cast<DWORD>(now);
        // Like Windows, a late timer fires once however many intervals it missed.
        if (remove)
            t.due = now + t.interval;
        return true;
    }
    return false;
}

int TimerList::MsUntilNext(uint64_t now) const {
    int best = -1;
    for (const Timer& t : timers_) {
        // The cap keeps the wait within an int; due 1500 at time 1200 gives 300, and an overdue
        // timer gives 0.
        int wait = t.due <= now ? 0 : static_cast<int>(std::min<uint64_t>(t.due - now, 1u << 30));
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

UINT TimerList::NextFreeId() {
    for (;;) {
        UINT id = nextId_++;
        // Zero comes up when the counter wraps and is never handed out.
        if (id == 0)
            continue;
        bool used = std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
            return !t.internal && !t.hwnd && t.id == id;
        });
        if (!used)
            return id;
    }
}
