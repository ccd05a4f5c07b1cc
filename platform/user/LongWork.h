// A command that runs on without coming back to the message loop (Replace All, loading, saving,
// printing): once it has run for BusyAfterMs the host shows its busy cursor over the program's
// windows, and what the program draws as it goes is shown at most every ShownEveryMs. No input
// is taken meanwhile, though the host is answered as often; back at the loop, the cursor is the
// usual one again.
#pragma once

#include <cstdint>

class LongWork {
public:
    static constexpr uint64_t BusyAfterMs = 300;
    static constexpr uint64_t ShownEveryMs = 100;

    // The program looks at its queue: whatever it did before has ended.
    void Rest(uint64_t now);
    // The program brought its windows up to date (UpdateWindow) in the middle of its work.
    void Drew(uint64_t now);
    // The work has gone on to `now`: true when what is drawn is due to be shown, and then it
    // counts as shown.
    bool GoesOn(uint64_t now);

private:
    uint64_t began_ = 0;
    uint64_t shown_ = 0;
    bool busy_ = false;
    bool counting_ = false; // began_ is known
};
