// The floor under the start-up figures: a program that opens the window the game opens (the same
// SDL window, OpenGL attributes and renderer, in the same order), shows one frame and stays a
// moment, with nothing of the game or the engine in it. `make bench` times it beside `tiara`.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

int main(int, char**) {
    // the rasteriser on the drawing thread, as the game runs it
    ::setenv("LP_NUM_THREADS", "0", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    int w = 768, h = 1024;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        h = std::max(320, int(std::lround(usable.h * 0.75)));
        w = int(std::lround(h * 0.75));
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("Tiara", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return 1;
    // one frame of a colour that is not black, so a watcher sees it arrive
    SDL_SetRenderDrawColor(renderer, 250, 206, 226, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // as long as the watched game stays (a script's "wait 0.3"), answering the display meanwhile
    const Uint32 until = SDL_GetTicks() + 300;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), until)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_Delay(5);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
