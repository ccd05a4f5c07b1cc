// The real host: one SDL window per top-level window (X11 or Wayland), changed pixels copied to
// the window's framebuffer rectangle by rectangle and paced to the display, host keys and text
// turned into virtual keys and program bytes, the mouse and its wheel, the host clipboard and
// primary selection, and real waiting.
// On a high-density screen every place and size crosses a HostScale (see ChooseScale).
#pragma once

#include "CaptionClicks.h"
#include "FramePacer.h"
#include "HostScale.h"
#include "RecentRequests.h"
#include "RenderedImage.h"
#include "SdlKeyboard.h"
#include "WaylandKeyboard.h"
#include "WheelAmounts.h"
#include "X11Connection.h"
#include "backend/Backend.h"

#include <SDL.h>
#include <deque>
#include <map>
#include <vector>

class SdlBackend : public Backend {
public:
    // Opens the display; false (with the host's reason in `error`) when there is none.
    static bool OpenDisplay(std::string& error);

    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    int CreateHostWindow(const RECT& screenRect, const char* title) override;
    void DestroyHostWindow(int id) override;
    void SetHostWindowTitle(int id, const char* title) override;
    void MoveHostWindow(int id, const RECT& screenRect) override;
    void ShowHostWindow(int id, bool show) override;
    void SetHostWindowTraits(int id, const HostWindowTraits& traits) override;
    void SetHostWindowIcon(int id, cairo_surface_t* image) override;
    void SetHostWindowState(int id, HostState state) override;
    void FocusHostWindow(int id) override;
    void SetTextInputPlace(int id, const RECT& caret) override;
    void Present(int id, cairo_surface_t* surface, std::span<const RECT> changed) override;

    bool PollEvent(BackendEvent& event) override;
    bool WaitEvent(int timeoutMs) override;

    bool SetClipboardText(const std::string& bytes) override;
    bool GetClipboardText(std::string& bytes) override;
    bool HasClipboardText() override;
    bool SetPrimarySelectionText(const std::string& bytes) override;
    bool GetPrimarySelectionText(std::string& bytes) override;

    SIZE ScreenSize() override;
    RECT WorkArea() override;
    uint64_t Milliseconds() override;
    void ShowBusyCursor(bool busy) override;
    void KeepHostAnswered() override;
    int PixelScale() override { return imageScale_.Factor(); }

private:
    SDL_Cursor* busyCursor_ = nullptr; // made when first shown

    struct HostWindow {
        SDL_Window* window = nullptr;
        bool framebufferStale = true;     // the host window's pixels were lost (made or resized)
        bool framebufferMissing = false;  // the host gave none; said once on standard error
        cairo_surface_t* shown = nullptr; // the image last presented, for showing it again
        RenderedImage rendered;           // how a Wayland window shows its image
        FramePacer pacer;
        RecentRequests requests;     // places and sizes asked of the host, to know their echoes
        CaptionClicks captionClicks; // caption presses the window manager took
        int buttonsHeld = 0;         // bit 1 << BackendEvent::Button for each pressed button
        POINT lastPointer{};         // where the last mouse event was, in the program's pixels
        bool traitsKnown = false;
        // Minimised on a host that never says when the window comes back (Wayland): the first
        // sign that it is shown again (the keyboard or the pointer coming to it) restores it.
        bool minimizedUntilSeen = false;
        RECT textPlace{};        // where typed text goes (the caret), in the program's pixels
        HostWindowTraits traits; // how the window looks, from its top-level window's styles
    };

    // TAVRIN_SCALE when it names a factor, else on Wayland the outputs' scale for the image
    // alone, else the one for the desktop's Xft.dpi.
    void ChooseScales();
    static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* backend);
    HostWindow* Find(int id);
    int IdOf(Uint32 sdlWindowId) const;
    void Translate(const SDL_Event& event);
    void TellTextInputPlace(const HostWindow& host);
    void TranslateWindowEvent(const SDL_WindowEvent& event, int id);
    void TranslateMouse(const SDL_Event& event, int id);
    void TranslateWheel(const SDL_MouseWheelEvent& event, int id);
    void QueueWheel(BackendEvent::Kind kind, int units, int id, POINT at);
    void Queue(const std::vector<BackendEvent>& events);
    void QueueHostState(int id, BackendEvent::Kind kind);
    // Copies the whole image last presented, after the host lost or uncovered the pixels.
    void ShowWhole(int id);
    void ShowPixels(HostWindow& host, cairo_surface_t* image, std::vector<SDL_Rect> areas);
    void ReportNoFramebuffer(HostWindow& host);
    void ReleaseHeldButtons(int id);
    void RestoreIfSeenAgain(int id);

    HostScale scale_;           // places and sizes, between the program's pixels and the host's
    HostScale imageScale_;      // the screen pixels of one of the program's, in a window's image
    bool outputScaled_ = false; // windows made at the Wayland outputs' scale, by the compositor
    std::map<int, HostWindow> windows_;
    int nextId_ = 1;
    std::deque<BackendEvent> pending_;
    SdlKeyboard keyboard_;
    WaylandKeyboard waylandKeyboard_; // read beside SDL's, to mend what it reports
    X11Connection x11_;
    WheelAmounts wheelDown_;
    WheelAmounts wheelAcross_;
};
