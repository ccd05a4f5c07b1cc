// The places and sizes the program recently asked the host to give a window. The host reports
// each change back some time later; a report of a request already superseded must not undo the
// newer one, so reports that match a recent request are taken as echoes, not as user moves.
#pragma once

#include "windef.h"

#include <cstddef>
#include <cstdint>
#include <deque>

class RecentRequests {
public:
    static constexpr uint64_t EchoWindowMs = 1000;
    static constexpr size_t Remembered = 8;

    void NotePlace(POINT place, uint64_t now);
    void NoteSize(SIZE size, uint64_t now);
    bool IsPlaceEcho(POINT place, uint64_t now);
    bool IsSizeEcho(SIZE size, uint64_t now);

private:
    struct Request {
        bool isPlace;
        LONG x;
        LONG y;
        uint64_t time;
    };
    void Note(const Request& request);
    bool Matches(bool isPlace, LONG x, LONG y, uint64_t now);

    std::deque<Request> requests_;
};
