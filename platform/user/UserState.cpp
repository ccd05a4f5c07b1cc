#include "UserState.h"
#include "MenuTracker.h"
#include "PaintManager.h"
#include "ScrollTracker.h"
#include "gdi/PendingDrawing.h"

UserState::UserState()
    : menuTracker(std::make_unique<MenuTracker>()),
      scrollTracker(std::make_unique<ScrollTracker>()) {
    // Whoever reads an image's pixels sees the caret where it shows.
    PendingDrawing::SetOverlay([] { User().caret.PutBack(); });
}

UserState::~UserState() = default;

Window* UserState::WindowOf(HWND hwnd) {
    auto* slot = windows.Find(reinterpret_cast<uintptr_t>(hwnd));
    return slot ? slot->get() : nullptr;
}

Menu* UserState::FindMenu(HMENU menu) {
    auto* slot = menus.Find(reinterpret_cast<uintptr_t>(menu));
    return slot ? slot->get() : nullptr;
}

const std::vector<ACCEL>* UserState::FindAccelerators(HACCEL table) {
    return accelerators.Find(reinterpret_cast<uintptr_t>(table));
}

UserState& User() {
    // Never destroyed: a window or DC released by another static's destructor at exit still
    // finds the tables.
    static UserState* state = new UserState;
    return *state;
}

void ResetUserState() {
    UserState& user = User();
    user.menuTracker->Cancel();
    user.scrollTracker->Cancel();
    while (!user.TopLevels().empty()) {
        HWND h = user.TopLevels().front();
        if (!DestroyWindow(h)) {
            // Not ours to destroy any more (a destruction in progress): drop it from the list.
            user.topLevels_.erase(user.topLevels_.begin());
        }
    }
    user.caret.Forget();
    user.clipboard.Reset();
    user.queue.Clear();
    user.timers.Clear();
    user.keys.Clear();
    std::vector<uintptr_t> menus;
    user.menus.ForEach([&](uintptr_t h, auto&) { menus.push_back(h); });
    for (uintptr_t h : menus)
        user.menus.Remove(h);
    std::vector<uintptr_t> tables;
    user.accelerators.ForEach([&](uintptr_t h, auto&) { tables.push_back(h); });
    for (uintptr_t h : tables)
        user.accelerators.Remove(h);
    user.classes.ClearProgramClasses();
    user.focus_ = user.active_ = user.capture_ = nullptr;
    user.beeps.clear();
    user.altAlone_ = false;
}
