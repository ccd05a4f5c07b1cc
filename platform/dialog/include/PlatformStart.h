// The platform's start on any backend, once the backend is installed and before the first
// window: what the layers below cannot do for themselves.
#pragma once

class PlatformStart {
public:
    // A program: a print job's failure is told in a message box, and a user whose profile names
    // no printer is given one.
    static void Program();
    // A test keeps the profile it set up: only the telling.
    static void ForTests();
};
