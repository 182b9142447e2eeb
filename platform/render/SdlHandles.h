/*
 * Gives SDL and SDL_ttf objects unique owners, so that resetting or destroying a handle calls the
 * release function that matches its type.
 */
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace platform {

// Frees whichever SDL object it is handed; the aliases below give each one RAII ownership.
struct SdlDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    // SDL frees a renderer's textures along with it, so texture handles have to be released before
    // the renderer that made them.
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    // Fonts must be closed before SDL_ttf is shut down.
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    void operator()(SDL_RWops* ops) const { SDL_RWclose(ops); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using RWopsPtr = std::unique_ptr<SDL_RWops, SdlDeleter>;

}  // namespace platform
