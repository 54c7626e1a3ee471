// The least a game can do while it waits for a finger: the game's window and renderer (resizable,
// high-DPI, vsync), cleared and presented each frame, paced to 60 frames a second the way the
// game's loop paces itself. Runs until closed, or for the seconds given as its first argument.
//
// With `copy` as its second argument, each frame is also covered by one screen-sized opaque picture
// copied texel for pixel (no blending, nearest sampling), as the game shows its still layer in
// every frame in motion: the least such a frame can cost on this renderer.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    const bool copy = argc > 2 && std::strcmp(argv[2], "copy") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* layer = nullptr;
    SDL_Rect screen{};
    if (copy) {
        SDL_GetRendererOutputSize(renderer, &screen.w, &screen.h);
        layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, screen.w, screen.h);
        if (!layer || SDL_SetRenderTarget(renderer, layer) != 0) {
            std::fprintf(stderr, "bare: %s\n", SDL_GetError());
            return 1;
        }
        // Composed once, as the game composes its layer; in bands, not one colour a rasteriser
        // could treat as a fill.
        for (int band = 0; band < 16; ++band) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(120 + band * 8), static_cast<Uint8>(80 + band * 4), 40, 255);
            const SDL_Rect stripe{0, screen.h * band / 16, screen.w, screen.h / 16 + 1};
            SDL_RenderFillRect(renderer, &stripe);
        }
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    for (bool running = true; running;) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (layer) SDL_RenderCopy(renderer, layer, &screen, &screen);
        SDL_RenderPresent(renderer);
        const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        if (seconds > 0 && now >= seconds) running = false;
        const double left = 1.0 / 60 - static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
    if (layer) SDL_DestroyTexture(layer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
