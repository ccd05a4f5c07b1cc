/* The reference for key to pixels: a trivial SDL program whose window paints one more cell for
 * every key pressed, and presents it at once. Usage: sdl-cell */
#include <SDL.h>

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("sdl-cell", 0, 0, 640, 480, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
    if (!surface)
        return 1;
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
    int cells = 0;
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT)
            break;
        if (event.type != SDL_KEYDOWN)
            continue;
        SDL_Rect cell = {(cells % 80) * 8, (cells / 80 % 30) * 16, 8, 16};
        Uint8 shade = (Uint8)(cells / 2400 % 2 ? 255 : 0);
        SDL_FillRect(surface, &cell, SDL_MapRGB(surface->format, shade, shade, shade));
        SDL_UpdateWindowSurface(window);
        ++cells;
    }
    SDL_Quit();
    return 0;
}
