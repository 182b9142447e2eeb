#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/render/SdlHandles.h"
#include "platform/render/SurfaceTools.h"

namespace platform {

namespace {

// SVGs without a usable size would come out as tiny icons; this is the smallest side they get.
constexpr int kMinimumSvgSide = 256;

void FreeSurface(SDL_Surface* surface) {
    SDL_FreeSurface(surface);
}

SDL_Surface* ToRgba32(SDL_Surface* source) {
    if (source == nullptr) {
        return nullptr;
    }
    if (source->format->format == SDL_PIXELFORMAT_RGBA32) {
        return source;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(source);
    return converted;
}

// SDL has no growable in-memory stream, so encoders write through this one into a vector.
Sint64 VectorSize(SDL_RWops* ops) {
    return static_cast<Sint64>(
        static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1)->size());
}

Sint64 VectorSeek(SDL_RWops* ops, Sint64 offset, int whence) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
    auto position = reinterpret_cast<Sint64>(ops->hidden.unknown.data2);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? position
                                          : static_cast<Sint64>(bytes->size());
    Sint64 target = base + offset;
    if (target < 0) {
        return SDL_SetError("seek before start");
    }
    ops->hidden.unknown.data2 = reinterpret_cast<void*>(target);
    return target;
}

size_t VectorRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t VectorWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
    auto position = static_cast<std::size_t>(reinterpret_cast<Sint64>(ops->hidden.unknown.data2));
    std::size_t length = size * count;
    if (bytes->size() < position + length) {
        bytes->resize(position + length);
    }
    if (length > 0) {
        std::memcpy(bytes->data() + position, data, length);
    }
    ops->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<Sint64>(position + length));
    return count;
}

int VectorClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

RWopsPtr VectorWriter(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* ops = SDL_AllocRW();
    if (ops == nullptr) {
        return nullptr;
    }
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = VectorSize;
    ops->seek = VectorSeek;
    ops->read = VectorRead;
    ops->write = VectorWrite;
    ops->close = VectorClose;
    ops->hidden.unknown.data1 = &bytes;
    ops->hidden.unknown.data2 = nullptr;
    return RWopsPtr(ops);
}

SDL_Surface* DecodeSvg(const void* data, int size) {
    RWopsPtr ops(SDL_RWFromConstMem(data, size));
    SDL_Surface* natural = IMG_LoadSizedSVG_RW(ops.get(), 0, 0);
    if (natural == nullptr || std::max(natural->w, natural->h) >= kMinimumSvgSide) {
        return natural;
    }
    // Rasterise again at a size that stays sharp when the icon is drawn large.
    int width = natural->w;
    int height = natural->h;
    SDL_FreeSurface(natural);
    double scale = static_cast<double>(kMinimumSvgSide) / std::max(1, std::max(width, height));
    RWopsPtr again(SDL_RWFromConstMem(data, size));
    return IMG_LoadSizedSVG_RW(again.get(), static_cast<int>(std::lround(width * scale)),
                               static_cast<int>(std::lround(height * scale)));
}

// Loading the codecs lazily inside SDL_image is not safe from several threads at once.
void LoadCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::shared_ptr<Texture> Decode(const void* data, std::size_t size) {
    LoadCodecs();
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        return nullptr;
    }
    RWopsPtr ops(SDL_RWFromConstMem(data, static_cast<int>(size)));
    if (!ops) {
        return nullptr;
    }
    SDL_Surface* decoded = nullptr;
    if (IMG_isSVG(ops.get()) != 0) {
        decoded = DecodeSvg(data, static_cast<int>(size));
    } else {
        decoded = IMG_Load_RW(ops.get(), 0);
    }
    if (decoded == nullptr) {
        Log::Warning(std::string("A picture did not decode: ") + IMG_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(decoded);
    if (texture->Surface() == nullptr) {
        return nullptr;
    }
    return texture;
}

}  // namespace

Texture::Texture(SDL_Surface* source) : surface(ToRgba32(source), FreeSurface) {
    if (surface) {
        // Pictures are drawn with alpha blending; converted copies start without it.
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    }
}

Texture::~Texture() = default;

std::uint64_t Texture::NextVersion() {
    // Textures are decoded on worker threads as well as the main one.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::vector<std::uint8_t>& bytes) {
    return Decode(bytes.data(), bytes.size());
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::string& bytes) {
    return Decode(bytes.data(), bytes.size());
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return FromEncoded(bytes);
}

std::shared_ptr<Texture> Texture::Blank(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        return nullptr;
    }
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return std::make_shared<Texture>(s);
}

int Texture::Width() const {
    return surface ? surface->w : 0;
}
int Texture::Height() const {
    return surface ? surface->h : 0;
}

std::shared_ptr<Texture> Texture::Thumbnail(int maxSide) const {
    if (!surface || maxSide <= 0) {
        return nullptr;
    }
    int width = surface->w;
    int height = surface->h;
    if (std::max(width, height) <= maxSide) {
        SDL_Surface* copy = SDL_DuplicateSurface(surface.get());
        return copy != nullptr ? std::make_shared<Texture>(copy) : nullptr;
    }
    double scale = static_cast<double>(maxSide) / std::max(width, height);
    int newWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxSide);
    int newHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxSide);
    SurfacePtr scaled = SurfaceTools::Scale(surface.get(), nullptr, newWidth, newHeight);
    return scaled ? std::make_shared<Texture>(scaled.release()) : nullptr;
}

std::optional<std::vector<std::uint8_t>> Texture::EncodePng() const {
    LoadCodecs();
    if (!surface) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    RWopsPtr writer = VectorWriter(bytes);
    if (!writer || IMG_SavePNG_RW(surface.get(), writer.get(), 0) != 0) {
        Log::Warning(std::string("PNG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Texture::EncodeJpeg(int quality) const {
    LoadCodecs();
    if (!surface) {
        return std::nullopt;
    }
    // JPEG has no alpha: composite over white so transparent parts do not turn black.
    SurfacePtr opaque(
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 24, SDL_PIXELFORMAT_RGB24));
    if (!opaque) {
        return std::nullopt;
    }
    SDL_FillRect(opaque.get(), nullptr, SDL_MapRGB(opaque->format, 255, 255, 255));
    SDL_BlitSurface(surface.get(), nullptr, opaque.get(), nullptr);
    std::vector<std::uint8_t> bytes;
    RWopsPtr writer = VectorWriter(bytes);
    if (!writer ||
        IMG_SaveJPG_RW(opaque.get(), writer.get(), 0, std::clamp(quality, 1, 100)) != 0) {
        Log::Warning(std::string("JPEG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
