/*
 * Keeps the waiting messages in a deque: Post adds at the back, PostFront at the front, and Take
 * scans from the front, so the first match in queue order wins. The quit request is held apart
 * from the deque, and Take does not look at it.
 */
#include "MessageQueue.h"

#include <algorithm>

bool MessageQueue::Post(const MSG& msg) {
    try {
        messages_.push_back(msg);
        return true;
    } catch (...) {
        return false;
    }
}

bool MessageQueue::PostFront(const MSG& msg) {
    try {
        messages_.push_front(msg);
        return true;
    } catch (...) {
        return false;
    }
}

bool MessageQueue::InFilter(UINT message, UINT filterMin, UINT filterMax) {
    // Two zeros mean no filter; otherwise both ends are inclusive.
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

bool MessageQueue::Take(MSG& out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (hwnd && it->hwnd != hwnd)
            continue;
        if (!InFilter(it->message, filterMin, filterMax))
            continue;
        out = *it;
        // Erasing invalidates `it`, so the loop must not go on after this.
        if (remove)
            messages_.erase(it);
        return true;
    }
    return false;
}

void MessageQueue::DropMessagesFor(HWND hwnd) {
    std::erase_if(messages_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void MessageQueue::Clear() {
    messages_.clear();
    quitPending_ = false;
    quitCode_ = 0;
}
