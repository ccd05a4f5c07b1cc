// Turns the backend's input events into queued messages for the right window: keys to the focus
// (or, without one, to the active window as system keys), mouse events to the capture or the
// window under the point, in client or non-client form. An open menu or a scroll bar being
// pressed takes the input first.
#pragma once

#include "backend/Backend.h"

class InputRouter {
public:
    // Converts host events while the queue is empty, so each event is routed with the state its
    // predecessors left (the menu opened by Alt takes the next key).
    static void Pump();
    static void Route(const BackendEvent& event);

private:
    static void RouteKey(const BackendEvent& event);
    static void RouteMouse(const BackendEvent& event);
    static void RouteText(const BackendEvent& event);
    static void RouteHostState(const BackendEvent& event);
};
