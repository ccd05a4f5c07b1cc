/*
 * Keeps one blinking caret as an inverted rectangle in its top-level window's image. Calls that
 * change its state adjust the hide count, suspend count or blink phase, then call Sync, which only
 * takes the caret off; PutBack is what puts it on. Draw flips the pixels and drawn_ together, so
 * position, size and owner may change only while the caret is off the image.
 */
#include "Caret.h"
#include "PaintManager.h"
#include "UserState.h"
#include "WindowGeometry.h"
#include "backend/Backend.h"
#include "gdi/SurfaceDC.h"
#include "gdi/SurfacePainter.h"

bool Caret::Create(HWND owner, int width, int height) {
    Window* w = User().WindowOf(owner);
    if (!w)
        return false;
    // The old caret has to leave the image while its own owner, size and position are still set,
    // since Draw works from those fields.
    Destroy();
    owner_ = owner;
    width_ = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    height_ = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    pos_ = POINT{0, 0};
    hideCount_ = 1; // a new caret is hidden until ShowCaret
    blinkOn_ = true;
    drawn_ = false;
    return true;
}

bool Caret::Destroy() {
    if (!owner_)
        return false;
    // A nonzero hide count makes ShouldDraw false, so Sync erases a drawn caret. This must come
    // before owner_ is cleared, or Draw would find no window and leave the mark behind.
    hideCount_ = 1;
    Sync();
    User().timers.KillInternal(CaretBlinkTimerId);
    owner_ = nullptr;
    return true;
}

void Caret::Forget() {
    hostFocused_ = true;
    if (owner_)
        User().timers.KillInternal(CaretBlinkTimerId);
    owner_ = nullptr;
    drawn_ = false;
    hideCount_ = 0;
}

bool Caret::SetPos(int x, int y) {
    if (!owner_)
        return false;
    if (pos_.x == x && pos_.y == y)
        return true;
    bool wasDrawn = drawn_;
    // Erases at the old place; once pos_ changes, a second inversion would hit other pixels and
    // leave the first rectangle behind.
    if (wasDrawn)
        Draw();
    pos_ = POINT{x, y};
    // A moved caret shows at once, so typing never leaves it invisible.
    blinkOn_ = true;
    Sync();
    TellHostWhereTextGoes();
    if (wasDrawn || IsShown())
        RestartBlink();
    return true;
}

bool Caret::Show(HWND hwnd) {
    if (!owner_ || (hwnd && hwnd != owner_))
        return false;
    // Hides add up but shows do not: after Create (1) and one Hide (2) it takes two Shows to reach
    // 0, and further Shows stay at 0.
    if (hideCount_ > 0)
        --hideCount_;
    if (hideCount_ == 0) {
        blinkOn_ = true;
        RestartBlink();
        TellHostWhereTextGoes();
    }
    Sync();
    return true;
}

bool Caret::Hide(HWND hwnd) {
    if (!owner_ || (hwnd && hwnd != owner_))
        return false;
    ++hideCount_;
    Sync();
    return true;
}

void Caret::SetBlinkMs(UINT ms) {
    blinkMs_ = ms ? ms : DefaultBlinkMs;
    if (IsShown())
        RestartBlink();
}

void Caret::SetHostFocus(bool focused) {
    if (hostFocused_ == focused)
        return;
    hostFocused_ = focused;
    // The phase is set to on before the timer stops, so an unfocused caret is not frozen in its
    // invisible half.
    blinkOn_ = true;
    if (!focused)
        User().timers.KillInternal(CaretBlinkTimerId);
    else if (IsShown())
        RestartBlink();
    Sync();
}

void Caret::Suspend() {
    ++suspendCount_;
    Sync();
}

void Caret::Resume() {
    if (suspendCount_ > 0)
        --suspendCount_;
    Sync();
}

void Caret::Toggle() {
    blinkOn_ = !blinkOn_;
    Sync();
}

void Caret::RestartBlink() {
    // Lets Show, SetPos and SetBlinkMs run without focus and not start the timer again.
    if (!hostFocused_)
        return;
    User().timers.SetInternal(
        CaretBlinkTimerId, blinkMs_, [this] { Toggle(); }, CurrentBackend().Milliseconds());
}

void Caret::Sync() {
    if (drawn_ && !ShouldDraw())
        Draw();
}

void Caret::PutBack() {
    if (NeedsPuttingBack())
        Draw();
}

void Caret::Draw() {
    drawn_ = !drawn_;
    Window* w = User().WindowOf(owner_);
    if (!w)
        return;
    Window* top = WindowGeometry::TopLevelOf(w);
    if (!top || !top->surface)
        return;
    // Straight on the image, not through PaintManager: opening a DC there would suspend us.
    POINT origin = WindowGeometry::ClientOriginInSurface(*w);
    // With WS_CLIPCHILDREN, the areas of child windows are left out, so the inversion does not
    // mark them.
    Region clip = WindowGeometry::VisibleClientRegion(*w, (w->style & WS_CLIPCHILDREN) != 0);
    // The pixels are written straight, so never beyond the image, whatever the window's size.
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(top->surface, &scaleX, &scaleY);
    // Cairo gives the image size in device pixels while the clip is in window units: 1600 pixels
    // at scale 2 make 800 units.
    clip.Intersect(RECT{0, 0, static_cast<LONG>(cairo_image_surface_get_width(top->surface) / scaleX),
                        static_cast<LONG>(cairo_image_surface_get_height(top->surface) / scaleY)});
    // An inversion of an image needs no cairo context.
    RECT r{pos_.x, pos_.y, pos_.x + width_, pos_.y + height_};
    SurfacePainter(nullptr, top->surface, clip)
        .InvertRect(WindowGeometry::Offset(r, origin.x, origin.y));
    Region changed(WindowGeometry::Offset(r, origin.x, origin.y));
    changed.Intersect(clip);
    PaintManager::NotePixelsChanged(*w, changed);
}

void Caret::TellHostWhereTextGoes() const {
    Window* w = User().WindowOf(owner_);
    Window* top = w ? WindowGeometry::TopLevelOf(w) : nullptr;
    if (!top || !top->hostWindow || !IsShown())
        return;
    POINT client = WindowGeometry::ClientOriginScreen(*w);
    POINT origin = WindowGeometry::WindowOriginScreen(*top);
    // Turns the client position into one relative to the top-level window: client origin 108,
    // window origin 100 and caret x 5 give 13.
    LONG x = client.x - origin.x + pos_.x;
    LONG y = client.y - origin.y + pos_.y;
    CurrentBackend().SetTextInputPlace(top->hostWindow, RECT{x, y, x + width_, y + height_});
}
