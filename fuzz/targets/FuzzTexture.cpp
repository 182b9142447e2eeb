#include "FuzzTexture.h"

#include <SDL.h>

#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "platform/render/Texture.h"

int FuzzTexture(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::shared_ptr<platform::Texture> texture = platform::Texture::FromEncoded(bytes);
    if (!texture) {
        return 0;
    }
    // A decoded picture is drawn and thumbnailed right away: its pixels must be all there.
    const SDL_Surface* surface = texture->Surface();
    FuzzCheck(surface != nullptr, "a decoded texture has pixels");
    FuzzCheck(surface->format->format == SDL_PIXELFORMAT_RGBA32, "a decoded texture is RGBA32");
    FuzzCheck(texture->Width() > 0 && texture->Height() > 0, "a decoded texture has a size");
    FuzzCheck(surface->pitch >= surface->w * 4, "rows hold every pixel");
    const std::uint8_t* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    volatile std::uint8_t sum = 0;
    // Touching the last byte of every row makes AddressSanitizer see a short buffer.
    for (int row = 0; row < surface->h; ++row) {
        sum = sum + pixels[static_cast<std::size_t>(row) * surface->pitch + surface->w * 4 - 1];
    }
    const std::shared_ptr<platform::Texture> thumbnail = texture->Thumbnail(64);
    FuzzCheck(thumbnail && thumbnail->Width() <= 64 && thumbnail->Height() <= 64,
              "a thumbnail fits its bound");
    return 0;
}
