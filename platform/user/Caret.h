// The caret: one per queue, owned by one window, drawn by inverting its rectangle so that it
// never leaves marks in the window's pixels. It blinks on a platform timer while shown.
#pragma once

#include "winuser.h"

class Caret {
public:
    static constexpr UINT DefaultBlinkMs = 530;

    bool Create(HWND owner, int width, int height);
    bool Destroy();
    bool SetPos(int x, int y);
    POINT Pos() const { return pos_; }
    bool Show(HWND hwnd);
    bool Hide(HWND hwnd);
    HWND Owner() const { return owner_; }
    bool IsShown() const { return owner_ && hideCount_ == 0; }
    bool IsDrawn() const { return drawn_; }
    SIZE Size() const { return SIZE{width_, height_}; }
    UINT BlinkMs() const { return blinkMs_; }
    void SetBlinkMs(UINT ms);
    // Without the host's keyboard focus the caret stays shown and does not blink.
    void SetHostFocus(bool focused);

    // Painting and scrolling in the owner's window take the caret's pixels away first and give
    // them back after; these nest.
    void Suspend();
    void Resume();
    // The owner is being destroyed: forget the caret without drawing.
    void Forget();

private:
    void Toggle();
    void Draw(); // inverts the caret's rectangle: on when off, off when on
    void RestartBlink();
    bool ShouldDraw() const { return owner_ && hideCount_ == 0 && suspendCount_ == 0 && blinkOn_; }
    void Sync(); // draws or removes so that drawn_ == ShouldDraw()

    HWND owner_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    POINT pos_{};
    int hideCount_ = 0;
    int suspendCount_ = 0;
    bool blinkOn_ = true;
    bool hostFocused_ = true;
    bool drawn_ = false;
    UINT blinkMs_ = DefaultBlinkMs;
};
