// A backend without a host: top-level windows are images in memory, input is queued by the test
// driver, the clock only moves when told, and the clipboard and the primary selection are
// strings. Every test runs on it.
#pragma once

#include "Backend.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

class HeadlessBackend : public Backend {
public:
    struct HostWindow {
        RECT rect{};
        std::string title;
        bool visible = false;
        int presentCount = 0;
        std::vector<RECT> lastPresented; // the rectangles the last presentation named
        HostWindowTraits traits;
        std::vector<uint32_t> icon; // the host icon's ARGB pixels, row by row
        int iconWidth = 0;
    };

    int CreateHostWindow(const RECT& screenRect, const char* title) override;
    void DestroyHostWindow(int id) override;
    void SetHostWindowTitle(int id, const char* title) override;
    void MoveHostWindow(int id, const RECT& screenRect) override;
    void ShowHostWindow(int id, bool show) override;
    void SetHostWindowTraits(int id, const HostWindowTraits& traits) override;
    void SetHostWindowIcon(int id, cairo_surface_t* image) override;
    void FocusHostWindow(int id) override;
    void SetTextInputPlace(int id, const RECT& caret) override {
        textInputHost_ = id;
        textInputPlace_ = caret;
    }
    void Present(int id, cairo_surface_t* surface, std::span<const RECT> changed) override;

    bool PollEvent(BackendEvent& event) override;
    bool WaitEvent(int timeoutMs) override;

    bool SetClipboardText(const std::string& bytes) override;
    bool GetClipboardText(std::string& bytes) override;
    bool HasClipboardText() override { return hasClipboard_; }
    bool SetPrimarySelectionText(const std::string& bytes) override;
    bool GetPrimarySelectionText(std::string& bytes) override;

    SIZE ScreenSize() override { return screen_; }
    uint64_t Milliseconds() override {
        uint64_t now = clock_;
        clock_ += clockStep_;
        return now;
    }
    void ShowBusyCursor(bool busy) override;
    void KeepHostAnswered() override { hostAnsweredTimes_.push_back(clock_); }

    // For the test driver.
    void PushEvent(const BackendEvent& event) { events_.push_back(event); }
    bool HasPendingEvents() const { return !events_.empty(); }
    void AdvanceClock(uint64_t ms) { clock_ += ms; }
    // From now on every reading of the clock moves it on by `ms`: time passes as the program
    // works, for what it does after a while of work.
    void SetClockStepPerReading(uint64_t ms) { clockStep_ = ms; }
    // Whether the busy cursor shows, and the clock's times it was put up, in order.
    bool BusyCursorShown() const { return busyCursor_; }
    const std::vector<uint64_t>& BusyCursorTimes() const { return busyCursorTimes_; }
    // The clock's times the host was answered in the middle of long work, in order.
    const std::vector<uint64_t>& HostAnsweredTimes() const { return hostAnsweredTimes_; }
    // The clock's times of every presentation, in order.
    const std::vector<uint64_t>& PresentTimes() const { return presentTimes_; }
    // Called whenever the program waits for input: the place a scripted test feeds its next step.
    void SetIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }
    const HostWindow* FindHostWindow(int id) const;
    // The host window with the host's keyboard (0: none, as on a bare X server once the window
    // that had it is gone), and the host's window manager giving it to one.
    int KeyboardHost() const { return keyboardHost_; }
    void SetKeyboardHost(int id) { keyboardHost_ = id; }
    // Where the program last said typed text goes: the host window (0: never said) and the
    // caret's rectangle in it.
    int TextInputHost() const { return textInputHost_; }
    RECT TextInputPlace() const { return textInputPlace_; }
    // The time-out of the latest wait for input (negative: none).
    int LastWaitMs() const { return lastWaitMs_; }

private:
    static constexpr int MaxIdleSleepMs = 50;

    std::map<int, HostWindow> windows_;
    int nextId_ = 1;
    std::deque<BackendEvent> events_;
    std::function<void()> idleHook_;
    uint64_t clock_ = 1000;
    uint64_t clockStep_ = 0;
    bool busyCursor_ = false;
    std::vector<uint64_t> busyCursorTimes_;
    std::vector<uint64_t> hostAnsweredTimes_;
    std::vector<uint64_t> presentTimes_;
    int lastWaitMs_ = 0;
    int keyboardHost_ = 0;
    int textInputHost_ = 0;
    RECT textInputPlace_{};
    std::string clipboard_;
    bool hasClipboard_ = false;
    std::string primarySelection_;
    bool hasPrimarySelection_ = false;
    SIZE screen_{1024, 768};
};
