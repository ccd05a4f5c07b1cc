#include "RenderedImage.h"

bool RenderedImage::Show(SDL_Window* window, cairo_surface_t* image, SDL_Rect changed) {
    if (refused_)
        return false;
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window, -1, 0);
        if (!renderer_) {
            refused_ = true;
            return false;
        }
    }
    unsigned char* data = cairo_image_surface_get_data(image);
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    if (!data || width <= 0 || height <= 0)
        return true;
    bool alpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
    bool fresh = !texture_ || width != width_ || height != height_ || alpha != alpha_;
    if (fresh && !MakeTexture(width, height, alpha))
        return true; // out of texture memory for now: the next presentation tries again
    SDL_Rect whole{0, 0, width, height};
    if (fresh)
        changed = whole; // a new texture holds nothing yet
    if (SDL_IntersectRect(&changed, &whole, &changed)) {
        int stride = cairo_image_surface_get_stride(image);
        const unsigned char* first = data + changed.y * stride + changed.x * 4;
        SDL_UpdateTexture(texture_, &changed, first, stride);
    }
    // The drawable's earlier contents are not kept between frames: the whole image goes in
    // each, over white where the window is larger than the image (being resized).
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
    SDL_RenderPresent(renderer_);
    return true;
}

bool RenderedImage::MakeTexture(int width, int height, bool alpha) {
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888,
                          SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
        width_ = height_ = 0;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    width_ = width;
    height_ = height;
    alpha_ = alpha;
    return true;
}

void RenderedImage::Release() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}
