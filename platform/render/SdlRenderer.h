#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawContext.h"
#include "platform/render/SdlHandles.h"

namespace platform {

class Texture;
struct TextRun;

// DrawContext over an SDL_Renderer: a window's (hardware accelerated when the system has
// it) or a software renderer drawing into an offscreen surface (headless runs, no video
// device needed). Callers draw in canvas units; `BeginFrame` says how many pixels a unit is.
class SdlRenderer : public DrawContext {
public:
    // Draws into `window`, which must outlive the renderer.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool software = false);
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);

    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer() override;

    // Clears to `background` and resets the clip and alpha stacks. Canvas units are drawn
    // `pixelsPerUnit` pixels each, from `origin` (pixels) at the canvas's top left.
    void BeginFrame(float pixelsPerUnit, Color background) {
        BeginFrame(pixelsPerUnit, {}, background);
    }
    void BeginFrame(float pixelsPerUnit, Vec2 origin, Color background);
    // Shows the frame in the window (the offscreen surface just receives every command).
    void Present();
    // The pixels drawn so far this frame, RGBA32; null on failure.
    SurfacePtr ReadPixels();

    int PixelWidth() const;
    int PixelHeight() const;
    bool IsOffscreen() const { return offscreen != nullptr; }
    bool IsSoftware() const { return software; }
    std::string Name() const;
    // Offscreen only: a new surface of that size (cached GPU copies are dropped).
    bool ResizeOffscreen(int width, int height);
    float PixelsPerUnit() const { return scale; }

    void FillRect(const Rect& rect, Color color, float cornerRadius = 0) override;
    void StrokeRect(const Rect& rect, Color color, float thickness,
                    float cornerRadius = 0) override;
    void DrawTexture(const std::shared_ptr<Texture>& texture, const Rect& rect, Color tint,
                     float cornerRadius = 0, float radialFill = 1,
                     float rotationDegrees = 0) override;
    void DrawTextureRegion(const std::shared_ptr<Texture>& texture, const Rect& uv,
                           const Rect& rect, Color tint, float cornerRadius = 0) override;
    void DrawText(const TextLayout& layout, Vec2 origin, Color defaultColor) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;
    void PushAlpha(float alpha) override;
    void PopAlpha() override;

    // Cache sizes, for tests and the frame statistics.
    std::size_t CachedTextureCount() const { return textures.size(); }
    std::size_t CachedGlyphRunCount() const { return glyphRuns.size(); }
    std::size_t CachedMaskCount() const { return masks.size(); }

private:
    struct PixelRect {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        int Width() const { return x1 - x0; }
        int Height() const { return y1 - y0; }
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // The GPU copy of one Texture, plus its copies with rounded corners baked in.
    struct Rounded {
        int width = 0;
        int height = 0;
        int radiusQuarters = 0;
        Rect uv;
        std::uint64_t version = 0;
        SdlTexturePtr texture;
    };
    struct GpuCopy {
        std::weak_ptr<Texture> owner;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        bool streaming = false;
        SdlTexturePtr texture;
        std::vector<Rounded> rounded;
    };
    struct GlyphRun {
        std::string key;
        SdlTexturePtr texture;
        int width = 0;
        int height = 0;
        std::size_t bytes = 0;
    };

    SdlRenderer() = default;
    void Setup();
    void ReleaseCaches();
    PixelRect ToPixels(const Rect& rect) const;
    Color Faded(Color color) const;
    // Whether anything of `r` survives the current clip.
    bool Visible(const PixelRect& r) const;
    void ApplyClip();
    // A small white texture that fills are drawn with on a GPU; null if it failed.
    SDL_Texture* WhiteTexture();
    SDL_Texture* Mask(bool stroke, float radius, int thickness, Color colour);
    void DrawRoundedPieces(const PixelRect& r, float radius, int thickness, bool stroke,
                           Color color);
    void FillPixels(int x, int y, int w, int h, Color color);
    // A blended texture of `surface`'s pixels, in the one state every GPU texture shares.
    SdlTexturePtr TextureFrom(SDL_Surface* surface);
    GpuCopy* Upload(const std::shared_ptr<Texture>& texture);
    SDL_Texture* RoundedCopy(const std::shared_ptr<Texture>& texture, GpuCopy& copy, Rect uv,
                             int width, int height, float radius);
    void DrawTextured(SDL_Texture* texture, Rect uv, int textureWidth, int textureHeight,
                      const PixelRect& dest, Color tint, float radialFill, float rotation);
    GlyphRun* Glyphs(const TextRun& run, int pixelSize, Color colour);
    void SweepDeadTextures();

    SurfacePtr offscreen;  // declared before the renderer: the software renderer draws into it
    RendererPtr renderer;
    SDL_Window* window = nullptr;
    bool software = false;
    float scale = 1;
    Vec2 origin;
    std::vector<PixelRect> clips;
    bool clipEmpty = false;
    std::vector<float> alphas;
    float alpha = 1;
    std::uint64_t frame = 0;

    std::unordered_map<const Texture*, GpuCopy> textures;
    std::size_t sweepAt = 64;
    std::unordered_map<std::uint64_t, SdlTexturePtr> masks;
    SdlTexturePtr white;
    std::list<GlyphRun> glyphRuns;  // most recently used first
    std::unordered_map<std::string, std::list<GlyphRun>::iterator> glyphIndex;
    std::size_t glyphBytes = 0;
};

}  // namespace platform
