/* The reference for key to pixels: a trivial SDL program whose window turns one cell black or
 * white again for every key pressed, and presents that cell at once. Its window surface is
 * copied to the display as the editor's is on X11, without a renderer (SDL would otherwise draw
 * it through OpenGL, which on a display without a graphics card costs milliseconds a frame).
 * Usage: sdl-cell [WIDTH HEIGHT]   (640 x 480 unless given; the window may be resized) */
#include <SDL.h>
#include <stdlib.h>

static void paint_white(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return;
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
}

int main(int argc, char** argv) {
    int width = argc > 2 ? atoi(argv[1]) : 640, height = argc > 2 ? atoi(argv[2]) : 480;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("sdl-cell", 0, 0, width, height, SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GetWindowSurface(window))
        return 1;
    paint_white(window);
    int black = 0;
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT)
            break;
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_EXPOSED)) {
            paint_white(window);
            black = 0;
        }
        if (event.type != SDL_KEYDOWN)
            continue;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface)
            continue;
        black = !black;
        SDL_Rect cell = {40, 40, 8, 16};
        Uint8 shade = black ? 0 : 255;
        SDL_FillRect(surface, &cell, SDL_MapRGB(surface->format, shade, shade, shade));
        SDL_UpdateWindowSurfaceRects(window, &cell, 1);
    }
    SDL_Quit();
    return 0;
}
