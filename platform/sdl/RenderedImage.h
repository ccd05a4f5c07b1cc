// A window's image shown through a renderer of its own, at the pixels of the host's drawable.
// A Wayland window has no framebuffer of its own in SDL 2: the one SDL makes has the window's
// size in the compositor's units and is stretched on a scaled output. This one is a texture of
// the image's own size, drawn one to one into the drawable, so a window made at the output's
// scale (SDL_WINDOW_ALLOW_HIGHDPI) shows every pixel of the program's image.
#pragma once

#include <SDL.h>
#include <cairo.h>

class RenderedImage {
public:
    RenderedImage() = default;
    ~RenderedImage() { Release(); }
    RenderedImage(const RenderedImage&) = delete;
    RenderedImage& operator=(const RenderedImage&) = delete;

    // Copies `changed` (in the image's pixels) of `image` and shows the whole image; false when
    // the host gives the window no renderer (the caller shows it some other way).
    bool Show(SDL_Window* window, cairo_surface_t* image, SDL_Rect changed);
    // Before the window goes: the renderer is the window's.
    void Release();

private:
    bool MakeTexture(int width, int height, bool alpha);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool refused_ = false; // the host made no renderer: not asked again
    int width_ = 0;
    int height_ = 0;
    bool alpha_ = false;
};
