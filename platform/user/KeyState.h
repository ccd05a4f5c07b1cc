// Key and button state. The synchronous state (GetKeyState) changes as input messages are taken
// from the queue, so a handler sees Shift as it was when its key went down; the asynchronous
// state changes as host events arrive.
#pragma once

#include "windef.h"

class KeyState {
public:
    void ApplySync(UINT virtualKey, bool down) { Apply(sync_, virtualKey, down); }
    void ApplyAsync(UINT virtualKey, bool down) { Apply(async_, virtualKey, down); }
    bool IsDown(UINT virtualKey) const { return (sync_[virtualKey & 0xFF] & 0x80) != 0; }
    bool IsAsyncDown(UINT virtualKey) const { return (async_[virtualKey & 0xFF] & 0x80) != 0; }
    // High bit: down; low bit: toggled (each press flips it).
    short Get(UINT virtualKey) const;
    short GetAsync(UINT virtualKey) const;
    void Clear();

private:
    static void Apply(BYTE* table, UINT virtualKey, bool down);
    BYTE sync_[256]{};
    BYTE async_[256]{};
};
