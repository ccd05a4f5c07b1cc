/*
 * Maps dialog window handles to their heap-allocated states. The map owns them, so a pointer from
 * Of or Add stays good until Remove, or another Add, for the same handle.
 */
#include "DialogState.h"

#include <map>
#include <memory>

// Being local to the function, the map is built on first use, whatever the order of static
// initialisation.
static std::map<HWND, std::unique_ptr<DialogState>>& Dialogs() {
    static std::map<HWND, std::unique_ptr<DialogState>> dialogs;
    return dialogs;
}

DialogState* DialogState::Of(HWND dialog) {
    auto found = Dialogs().find(dialog);
    return found == Dialogs().end() ? nullptr : found->second.get();
}

DialogState* DialogState::Add(HWND dialog, DLGPROC proc) {
    auto state = std::make_unique<DialogState>();
    state->Proc = proc;
    DialogState* added = state.get();
    Dialogs()[dialog] = std::move(state);
    return added;
}

void DialogState::Remove(HWND dialog) {
    Dialogs().erase(dialog);
}
