// The least a desktop program does to show one line of text with SDL2 and SDL2_ttf: the video
// subsystem, a window of the application's size, the renderer the application asks for, the
// font file the application draws with, one line drawn and presented. Right after the first
// present it writes "presented" on standard output and exits, so a driver can time it from
// spawn to that line exactly as it times the application to its first interactive frame.
// Usage: bare_window FONT_FILE [WIDTH HEIGHT]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_window FONT_FILE [WIDTH HEIGHT]\n");
        return 2;
    }
    const int width = argc > 3 ? std::atoi(argv[2]) : 390;
    const int height = argc > 3 ? std::atoi(argv[3]) : 844;
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    TTF_Font* font = TTF_OpenFont(argv[1], 16);
    if (!renderer || !font) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Вход по номеру телефона", {2, 97, 125, 255});
    SDL_Texture* text = line ? SDL_CreateTextureFromSurface(renderer, line) : nullptr;
    if (!text) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect place{(width - line->w) / 2, height / 3, line->w, line->h};
    SDL_RenderCopy(renderer, text, nullptr, &place);
    SDL_RenderPresent(renderer);
    std::puts("presented");
    std::fflush(stdout);
    SDL_DestroyTexture(text);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
