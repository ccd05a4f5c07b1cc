/*
 * Keeps each host window as a map entry found by its id; a call with an unknown id changes no
 * entry. Queued events leave through PollEvent in the order they came, while WaitEvent only tells
 * whether one is there, after giving the idle hook a chance to queue it. Presentations and busy
 * cursor changes are stamped straight from the simulated clock, so recording them does not move it
 * on. At most one window holds the keyboard, and hiding or destroying that window leaves none.
 */
#include "backend/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <thread>

int HeadlessBackend::CreateHostWindow(const RECT& screenRect, const char* title) {
    try {
        HostWindow& window = windows_[nextId_];
        window.rect = screenRect;
        window.title = title ? title : "";
        // The id moves on only once the title is stored: a call that throws returns 0, and the
        // next one takes the same entry again.
        return nextId_++;
    } catch (...) {
        return 0;
    }
}

void HeadlessBackend::DestroyHostWindow(int id) {
    windows_.erase(id);
    if (keyboardHost_ == id)
        keyboardHost_ = 0;
}

void HeadlessBackend::SetHostWindowTitle(int id, const char* title) {
    auto it = windows_.find(id);
    if (it != windows_.end())
        it->second.title = title ? title : "";
}

void HeadlessBackend::MoveHostWindow(int id, const RECT& screenRect) {
    auto it = windows_.find(id);
    if (it != windows_.end())
        it->second.rect = screenRect;
}

void HeadlessBackend::ShowHostWindow(int id, bool show) {
    auto it = windows_.find(id);
    if (it != windows_.end())
        it->second.visible = show;
    if (!show && keyboardHost_ == id)
        keyboardHost_ = 0;
}

void HeadlessBackend::FocusHostWindow(int id) {
    auto it = windows_.find(id);
    // A hidden or unknown window leaves the keyboard where it was.
    if (it != windows_.end() && it->second.visible)
        keyboardHost_ = id;
}

void HeadlessBackend::SetHostWindowTraits(int id, const HostWindowTraits& traits) {
    auto it = windows_.find(id);
    if (it != windows_.end())
        it->second.traits = traits;
}

void HeadlessBackend::Present(int id, cairo_surface_t*, std::span<const RECT> changed) {
    // The surface is the image; presenting only counts and keeps the rectangles, so tests can
    // see that pixels were shown and how much was copied.
    auto it = windows_.find(id);
    if (it != windows_.end()) {
        ++it->second.presentCount;
        it->second.lastPresented.assign(changed.begin(), changed.end());
    }
    // Recorded even when the id is unknown, so the list can be longer than the windows' counts
    // together.
    presentTimes_.push_back(clock_);
}

void HeadlessBackend::ShowBusyCursor(bool busy) {
    // Only the change from off to on is timed: the calls true, true, false, true record two times.
    if (busy && !busyCursor_)
        busyCursorTimes_.push_back(clock_);
    busyCursor_ = busy;
}

bool HeadlessBackend::PollEvent(BackendEvent& event) {
    if (events_.empty())
        return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

bool HeadlessBackend::WaitEvent(int timeoutMs) {
    lastWaitMs_ = timeoutMs;
    // No real input: the hook (a scripted test) may queue the next input or move the clock.
    // Time never passes on its own here.
    if (events_.empty() && idleHook_) {
        auto hook = idleHook_; // the hook may replace itself
        // Runs once per wait, even with a time-out of 0; if it queues nothing, the wait ends at
        // once with false and no sleep.
        hook();
        return !events_.empty();
    }
    if (events_.empty() && timeoutMs != 0) {
        // Nobody will ever feed this backend: wait for real, so an idle loop is not busy.
        int ms = timeoutMs < 0 ? MaxIdleSleepMs : std::min(timeoutMs, MaxIdleSleepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    return !events_.empty();
}

bool HeadlessBackend::SetClipboardText(const std::string& bytes) {
    try {
        clipboard_ = bytes;
        // Set only after the copy succeeded. The flag, not the string's length, tells that there
        // is text, so an empty string counts as clipboard content.
        hasClipboard_ = true;
        return true;
    } catch (...) {
        return false;
    }
}

bool HeadlessBackend::GetClipboardText(std::string& bytes) {
    if (!hasClipboard_)
        return false;
    try {
        bytes = clipboard_;
        return true;
    } catch (...) {
        return false;
    }
}

bool HeadlessBackend::SetPrimarySelectionText(const std::string& bytes) {
    try {
        primarySelection_ = bytes;
        hasPrimarySelection_ = true;
        return true;
    } catch (...) {
        return false;
    }
}

bool HeadlessBackend::GetPrimarySelectionText(std::string& bytes) {
    if (!hasPrimarySelection_)
        return false;
    try {
        bytes = primarySelection_;
        return true;
    } catch (...) {
        return false;
    }
}

const HeadlessBackend::HostWindow* HeadlessBackend::FindHostWindow(int id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessBackend::SetHostWindowIcon(int id, cairo_surface_t* image) {
    auto it = windows_.find(id);
    if (it == windows_.end() || !image)
        return;
    // Cairo may still hold drawing back; the flush completes it before the pixels are read
    // directly.
    cairo_surface_flush(image);
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    HostWindow& host = it->second;
    host.iconWidth = width;
    host.icon.clear();
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes, so the row is found before the cast to pixels. Only `width`
        // pixels of each row are kept, which puts pixel (x, y) at icon[y * iconWidth + x].
        auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        host.icon.insert(host.icon.end(), row, row + width);
    }
}
