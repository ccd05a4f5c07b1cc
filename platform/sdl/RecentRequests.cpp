/*
 * Keeps one short queue of requested places and sizes, told apart by isPlace, and compares host
 * reports with it exactly.
 */
#include "RecentRequests.h"

#include <algorithm>

void RecentRequests::NotePlace(POINT place, uint64_t now) {
    Note({true, place.x, place.y, now});
}

void RecentRequests::NoteSize(SIZE size, uint64_t now) {
    Note({false, size.cx, size.cy, now});
}

bool RecentRequests::IsPlaceEcho(POINT place, uint64_t now) {
    return Matches(true, place.x, place.y, now);
}

bool RecentRequests::IsSizeEcho(SIZE size, uint64_t now) {
    return Matches(false, size.cx, size.cy, now);
}

void RecentRequests::Note(const Request& request) {
    requests_.push_back(request);
    // Beyond Remembered entries the oldest goes, whichever kind it is.
    if (requests_.size() > Remembered)
        requests_.pop_front();
}

bool RecentRequests::Matches(bool isPlace, LONG x, LONG y, uint64_t now) {
    // Expired requests go first, so they can't match. A match stays queued, so a repeated report
    // is an echo too.
    std::erase_if(requests_, [now](const Request& r) { return now - r.time > EchoWindowMs; });
    return std::any_of(requests_.begin(), requests_.end(), [&](const Request& r) {
        return r.isPlace == isPlace && r.x == x && r.y == y;
    });
}
