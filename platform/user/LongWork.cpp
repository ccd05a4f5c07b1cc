#include "LongWork.h"

#include "PaintManager.h"
#include "backend/Backend.h"

void LongWork::Rest(uint64_t now) {
    counting_ = true;
    began_ = now;
    shown_ = now; // the loop presents what was drawn before it waits
    if (busy_) {
        busy_ = false;
        CurrentBackend().ShowBusyCursor(false);
    }
}

void LongWork::Drew(uint64_t now) {
    if (GoesOn(now))
        PaintManager::PresentAll();
}

bool LongWork::GoesOn(uint64_t now) {
    if (!counting_) { // before the program's first look at its queue: the work starts here
        counting_ = true;
        began_ = shown_ = now;
    }
    if (now - began_ < ShownEveryMs)
        return false; // a short command: the loop shows its drawing when it ends
    if (!busy_ && now - began_ >= BusyAfterMs) {
        busy_ = true;
        CurrentBackend().ShowBusyCursor(true);
    }
    if (now - shown_ < ShownEveryMs)
        return false;
    shown_ = now;
    CurrentBackend().KeepHostAnswered();
    return true;
}
