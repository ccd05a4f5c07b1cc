#include "SdlBackend.h"

#include "HostText.h"
#include "RenderedImage.h"
#include "SdlHost.h"
#include "X11Connection.h"
#include "gdi/PendingDrawing.h"
#include "winuser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr SIZE FallbackScreen{1024, 768};
// Clipboard characters the program's character set lacks become this, so the loss shows.
constexpr char MissingCharacter = '?';

int RefreshRateOf(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

bool IsOnScreen(SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(window);
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

// The SDL video drivers worth trying for the displays the environment names, or null for none.
const char* HostDrivers() {
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    bool wayland = named("WAYLAND_DISPLAY");
    bool x11 = named("DISPLAY");
    return wayland && x11 ? "wayland,x11" : wayland ? "wayland" : x11 ? "x11" : nullptr;
}

BackendEvent MakeEvent(BackendEvent::Kind kind, int id) {
    BackendEvent event;
    event.kind = kind;
    event.hostWindow = id;
    return event;
}

// Where the host's window manager takes over a press: the caption moves the window, the sizing
// frame sizes it; everything else (the caption's boxes among it) is the program's. The traits
// are in the program's pixels, and so are the point and size here.
SDL_HitTestResult HitTestFor(const HostWindowTraits& traits, SDL_Window* window, SDL_Point at,
                             const HostScale& scale) {
    int hostWidth = 0, hostHeight = 0;
    SDL_GetWindowSize(window, &hostWidth, &hostHeight);
    SIZE size = scale.ToProgram(SIZE{hostWidth, hostHeight});
    LONG width = size.cx, height = size.cy;
    POINT p = scale.ToProgram(POINT{at.x, at.y});
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED)
        return SDL_HITTEST_NORMAL;
    if (int b = traits.sizingBorder) {
        bool left = p.x < b, right = p.x >= width - b, top = p.y < b, bottom = p.y >= height - b;
        if (top && left)
            return SDL_HITTEST_RESIZE_TOPLEFT;
        if (top && right)
            return SDL_HITTEST_RESIZE_TOPRIGHT;
        if (bottom && left)
            return SDL_HITTEST_RESIZE_BOTTOMLEFT;
        if (bottom && right)
            return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
        if (top)
            return SDL_HITTEST_RESIZE_TOP;
        if (bottom)
            return SDL_HITTEST_RESIZE_BOTTOM;
        if (left)
            return SDL_HITTEST_RESIZE_LEFT;
        if (right)
            return SDL_HITTEST_RESIZE_RIGHT;
    }
    if (traits.captioned && p.y >= traits.captionTop && p.y < traits.captionBottom &&
        p.x >= traits.captionLeft && p.x < width - traits.captionRight)
        return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}

// The text a key press types: the host queues it right behind the press, from the same key event
// (X11 and Wayland alike), so the press and its character are decided on together.
bool PeekTextOfPress(const SDL_Event& press, SDL_TextInputEvent& text) {
    SDL_Event next;
    if (press.type != SDL_KEYDOWN ||
        SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT || next.text.windowID != press.key.windowID)
        return false;
    text = next.text;
    return true;
}

bool IsX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// The compositor's scale for windows made at its pixels: a window not yet shown is made at the
// largest scale of the outputs, which is what a probe of that kind tells.
int OutputScale() {
    SDL_Window* probe =
        SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!probe)
        return 1;
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(probe, &width, &height);
    SDL_GetWindowSizeInPixels(probe, &pixelWidth, &pixelHeight);
    SDL_DestroyWindow(probe);
    if (width <= 0 || pixelWidth < width)
        return 1;
    return std::min(pixelWidth / width, HostScale::Largest);
}

// The program's bytes of a text SDL handed over (the clipboard, the primary selection), which
// is freed here.
bool TakeHostText(char* text, std::string& bytes) {
    if (!text)
        return false;
    bool ok = true;
    try {
        // Each program byte takes at most four bytes of UTF-8: no need to look further.
        std::string_view utf8(text, strnlen(text, 4 * MaxHostTextBytes));
        int missing = 0;
        bytes = HostText::FromHost(utf8, missing, MissingCharacter, MaxHostTextBytes);
    } catch (...) {
        ok = false;
    }
    SDL_free(text);
    return ok;
}

// Copies the areas of the surface to the window and shows them, in one update. False when the
// host gave the window no framebuffer to copy into.
bool CopyPixels(SDL_Window* window, cairo_surface_t* surface, std::vector<SDL_Rect> areas) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!target)
        return false;
    if (!data)
        return true;
    int width = std::min(cairo_image_surface_get_width(surface), target->w);
    int height = std::min(cairo_image_surface_get_height(surface), target->h);
    SDL_Rect whole{0, 0, width, height};
    std::erase_if(areas, [&](SDL_Rect& area) { return !SDL_IntersectRect(&area, &whole, &area); });
    if (areas.empty())
        return true;
    bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        data, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), 32,
        cairo_image_surface_get_stride(surface),
        alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!source)
        return true;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    std::erase_if(areas, [&](SDL_Rect& area) {
        SDL_Rect to = area;
        return SDL_BlitSurface(source, &area, target, &to) != 0;
    });
    if (!areas.empty())
        SDL_UpdateWindowSurfaceRects(window, areas.data(), static_cast<int>(areas.size()));
    SDL_FreeSurface(source);
    return true;
}
} // namespace

bool SdlBackend::OpenDisplay(std::string& error) {
    // The program ends through its own close box and exit code; a signal keeps its default.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click that activates a window also reaches it, as the program expects.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // An input method shows the text being composed in its own window, beside the caret (the
    // program draws no composition of its own); what it commits arrives as typed text.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    // Only a real display will do: SDL would otherwise fall back to drawing into nothing. A
    // driver named in SDL_VIDEODRIVER is taken as the user's choice.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen) {
        const char* drivers = HostDrivers();
        if (!drivers) {
            error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // X11 has a framebuffer of its own (shared memory): no GPU context for a text window. A
    // Wayland window has none in SDL 2; its framebuffer is a texture drawn by SDL's renderer,
    // which the hint turned off would refuse, leaving the window without a buffer to show.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, IsX11() ? "0" : "1");
    X11Connection::ReportRefusedRequests();
    return true;
}

SdlBackend::SdlBackend() {
    ChooseScales();
    SDL_StartTextInput();
    // The host's own events, for the one SDL drops: a window manager's grab of the keyboard.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// X11 has no scale of its own for a window: SDL_WINDOW_ALLOW_HIGHDPI changes nothing there, and
// the window's pixels are the screen's. So the platform scales at its boundary with the host:
// as the user sets it in TAVRIN_SCALE, else as the desktop's font resolution says. A Wayland
// compositor scales windows itself, by its outputs' scale: places and sizes are its units, the
// program's own, and only the image is made at the output's pixels. TAVRIN_SCALE there makes
// windows that the compositor scales further, as before.
void SdlBackend::ChooseScales() {
    const char* setting = std::getenv("TAVRIN_SCALE");
    int factor = HostScale::Parse(setting);
    if (!factor && setting && *setting)
        std::fprintf(stderr, "%s: TAVRIN_SCALE=%s is not a scale from 1 to %d\n",
                     program_invocation_short_name, setting, HostScale::Largest);
    if (!factor && !IsX11()) {
        outputScaled_ = true;
        imageScale_ = HostScale(OutputScale());
        return;
    }
    scale_ = HostScale(factor ? factor : HostScale::ForDpi(X11Connection::FontDpi()));
    imageScale_ = scale_;
}

SdlBackend::~SdlBackend() {
    if (busyCursor_)
        SDL_FreeCursor(busyCursor_);
    for (auto& [id, host] : windows_) {
        if (host.shown)
            cairo_surface_destroy(host.shown);
        host.rendered.Release();
        SDL_DestroyWindow(host.window);
    }
}

// Called for presses and for moves over the window. The second press of a double click on the
// caption is the program's (the first one went to the window manager).
SDL_HitTestResult SdlBackend::HitTest(SDL_Window* window, const SDL_Point* point, void* backend) {
    auto* self = static_cast<SdlBackend*>(backend);
    for (auto& [id, host] : self->windows_) {
        if (host.window != window)
            continue;
        SDL_HitTestResult result = HitTestFor(host.traits, window, *point, self->scale_);
        // SDL's Wayland driver asks only for presses, and tells no SDL_WINDOWEVENT_HIT_TEST
        // after: a press the host takes is taken here.
        bool pressOnly = !self->x11_.IsKnown();
        if (result != SDL_HITTEST_DRAGGABLE) {
            if (result != SDL_HITTEST_NORMAL) {
                host.captionClicks.TrackOtherPart();
                if (pressOnly)
                    host.captionClicks.Taken(SDL_GetTicks64());
            }
            return result;
        }
        POINT at{point->x, point->y}; // the host's pixels, as the presses are
        if (host.captionClicks.IsSecondPress(at, SDL_GetTicks64()))
            return SDL_HITTEST_NORMAL;
        host.captionClicks.Track(at);
        if (pressOnly)
            host.captionClicks.Taken(SDL_GetTicks64());
        return result;
    }
    return SDL_HITTEST_NORMAL;
}

SdlBackend::HostWindow* SdlBackend::Find(int id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

int SdlBackend::IdOf(Uint32 sdlWindowId) const {
    for (const auto& [id, host] : windows_)
        if (SDL_GetWindowID(host.window) == sdlWindowId)
            return id;
    return 0;
}

int SdlBackend::CreateHostWindow(const RECT& screenRect, const char* title) {
    try {
        std::string name = HostText::ToHostTitle(title ? title : "");
        RECT place = scale_.ToHost(screenRect);
        int width = std::max(1, static_cast<int>(place.right - place.left));
        int height = std::max(1, static_cast<int>(place.bottom - place.top));
        // The renderer behind a texture framebuffer needs a GL window; made one from the start,
        // SDL need not make the window again once it is on screen.
        Uint32 atScale = outputScaled_ ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
        Uint32 flags = SDL_WINDOW_HIDDEN | atScale | (IsX11() ? 0 : SDL_WINDOW_OPENGL);
        SDL_Window* window =
            SDL_CreateWindow(name.c_str(), place.left, place.top, width, height, flags);
        if (!window && (flags & SDL_WINDOW_OPENGL)) // no GL here: the window without it, at least
            window = SDL_CreateWindow(name.c_str(), place.left, place.top, width, height,
                                      SDL_WINDOW_HIDDEN | atScale);
        if (!window)
            return 0;
        x11_.Learn(window);
        waylandKeyboard_.Learn(window);
        keyboard_.ReadPressesFrom(waylandKeyboard_.Presses());
        HostWindow& host = windows_[nextId_];
        host.window = window;
        host.pacer.SetRefreshRate(RefreshRateOf(window));
        return nextId_++;
    } catch (...) {
        return 0;
    }
}

void SdlBackend::DestroyHostWindow(int id) {
    auto it = windows_.find(id);
    if (it == windows_.end())
        return;
    if (it->second.shown)
        cairo_surface_destroy(it->second.shown);
    it->second.rendered.Release();
    SDL_DestroyWindow(it->second.window);
    windows_.erase(it);
}

void SdlBackend::SetHostWindowTitle(int id, const char* title) {
    HostWindow* host = Find(id);
    if (!host)
        return;
    try {
        SDL_SetWindowTitle(host->window, HostText::ToHostTitle(title ? title : "").c_str());
    } catch (...) {
        // The host keeps its old title; the program's own caption is already right.
    }
}

void SdlBackend::MoveHostWindow(int id, const RECT& screenRect) {
    HostWindow* host = Find(id);
    if (!host)
        return;
    // A maximised or minimised window is placed by the host; its events tell the program where.
    if (SDL_GetWindowFlags(host->window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    // Compared in the program's pixels: a host size the scale does not divide is not asked for
    // again (see HostScale::ToProgram).
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(host->window, &x, &y);
    SDL_GetWindowSize(host->window, &width, &height);
    POINT place = scale_.ToProgram(POINT{x, y});
    SIZE size = scale_.ToProgram(SIZE{width, height});
    LONG newWidth = std::max(1, static_cast<int>(screenRect.right - screenRect.left));
    LONG newHeight = std::max(1, static_cast<int>(screenRect.bottom - screenRect.top));
    if (place.x != screenRect.left || place.y != screenRect.top) {
        POINT hostPlace{scale_.ToHost(screenRect.left), scale_.ToHost(screenRect.top)};
        host->requests.NotePlace(hostPlace, SDL_GetTicks64());
        SDL_SetWindowPosition(host->window, hostPlace.x, hostPlace.y);
    }
    if (size.cx != newWidth || size.cy != newHeight) {
        SIZE hostSize{scale_.ToHost(newWidth), scale_.ToHost(newHeight)};
        host->requests.NoteSize(hostSize, SDL_GetTicks64());
        SDL_SetWindowSize(host->window, hostSize.cx, hostSize.cy);
        host->framebufferStale = true;
    }
}

void SdlBackend::SetHostWindowTraits(int id, const HostWindowTraits& traits) {
    if (HostWindow* host = Find(id)) {
        host->traits = traits;
        host->traitsKnown = true;
    }
}

void SdlBackend::ShowHostWindow(int id, bool show) {
    HostWindow* host = Find(id);
    if (!host)
        return;
    if (!show) {
        SDL_HideWindow(host->window);
        return;
    }
    const HostWindowTraits& traits = host->traits;
    if (host->traitsKnown) {
        // One title bar: the program draws every frame and caption, and the window manager
        // moves, sizes, snaps and maximises the window through them (SDL's hit test).
        SDL_SetWindowBordered(host->window, SDL_FALSE);
        SDL_SetWindowResizable(host->window, traits.sizable ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowHitTest(host->window, &SdlBackend::HitTest, this);
    }
    SDL_ShowWindow(host->window);
    // A dialog stays above the window it belongs to, which is disabled while it is up.
    if (HostWindow* owner = Find(traits.ownerHostWindow))
        SDL_SetWindowModalFor(host->window, owner->window);
    SDL_RaiseWindow(host->window);
}

void SdlBackend::FocusHostWindow(int id) {
    HostWindow* host = Find(id);
    if (!host || !IsOnScreen(host->window) ||
        (SDL_GetWindowFlags(host->window) & SDL_WINDOW_INPUT_FOCUS))
        return;
    SDL_RaiseWindow(host->window); // asks the window manager
    // Without one nobody would hand the keyboard over (a closed dialog leaves it with no window
    // at all): the program takes it itself.
    if (x11_.IsKnown() && !X11Connection::WindowManagerRuns(host->window))
        SDL_SetWindowInputFocus(host->window);
}

// SDL keeps one place for the window with the keyboard: each window's is kept here and given
// again when the keyboard comes to it.
void SdlBackend::SetTextInputPlace(int id, const RECT& caret) {
    HostWindow* host = Find(id);
    if (!host)
        return;
    host->textPlace = caret;
    if (SDL_GetWindowFlags(host->window) & SDL_WINDOW_INPUT_FOCUS)
        TellTextInputPlace(*host);
}

void SdlBackend::TellTextInputPlace(const HostWindow& host) {
    RECT place = scale_.ToHost(host.textPlace);
    SDL_Rect rect{place.left, place.top, place.right - place.left, place.bottom - place.top};
    SDL_SetTextInputRect(&rect);
}

void SdlBackend::SetHostWindowState(int id, HostState state) {
    HostWindow* host = Find(id);
    if (!host)
        return;
    Uint32 flags = SDL_GetWindowFlags(host->window);
    bool minimized = flags & SDL_WINDOW_MINIMIZED, maximized = flags & SDL_WINDOW_MAXIMIZED;
    // xdg-shell tells neither that a window was minimised nor that it came back.
    host->minimizedUntilSeen = state == HostState::Minimized && !x11_.IsKnown();
    if (state == HostState::Minimized && !minimized)
        SDL_MinimizeWindow(host->window);
    else if (state == HostState::Maximized && !maximized)
        SDL_MaximizeWindow(host->window);
    else if (state == HostState::Normal && (minimized || maximized))
        SDL_RestoreWindow(host->window);
}

void SdlBackend::SetHostWindowIcon(int id, cairo_surface_t* image) {
    HostWindow* host = Find(id);
    if (!host || !image || cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(image);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
        cairo_image_surface_get_height(image), 32, cairo_image_surface_get_stride(image),
        SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(host->window, icon); // SDL keeps a copy
    SDL_FreeSurface(icon);
}

void SdlBackend::Present(int id, cairo_surface_t* surface, std::span<const RECT> changed) {
    HostWindow* host = Find(id);
    if (!host || !surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    if (host->shown != surface) {
        if (host->shown)
            cairo_surface_destroy(host->shown);
        host->shown = cairo_surface_reference(surface);
    }
    std::vector<SDL_Rect> areas;
    for (const RECT& r : changed) {
        RECT onHost = imageScale_.ToHost(r);
        areas.push_back(SDL_Rect{onHost.left, onHost.top, onHost.right - onHost.left,
                                 onHost.bottom - onHost.top});
    }
    if (host->framebufferStale) {
        areas.assign(1, SDL_Rect{0, 0, cairo_image_surface_get_width(surface),
                                 cairo_image_surface_get_height(surface)});
        host->framebufferStale = false;
    }
    if (IsOnScreen(host->window))
        host->pacer.WaitForFrame();
    ShowPixels(*host, surface, std::move(areas));
}

// X11 windows have a framebuffer in the screen's pixels; Wayland ones are drawn through a
// renderer of their own (see RenderedImage), or SDL's framebuffer where there is none. The
// renderer takes the whole image each frame, so its texture is brought up to date over the
// bounds of the changes.
void SdlBackend::ShowPixels(HostWindow& host, cairo_surface_t* image, std::vector<SDL_Rect> areas) {
    if (!x11_.IsKnown() && !areas.empty()) {
        SDL_Rect bounds = areas.front();
        for (const SDL_Rect& area : areas)
            SDL_UnionRect(&bounds, &area, &bounds);
        if (host.rendered.Show(host.window, image, bounds))
            return;
    }
    if (!CopyPixels(host.window, image, std::move(areas)))
        ReportNoFramebuffer(host);
}

void SdlBackend::ShowWhole(int id) {
    HostWindow* host = Find(id);
    if (!host || !host->shown)
        return;
    host->framebufferStale = false;
    // The whole image is shown, so all of it must be drawn.
    PendingDrawing::CarryOutWithOverlay(host->shown);
    ShowPixels(*host, host->shown,
               {SDL_Rect{0, 0, cairo_image_surface_get_width(host->shown),
                         cairo_image_surface_get_height(host->shown)}});
}

// Once a window: its every drawing would say the same.
void SdlBackend::ReportNoFramebuffer(HostWindow& host) {
    if (host.framebufferMissing)
        return;
    host.framebufferMissing = true;
    const char* reason = SDL_GetError();
    std::fprintf(stderr, "%s: the %s display gave a window nothing to draw into (%s)\n",
                 program_invocation_short_name, SDL_GetCurrentVideoDriver(),
                 reason && *reason ? reason : "no framebuffer");
}

bool SdlBackend::PollEvent(BackendEvent& event) {
    SDL_Event host;
    while (pending_.empty() && SDL_PollEvent(&host))
        Translate(host);
    if (pending_.empty())
        return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

bool SdlBackend::WaitEvent(int timeoutMs) {
    if (!pending_.empty())
        return true;
    // Sleeps on the display's connection, so idle costs nothing. On X11 the wait is ours: SDL's
    // own would be woken through a window (see X11Connection), never through one of ours.
    if (!x11_.IsKnown())
        return (timeoutMs < 0 ? SDL_WaitEvent(nullptr)
                              : SDL_WaitEventTimeout(nullptr, timeoutMs)) != 0;
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || x11_.Wait(timeoutMs);
}

void SdlBackend::Queue(const std::vector<BackendEvent>& events) {
    pending_.insert(pending_.end(), events.begin(), events.end());
}

void SdlBackend::Translate(const SDL_Event& event) {
    keyboard_.Follow(event);
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_TextInputEvent text{};
        bool types = PeekTextOfPress(event, text);
        Queue(keyboard_.KeyEvent(event.key, IdOf(event.key.windowID), types ? text.text : nullptr));
        break;
    }
    case SDL_TEXTINPUT: {
        int dropped = 0;
        int host = IdOf(event.text.windowID);
        Queue(keyboard_.TextEvent(event.text.text, host, dropped));
        BackendEvent refused;
        refused.kind = BackendEvent::Kind::Refused;
        refused.hostWindow = host;
        Queue(std::vector<BackendEvent>(dropped, refused));
        break;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int id =
            IdOf(event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID);
        RestoreIfSeenAgain(id);
        TranslateMouse(event, id);
        break;
    }
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel, IdOf(event.wheel.windowID));
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window, IdOf(event.window.windowID));
        break;
    case SDL_SYSWMEVENT:
        if (event.syswm.msg && X11Connection::IsKeyboardGrabbed(*event.syswm.msg))
            pending_.push_back(MakeEvent(BackendEvent::Kind::KeyTakenByHost, 0));
        if (event.syswm.msg)
            keyboard_.NoteLevelThreeShift(X11Connection::IsLevelThreeShiftPress(*event.syswm.msg));
        break;
    default:
        break; // SDL_QUIT among others: the program ends through its close box
    }
}

void SdlBackend::TranslateMouse(const SDL_Event& event, int id) {
    if (id == 0)
        return;
    HostWindow* host = Find(id);
    if (event.type == SDL_MOUSEMOTION) {
        BackendEvent move = MakeEvent(BackendEvent::Kind::MouseMove, id);
        move.point = scale_.ToProgram(POINT{event.motion.x, event.motion.y});
        pending_.push_back(move);
        if (host)
            host->lastPointer = move.point;
        return;
    }
    int button = event.button.button == SDL_BUTTON_LEFT     ? BackendEvent::Left
                 : event.button.button == SDL_BUTTON_RIGHT  ? BackendEvent::Right
                 : event.button.button == SDL_BUTTON_MIDDLE ? BackendEvent::Middle
                                                            : -1;
    if (button < 0)
        return;
    // Double-clicks are USER's to make, for the classes that ask for them: each press goes as one.
    BackendEvent press = MakeEvent(event.type == SDL_MOUSEBUTTONDOWN ? BackendEvent::Kind::MouseDown
                                                                     : BackendEvent::Kind::MouseUp,
                                   id);
    press.button = button;
    POINT at{event.button.x, event.button.y};
    press.point = scale_.ToProgram(at);
    if (host && press.kind == BackendEvent::Kind::MouseDown && button == BackendEvent::Left) {
        press.secondClick = host->captionClicks.IsSecondPress(at, SDL_GetTicks64());
        host->captionClicks.Forget();
    }
    if (host) {
        host->lastPointer = press.point;
        if (press.kind == BackendEvent::Kind::MouseDown)
            host->buttonsHeld |= 1 << button;
        else
            host->buttonsHeld &= ~(1 << button);
    }
    pending_.push_back(press);
}

// Which way the wheel turns is the host's, a user's natural scrolling included.
void SdlBackend::TranslateWheel(const SDL_MouseWheelEvent& event, int id) {
    if (id == 0)
        return;
    POINT at = scale_.ToProgram(POINT{event.mouseX, event.mouseY});
    QueueWheel(BackendEvent::Kind::Wheel, wheelDown_.Take(event.preciseY), id, at);
    QueueWheel(BackendEvent::Kind::HorizontalWheel, wheelAcross_.Take(event.preciseX), id, at);
}

void SdlBackend::QueueWheel(BackendEvent::Kind kind, int units, int id, POINT at) {
    if (units == 0)
        return;
    BackendEvent wheel = MakeEvent(kind, id);
    wheel.point = at;
    wheel.wheel = units;
    pending_.push_back(wheel);
}

// SDL's Wayland driver drops a release outside the window (it ends its capture first) and tells
// only that the pointer left: the buttons still held there are let go where the pointer was last.
void SdlBackend::ReleaseHeldButtons(int id) {
    HostWindow* host = Find(id);
    if (!host || x11_.IsKnown())
        return;
    for (int button : {BackendEvent::Left, BackendEvent::Right, BackendEvent::Middle}) {
        if (!(host->buttonsHeld & (1 << button)))
            continue;
        BackendEvent release = MakeEvent(BackendEvent::Kind::MouseUp, id);
        release.button = button;
        release.point = host->lastPointer;
        pending_.push_back(release);
    }
    host->buttonsHeld = 0;
}

void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& event, int id) {
    if (id == 0)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        pending_.push_back(MakeEvent(BackendEvent::Kind::CloseRequest, id));
        break;
    case SDL_WINDOWEVENT_RESIZED: {
        HostWindow* host = Find(id);
        if (host && host->requests.IsSizeEcho(SIZE{event.data1, event.data2}, SDL_GetTicks64()))
            break; // the program asked for this size; it may have asked for another since
        BackendEvent resize = MakeEvent(BackendEvent::Kind::Resize, id);
        resize.size = scale_.ToProgram(SIZE{event.data1, event.data2});
        pending_.push_back(resize);
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (HostWindow* host = Find(id))
            host->framebufferStale = true;
        ShowWhole(id); // what was shown stays shown until the program draws the new size
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        ShowWhole(id);
        break;
    case SDL_WINDOWEVENT_HIT_TEST: // the window manager took a press to move or size the window
        if (HostWindow* host = Find(id)) {
            host->captionClicks.Taken(SDL_GetTicks64());
            // A click let go before the window manager took the pointer would leave it moving
            // the window with no button held, until the next click.
            if (!(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
                X11Connection::CancelMoveOrSize(host->window);
        }
        break;
    case SDL_WINDOWEVENT_MOVED: {
        HostWindow* host = Find(id);
        POINT place{event.data1, event.data2};
        if (host && !host->requests.IsPlaceEcho(place, SDL_GetTicks64())) {
            BackendEvent moved;
            moved.kind = BackendEvent::Kind::Move;
            moved.hostWindow = id;
            moved.point = scale_.ToProgram(place);
            Queue({moved});
        }
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        QueueHostState(id, BackendEvent::Kind::Minimize);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        QueueHostState(id, BackendEvent::Kind::Maximize);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        QueueHostState(id, BackendEvent::Kind::Restore);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Queue(keyboard_.ReleaseAll(id));
        pending_.push_back(MakeEvent(BackendEvent::Kind::FocusLost, id));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        RestoreIfSeenAgain(id);
        if (HostWindow* host = Find(id))
            TellTextInputPlace(*host);
        pending_.push_back(MakeEvent(BackendEvent::Kind::FocusGained, id));
        break;
    case SDL_WINDOWEVENT_LEAVE:
        ReleaseHeldButtons(id);
        break;
    default:
        break;
    }
}

// A window minimised where the host never says it came back is back once the keyboard or the
// pointer comes to it (the user brought it back through the desktop): the program hears it
// restored before that input, so it paints and takes the input as a shown window.
void SdlBackend::RestoreIfSeenAgain(int id) {
    HostWindow* host = Find(id);
    if (!host || !host->minimizedUntilSeen)
        return;
    host->minimizedUntilSeen = false;
    QueueHostState(id, BackendEvent::Kind::Restore);
}

// The window's place and size as the host left them go with the change: the host decides where
// a maximised window goes (below a panel, inside its frame).
void SdlBackend::QueueHostState(int id, BackendEvent::Kind kind) {
    HostWindow* host = Find(id);
    if (!host)
        return;
    BackendEvent changed;
    changed.kind = kind;
    changed.hostWindow = id;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(host->window, &x, &y);
    SDL_GetWindowSize(host->window, &width, &height);
    changed.point = scale_.ToProgram(POINT{x, y});
    changed.size = scale_.ToProgram(SIZE{width, height});
    Queue({changed});
}

bool SdlBackend::SetClipboardText(const std::string& bytes) {
    try {
        return SDL_SetClipboardText(HostText::ToHost(bytes).c_str()) == 0;
    } catch (...) {
        return false;
    }
}

bool SdlBackend::GetClipboardText(std::string& bytes) {
    if (!SDL_HasClipboardText())
        return false;
    return TakeHostText(SDL_GetClipboardText(), bytes);
}

bool SdlBackend::HasClipboardText() {
    return SDL_HasClipboardText() == SDL_TRUE;
}

bool SdlBackend::SetPrimarySelectionText(const std::string& bytes) {
    try {
        return SDL_SetPrimarySelectionText(HostText::ToHost(bytes).c_str()) == 0;
    } catch (...) {
        return false;
    }
}

// Asked once: on X11 each question is a round trip to the selection's owner, and SDL's "has"
// asks for the whole text too. SDL gives an empty text when there is none.
bool SdlBackend::GetPrimarySelectionText(std::string& bytes) {
    char* text = SDL_GetPrimarySelectionText();
    if (text && !*text) {
        SDL_free(text);
        return false;
    }
    return TakeHostText(text, bytes);
}

SIZE SdlBackend::ScreenSize() {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return FallbackScreen;
    return scale_.ToProgram(SIZE{mode.w, mode.h});
}

RECT SdlBackend::WorkArea() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return Backend::WorkArea();
    return scale_.ToProgram(RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h});
}

uint64_t SdlBackend::Milliseconds() {
    return SDL_GetTicks64();
}

// With TAVRIN_TRACE_BUSY_CURSOR set, every change is also said on standard output, for the
// real-window tests to see.
void SdlBackend::ShowBusyCursor(bool busy) {
    if (busy && !busyCursor_)
        busyCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    SDL_Cursor* cursor = busy ? busyCursor_ : SDL_GetDefaultCursor();
    if (cursor)
        SDL_SetCursor(cursor);
    if (std::getenv("TAVRIN_TRACE_BUSY_CURSOR")) {
        std::printf("busy cursor %s\n", busy ? "shown" : "gone");
        std::fflush(stdout);
    }
}

// A Wayland compositor shows a program's cursor only once the program has heard that the pointer
// came into its window and answered; it also asks now and then whether the program still runs.
// Both wait in the connection until read: reading them into SDL's queue answers them, and
// leaves the input there for the loop. An X server needs neither.
void SdlBackend::KeepHostAnswered() {
    if (!x11_.IsKnown())
        SDL_PumpEvents();
}

namespace {
// Lives until CloseSdlBackend, or to the very end: windows still open at exit release their host
// windows through it.
SdlBackend* installed = nullptr;
} // namespace

bool InstallSdlBackend() {
    if (installed)
        return true;
    std::string error;
    if (!SdlBackend::OpenDisplay(error)) {
        std::fprintf(stderr, "%s: no display to open a window on (%s)\n",
                     program_invocation_short_name, error.c_str());
        return false;
    }
    installed = new (std::nothrow) SdlBackend;
    if (!installed) {
        std::fprintf(stderr, "%s: out of memory opening the display\n",
                     program_invocation_short_name);
        SDL_Quit();
        return false;
    }
    SetCurrentBackend(installed);
    return true;
}

void CloseSdlBackend() {
    if (!installed)
        return;
    SetCurrentBackend(nullptr);
    delete installed;
    installed = nullptr;
    // SDL itself stays open: SDL_Quit here can send a wake-up to a window already destroyed,
    // and Xlib ends the program over that error. The connection closes with the process.
}
