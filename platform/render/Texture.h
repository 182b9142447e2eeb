#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform {

// A picture in memory (RGBA pixels). Decoded from PNG, JPEG or SVG bytes, or made by the
// renderer; the window's renderer uploads it to the GPU on first draw and keeps that copy
// as long as the texture lives.
class Texture {
public:
    // Takes ownership of the surface (converted to RGBA32). A null surface gives a 0 × 0
    // texture that nothing draws.
    explicit Texture(SDL_Surface* surface);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // PNG, JPEG or SVG bytes; none when they do not decode.
    static std::shared_ptr<Texture> FromEncoded(const std::vector<std::uint8_t>& bytes);
    static std::shared_ptr<Texture> FromEncoded(const std::string& bytes);
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    static std::shared_ptr<Texture> Blank(int width, int height);

    int Width() const;
    int Height() const;
    SDL_Surface* Surface() const { return surface.get(); }
    // Changes whenever the pixels change, so the GPU copy is refreshed. Unique across
    // textures too: a new picture at a freed one's address never passes for it.
    std::uint64_t Version() const { return version; }
    void MarkChanged() { version = NextVersion(); }

    // A copy whose largest side is at most `maxSide` pixels (the same texture if smaller).
    std::shared_ptr<Texture> Thumbnail(int maxSide) const;
    std::optional<std::vector<std::uint8_t>> EncodePng() const;
    std::optional<std::vector<std::uint8_t>> EncodeJpeg(int quality) const;

    // Rewritten many times a second (a video frame): the renderer keeps a streaming GPU copy
    // and refreshes it in place instead of making a new one.
    bool streaming = false;
    // Every pixel's alpha is 255: drawn untinted it is copied without blending.
    bool opaque = false;

    // The renderer's cache slot for its GPU copy (opaque to everyone else).
    void* gpuHandle = nullptr;
    void* gpuOwner = nullptr;
    std::uint64_t gpuVersion = 0;

private:
    static std::uint64_t NextVersion();

    // Owned; freed with SDL_FreeSurface (kept as a plain function so this header needs no SDL).
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface;
    std::uint64_t version = NextVersion();
};

}  // namespace platform
