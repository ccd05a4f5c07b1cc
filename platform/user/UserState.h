// Everything the USER group keeps: the window, menu and accelerator tables, classes, resources,
// the queue, timers, key state, focus, activation, capture, caret, clipboard and the trackers of
// menus and scroll bars. One instance per program; tests reset it between cases.
#pragma once

#include "Caret.h"
#include "ClassRegistry.h"
#include "Clipboard.h"
#include "KeyState.h"
#include "LongWork.h"
#include "Menu.h"
#include "MessageQueue.h"
#include "ResourceRegistry.h"
#include "TimerList.h"
#include "Window.h"
#include "kernel/HandleTable.h"

#include <memory>
#include <vector>

class MenuTracker;
class ScrollTracker;

struct DeferredMove {
    HWND hwnd;
    HWND insertAfter;
    int x, y, width, height;
    UINT flags;
};

class UserState {
public:
    UserState();
    ~UserState();

    Window* WindowOf(HWND hwnd);
    Menu* FindMenu(HMENU menu);
    const std::vector<ACCEL>* FindAccelerators(HACCEL table);

    HandleTable<std::unique_ptr<Window>> windows{0x57};
    HandleTable<std::unique_ptr<Menu>> menus{0x4D};
    HandleTable<std::vector<ACCEL>> accelerators{0x41};
    HandleTable<std::vector<DeferredMove>> deferred{0x50};

    ClassRegistry classes;
    ResourceRegistry resources;
    MessageQueue queue;
    TimerList timers;
    KeyState keys;
    Caret caret;
    LongWork work;
    Clipboard clipboard;
    std::unique_ptr<MenuTracker> menuTracker;
    std::unique_ptr<ScrollTracker> scrollTracker;

    std::vector<UINT> beeps;

    // Read by all; written only by their owners: the window tree, the input router.
    const std::vector<HWND>& TopLevels() const { return topLevels_; }
    HWND Focus() const { return focus_; }
    HWND Active() const { return active_; }
    HWND Capture() const { return capture_; }
    POINT Cursor() const { return cursor_; }
    bool AltAlone() const { return altAlone_; }

private:
    friend class WindowTree;
    friend class InputRouter;
    friend void ResetUserState();

    std::vector<HWND> topLevels_; // the top of the z-order first
    HWND focus_ = nullptr;
    HWND active_ = nullptr;
    HWND capture_ = nullptr;
    POINT cursor_{};        // screen coordinates of the last mouse event
    bool altAlone_ = false; // Alt went down and no other key followed yet
};

UserState& User();
// Destroys every window and forgets all state but the system classes; for tests.
void ResetUserState();

// Internal timer ids of the platform.
constexpr UINT CaretBlinkTimerId = 1;
constexpr UINT ScrollRepeatTimerId = 2;
