#include "DocumentBuffer.h"

#include "FlagBits.h"
#include "TavEditWindow.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace {

uint32_t Milliseconds() {
    return GetTickCount();
}

} // namespace

DocumentBuffer::DocumentBuffer(const char* name) {
    SetName(name);
    History.SetClock(Milliseconds);
    History.SetLog(&Journal);
    Journal.SetClock(Milliseconds);
    SetRecorder(&History);
}

int DocumentBuffer::Undo() {
    int code = History.Undo();
    if (code)
        Notify(static_cast<uint16_t>(code));
    ShowCursorEverywhere();
    return code;
}

int DocumentBuffer::Redo() {
    int code = History.Redo();
    if (code)
        Notify(static_cast<uint16_t>(code));
    ShowCursorEverywhere();
    return code;
}

// The views redraw before the step puts the cursor back, which may be far from what they show:
// each scrolls it into view, as after any command.
void DocumentBuffer::ShowCursorEverywhere() {
    for (uint16_t i = 0; i < AttachedCount; ++i)
        Windows[i]->MakeCursorVisible();
}

bool DocumentBuffer::SetName(const char* name) {
    if (!name) {
        Name[0] = '\0';
        return true;
    }
    size_t length = std::strlen(name);
    if (length >= sizeof Name)
        return false;
    std::memcpy(Name, name, length + 1);
    return true;
}

void DocumentBuffer::SetUntitled() {
    SetFlag(&DocFlags, UntitledBit);
}
void DocumentBuffer::ClearUntitled() {
    ClearFlag(&DocFlags, UntitledBit);
}
bool DocumentBuffer::IsUntitled() const {
    return TestFlag(&DocFlags, UntitledBit);
}

void DocumentBuffer::AttachWindow(TavEditWindow* window) {
    if (!CanAttachWindow())
        return;
    Windows[AttachedCount++] = window;
    Windows[AttachedCount] = nullptr;
}

void DocumentBuffer::DetachWindow(TavEditWindow* window) {
    for (uint16_t i = 0; i < AttachedCount; ++i) {
        if (Windows[i] != window)
            continue;
        // The terminating null moves down with the later entries.
        std::memmove(&Windows[i], &Windows[i + 1], (AttachedCount - i) * sizeof Windows[0]);
        --AttachedCount;
        // The walk's next window has moved down into the slot of the one detached.
        if (WalkIndex >= i)
            --WalkIndex;
        return;
    }
}

TavEditWindow* DocumentBuffer::FirstWindow() {
    WalkIndex = 0;
    return Windows[0];
}

TavEditWindow* DocumentBuffer::NextWindow() {
    if (WalkIndex + 1 > AttachedCount)
        return nullptr;
    return Windows[++WalkIndex];
}

TavEditWindow* DocumentBuffer::CreateView(YWindow* parent, unsigned id) {
    if (Kind != TextKind)
        return nullptr;
    return new TavEditWindow(parent, id);
}
