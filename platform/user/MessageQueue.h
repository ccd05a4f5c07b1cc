// The queue of posted and input messages, in arrival order, with the pending quit request.
// WM_PAINT and WM_TIMER are not stored here: they are made when the queue is otherwise empty.
#pragma once

#include "winuser.h"

#include <deque>

class MessageQueue {
public:
    bool Post(const MSG& msg);
    // Puts `msg` ahead of everything waiting: the characters TranslateMessage makes come next.
    bool PostFront(const MSG& msg);
    // Finds the first message for `hwnd` (null: any, including thread messages) within the filter;
    // copies it to `out` and removes it when `remove` is set.
    bool Take(MSG& out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);
    bool IsEmpty() const { return messages_.empty(); }
    void DropMessagesFor(HWND hwnd);
    void Clear();

    void RequestQuit(int exitCode) {
        quitPending_ = true;
        quitCode_ = exitCode;
    }
    bool QuitPending() const { return quitPending_; }
    int QuitCode() const { return quitCode_; }
    void ClearQuit() { quitPending_ = false; }

    static bool InFilter(UINT message, UINT filterMin, UINT filterMax);

private:
    std::deque<MSG> messages_;
    bool quitPending_ = false;
    int quitCode_ = 0;
};
