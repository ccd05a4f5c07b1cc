// The caret: one per queue, owned by one window, drawn by inverting its rectangle so that it
// never leaves marks in the window's pixels. It blinks on a platform timer while shown.
//
// It is taken off the image at once whenever it must go (hidden, moved, blinking off, drawing
// under way in its window), but put back only when the pixels are wanted: before they are
// presented or read (PutBack). Painting that takes it away and gives it back many times between
// two presentations so costs nothing for the caret.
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
    // Whether the caret should be on the image and is not yet.
    bool NeedsPuttingBack() const { return !drawn_ && ShouldDraw(); }
    // Puts the caret back on the image if it should show and is off it.
    void PutBack();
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
    void Sync(); // removes a caret that must go; one that should show waits for PutBack
    // Tells the host where the shown caret is, for an input method's composition window.
    void TellHostWhereTextGoes() const;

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
