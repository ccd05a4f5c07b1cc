// The registered window classes: the program's own (by instance and name) and the system's
// (found with any instance). Names match without regard to case, as Windows matches them.
#pragma once

#include "WindowClass.h"

#include <memory>
#include <vector>

class ClassRegistry {
public:
    // Returns false when a class of that name exists for that instance, or memory runs out.
    bool Register(const WNDCLASS& info, bool system);
    bool Unregister(LPCSTR name, HINSTANCE instance);
    // The program's class for `instance` first, then a system class; null when neither exists.
    const WindowClass* Find(LPCSTR name, HINSTANCE instance) const;
    // Only the program's classes when `instance` is not null, only the system's when it is.
    const WindowClass* FindExact(LPCSTR name, HINSTANCE instance) const;
    void ClearProgramClasses();

private:
    std::vector<std::unique_ptr<WindowClass>> classes_; // stable addresses: windows point here
};
