// SdlRenderer, in this order:
//   creation and the offscreen target ........ ForWindow, Offscreen, ResizeOffscreen, Setup
//   frames ................................... BeginFrame, Present, ReadPixels
//   clipping and fading ...................... ApplyClip, PushClip/PopClip, PushAlpha/PopAlpha
//   rectangles ............................... FillPixels, Mask, FillRect, StrokeRect
//   pictures ................................. Upload, DrawTextured, DrawTexture, DrawTextureRegion
//   text ..................................... Glyphs, DrawText
//   cache upkeep ............................. ReleaseCaches, SweepDeadTextures
#include "platform/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Fonts.h"
#include "platform/render/SurfaceTools.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// Rasterised text lines kept for reuse; beyond this the least recently drawn go.
constexpr std::size_t kGlyphBudgetBytes = 24u << 20;
// Rounded-corner copies of one picture (a list thumbnail and its detail view).
constexpr std::size_t kRoundedCopiesPerTexture = 4;
// The mask cache records no order of use, so at this size it is emptied whole and refilled on
// demand.
constexpr std::size_t kMaxMasks = 512;
// Counted in BeginFrame calls. Upload sweeps as well when its cache grows.
constexpr std::uint64_t kSweepEveryFrames = 30;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(float value) {
    return static_cast<int>(std::lround(value));
}

// Half of 255 is 127.5 and becomes 128. The clamp stops a factor above 1 from wrapping around in
// the byte.
std::uint8_t Scaled(std::uint8_t channel, float factor) {
    return static_cast<std::uint8_t>(std::clamp(Round(channel * factor), 0, 255));
}

// SDL keeps the modulation on the texture, so a cached texture still carries the colour of its
// last use and has to be set again before it is copied.
void Modulate(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
}

// A frame written straight into the GPU copy's own memory, row by row (the pitches differ).
void CopyIntoStreaming(SDL_Texture* texture, const SDL_Surface* surface) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    const auto* from = static_cast<const std::uint8_t*>(surface->pixels);
    auto* to = static_cast<std::uint8_t*>(pixels);
    // Four bytes per pixel on both sides; padding at the end of a row is not copied. Locked memory
    // need not hold the old picture, so every row is written, not just those that changed.
    const auto row = static_cast<std::size_t>(surface->w) * 4;
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * pitch,
                    from + static_cast<std::ptrdiff_t>(y) * surface->pitch, row);
    }
    SDL_UnlockTexture(texture);
}

// Opaque pixels drawn untinted and upright need no blending, which the software renderer
// does per pixel (a turned or partly filled copy has transparent corners, so it blends). A
// GPU blends them for free, and one blend mode there means one pipeline less to build.
void BlendFor(SDL_Texture* gpu, const Texture& texture, Color tint, bool software,
              bool upright = true) {
    bool copyAsIs = software && texture.opaque && tint.a == 255 && upright;
    // Set for each draw, because one GPU copy may be drawn opaque in one place and faded in
    // another within the same frame.
    SDL_SetTextureBlendMode(gpu, copyAsIs ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

}  // namespace

// The window is pointed to, not owned, so it has to outlive the renderer. Returns null when
// neither an accelerated nor a software renderer can be made.
std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool software) {
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    result->window = window;
    if (!software) {
        result->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    }
    if (!result->renderer) {
        // The renderer is also empty when software drawing was asked for, and that is no reason
        // for a warning.
        if (!software) {
            Log::Warning(std::string("No accelerated renderer, drawing in software: ") +
                         SDL_GetError());
        }
        result->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!result->renderer) {
        Log::Error(std::string("The window has no renderer: ") + SDL_GetError());
        return nullptr;
    }
    result->Setup();
    return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    if (!result->ResizeOffscreen(width, height)) {
        return nullptr;
    }
    return result;
}

// Also builds the first target, called from Offscreen with empty caches. A renderer with a window
// refuses, since its size comes from the window. When creation fails the old target is already
// gone, so nothing can be drawn until a later call succeeds.
bool SdlRenderer::ResizeOffscreen(int width, int height) {
    if (window != nullptr) {
        return false;
    }
    // The order matters: cached textures belong to the SDL renderer, and that renderer draws into
    // the surface, so each goes before the thing it depends on.
    ReleaseCaches();
    renderer.reset();
    // Opaque 32-bit pixels: what the software blitters are fastest with.
    offscreen.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                   SDL_PIXELFORMAT_RGB888));
    if (!offscreen) {
        Log::Error(std::string("No offscreen surface: ") + SDL_GetError());
        return false;
    }
    renderer.reset(SDL_CreateSoftwareRenderer(offscreen.get()));
    if (!renderer) {
        Log::Error(std::string("No software renderer: ") + SDL_GetError());
        return false;
    }
    Setup();
    return true;
}

// Asks SDL what it really made, since ForWindow may have fallen back to software. This has to run
// before any texture is created: TextureFrom, Mask and Glyphs choose their formats, colours and
// cache keys by the software flag.
void SdlRenderer::Setup() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || offscreen != nullptr;
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
}

// Members are destroyed after this body, so the SDL renderer still exists while its textures are
// released and the pictures are detached from it.
SdlRenderer::~SdlRenderer() {
    ReleaseCaches();
}

void SdlRenderer::ReleaseCaches() {
    // Textures that outlive this renderer must not point at its copies any more.
    for (auto& [key, copy] : textures) {
        // A picture drawn since by another renderer points at that renderer's copy, which must be
        // left alone. The weak pointer yields nothing for pictures that have already died.
        if (auto owner = copy.owner.lock(); owner && owner->gpuOwner == this) {
            owner->gpuHandle = nullptr;
            owner->gpuOwner = nullptr;
            owner->gpuVersion = 0;
        }
    }
    textures.clear();
    masks.clear();
    white.reset();
    // The index holds iterators into the list, so the two are emptied together, and the byte count
    // with them.
    glyphIndex.clear();
    glyphRuns.clear();
    glyphBytes = 0;
}

std::string SdlRenderer::Name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer.get(), &info) != 0 || info.name == nullptr) {
        return "unknown";
    }
    return info.name;
}

// Asked of SDL on every call, so a resized window reports its new size.
int SdlRenderer::PixelWidth() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    return w;
}

int SdlRenderer::PixelHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    return h;
}

// Sets the mapping from canvas units to pixels that ToPixels uses, with a scale of zero or less
// replaced by 1. Clips and fades left over from an unbalanced push in the previous frame are
// dropped here.
void SdlRenderer::BeginFrame(float pixelsPerUnit, Vec2 canvasOrigin, Color background) {
    scale = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    origin = canvasOrigin;
    clips.clear();
    clipEmpty = false;
    alphas.clear();
    alpha = 1;
    // SDL holds its own clip rectangle apart from the stack, so emptying the stack alone would
    // leave the old clip in force.
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    SDL_SetRenderDrawColor(renderer.get(), background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer.get());
    // The counter goes up first, so the sweep falls on counts of 30, 60, 90 and so on.
    if (++frame % kSweepEveryFrames == 0) {
        SweepDeadTextures();
    }
}

void SdlRenderer::Present() {
    if (window != nullptr) {
        SDL_RenderPresent(renderer.get());
    } else {
        // SDL queues drawing commands. Without a window there is nothing to show, but the flush
        // makes the queued drawing reach the offscreen surface.
        SDL_RenderFlush(renderer.get());
    }
}

// Copies the whole output, with the bytes of each pixel in the order red, green, blue, alpha on
// any machine. The caller owns the surface; null means it could not be made or filled.
SurfacePtr SdlRenderer::ReadPixels() {
    int w = PixelWidth();
    int h = PixelHeight();
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!pixels) {
        return nullptr;
    }
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    int failed = SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                      pixels->pixels, pixels->pitch);
    // Puts back the clip of the stack's top before the result is looked at, so drawing can go on
    // after a failed read as well as a good one.
    ApplyClip();
    if (failed != 0) {
        Log::Error(std::string("Reading the frame back failed: ") + SDL_GetError());
        return nullptr;
    }
    return pixels;
}

// At 1.5 pixels per unit and origin 0, two one-unit boxes side by side have edges at 0, 1.5 and 3,
// which round to 0, 2 and 3. The first is two pixels wide and the second one; rounding the sizes
// would make both two wide and overlap them. Right and bottom edges are exclusive.
SdlRenderer::PixelRect SdlRenderer::ToPixels(const Rect& rect) const {
    // Both edges rounded (not the size), so neighbouring rectangles meet without seams.
    return {Round(origin.x + rect.x * scale), Round(origin.y + rect.y * scale),
            Round(origin.x + (rect.x + rect.width) * scale),
            Round(origin.y + (rect.y + rect.height) * scale)};
}

// Applies the product of the pushed fades to alpha alone. Under a fade of 0.5 an alpha of 128
// becomes 64.
Color SdlRenderer::Faded(Color color) const {
    return {color.r, color.g, color.b, Scaled(color.a, alpha)};
}

void SdlRenderer::ApplyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        return;
    }
    const PixelRect& top = clips.back();
    // Nested clips that do not meet leave a right edge to the left of the left one. That becomes
    // size 0 here, and clipEmpty tells the drawing methods to skip their work.
    SDL_Rect r{top.x0, top.y0, std::max(0, top.Width()), std::max(0, top.Height())};
    SDL_RenderSetClipRect(renderer.get(), &r);
}

// Each entry is stored already cut to the one below it, so the top alone describes the whole
// nesting. With an outer clip from 0 to 100, pushing 80 to 150 stores 80 to 100.
void SdlRenderer::PushClip(const Rect& rect) {
    PixelRect r = ToPixels(rect);
    if (!clips.empty()) {
        const PixelRect& outer = clips.back();
        r = {std::max(r.x0, outer.x0), std::max(r.y0, outer.y0), std::min(r.x1, outer.x1),
             std::min(r.y1, outer.y1)};
    }
    clips.push_back(r);
    clipEmpty = r.Empty();
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (clips.empty()) {
        return;
    }
    clips.pop_back();
    // Worked out again from the new top, because the enclosing clip may be empty too.
    clipEmpty = !clips.empty() && clips.back().Empty();
    ApplyClip();
}

void SdlRenderer::PushAlpha(float value) {
    // Saves the product so far, not the new factor, so PopAlpha restores it exactly. Dividing the
    // factor out again would be impossible after a fade of 0. Two nested fades of 0.5 give 0.25.
    alphas.push_back(alpha);
    alpha *= std::clamp(value, 0.0f, 1.0f);
}

void SdlRenderer::PopAlpha() {
    if (alphas.empty()) {
        return;
    }
    alpha = alphas.back();
    alphas.pop_back();
}

// Edges that merely touch do not count: a box ending at x = 10 is hidden by a clip starting at 10.
// With no clip pushed, any non-empty box counts as visible, even outside the target.
bool SdlRenderer::Visible(const PixelRect& r) const {
    if (r.Empty() || clipEmpty) {
        return false;
    }
    if (!clips.empty()) {
        const PixelRect& c = clips.back();
        return r.x1 > c.x0 && r.x0 < c.x1 && r.y1 > c.y0 && r.y0 < c.y1;
    }
    return true;
}

void SdlRenderer::FillPixels(int x, int y, int w, int h, Color color) {
    // DrawRoundedPieces relies on this: its strips between corners may come out with no width or
    // height.
    if (w <= 0 || h <= 0) {
        return;
    }
    SDL_Rect r{x, y, w, h};
    // On a GPU a fill is a tinted copy of white: a software GL driver then draws every fill,
    // picture and line of text with one pipeline instead of building one for fills as well.
    if (SDL_Texture* white = software ? nullptr : WhiteTexture()) {
        Modulate(white, color);
        SDL_RenderCopy(renderer.get(), white, nullptr, &r);
        return;
    }
    // Also reached on a GPU when the white texture could not be made.
    SDL_SetRenderDrawColor(renderer.get(), color.r, color.g, color.b, color.a);
    // Opaque fills need no blending; the software renderer then fills at memset speed.
    SDL_SetRenderDrawBlendMode(renderer.get(),
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRect(renderer.get(), &r);
}

// Made at the first fill and kept until ReleaseCaches. After a failure the pointer stays empty, so
// the next fill tries again.
SDL_Texture* SdlRenderer::WhiteTexture() {
    if (!white) {
        // Not a power of two wide, like nearly every line of text, so both share a pipeline.
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32));
        if (!surface) {
            return nullptr;
        }
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        white = TextureFrom(surface.get());
    }
    return white.get();
}

// Returns a picture of four rounded corners from the cache, made on first use. The cache owns it
// and a later call may empty the cache, so the pointer is for immediate use, not for keeping.
SDL_Texture* SdlRenderer::Mask(bool stroke, float radius, int thickness, Color colour) {
    // Radii are kept in quarter pixels so that close values share a mask: 6.3 becomes 25 quarters,
    // or 6.25. The limits here and on the thickness match the room in the key: bit 63 for stroke,
    // 23 bits from bit 40 for the radius, 16 from bit 24 for the thickness, and the low 24 for the
    // colour. Alpha is left out, as it is applied when the mask is drawn.
    int quarters = std::clamp(Round(radius * 4), 0, (1 << 23) - 1);
    thickness = stroke ? std::clamp(thickness, 0, 0xFFFF) : 0;
    // Coloured masks in software, white ones (tinted when drawn) on a GPU; see Glyphs.
    Color ink = software ? colour : Color{255, 255, 255, 255};
    std::uint64_t key =
        (static_cast<std::uint64_t>(stroke) << 63) | (static_cast<std::uint64_t>(quarters) << 40) |
        (static_cast<std::uint64_t>(thickness) << 24) | (static_cast<std::uint64_t>(ink.r) << 16) |
        (static_cast<std::uint64_t>(ink.g) << 8) | ink.b;
    if (auto it = masks.find(key); it != masks.end()) {
        return it->second.get();
    }
    if (masks.size() >= kMaxMasks) {
        masks.clear();
    }
    float r = quarters / 4.0f;
    // A stroke thicker than its radius needs room for the full thickness: radius 2 and thickness 6
    // give a box of 6. A fill needs just its radius, so 4.25 gives 5.
    int box = static_cast<int>(std::ceil(stroke ? std::max(r, static_cast<float>(thickness)) : r));
    // All four corners in one picture, drawn a quadrant at a time.
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, box * 2, box * 2, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return nullptr;
    }
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < box * 2; ++y) {
        for (int x = 0; x < box * 2; ++x) {
            // Distance from the pixel's centre to the nearest outer side, which mirrors one corner
            // into four. With a box of 4, columns 0 to 3 give 0.5 to 3.5 and columns 4 to 7 go
            // back from 3.5 to 0.5.
            float px = x < box ? x + 0.5f : box * 2 - x - 0.5f;
            float py = y < box ? y + 0.5f : box * 2 - y - 0.5f;
            float coverage = SurfaceTools::CornerCoverage(px, py, r, stroke ? thickness : 0);
            std::uint8_t* p = pixels + y * surface->pitch + x * 4;
            p[0] = ink.r;
            p[1] = ink.g;
            p[2] = ink.b;
            // The shape is in alpha alone. The colour is written even where coverage is 0, so
            // filtering at the edge does not mix in black.
            p[3] = static_cast<std::uint8_t>(Round(coverage * 255));
        }
    }
    SdlTexturePtr texture = TextureFrom(surface.get());
    if (!texture) {
        return nullptr;
    }
    SDL_Texture* raw = texture.get();
    masks.emplace(key, std::move(texture));
    return raw;
}

// Draws straight parts with FillPixels and corners from a mask. The pieces must not overlap,
// because a translucent colour would be blended twice there and show darker or lighter patches.
void SdlRenderer::DrawRoundedPieces(const PixelRect& r, float radius, int thickness, bool stroke,
                                    Color color) {
    int w = r.Width();
    int h = r.Height();
    int half = std::min(w, h) / 2;
    // A corner can take at most half the shorter side: a 10 by 4 box asked for radius 8 gets 2.
    radius = std::clamp(radius, 0.0f, static_cast<float>(half));
    if (stroke) {
        thickness = std::clamp(thickness, 1, std::max(1, half));
        // A line this thick leaves nothing inside, so the shape is drawn as a fill. For example, 3
        // pixels on each side use up a height of 6.
        if (thickness * 2 >= std::min(w, h)) {
            stroke = false;
        }
    }
    int box = static_cast<int>(
        std::ceil(stroke ? std::max(radius, static_cast<float>(thickness)) : radius));
    // Below an eighth of a pixel the radius rounds to zero quarters, and the corners are drawn
    // square without a mask.
    if (Round(radius * 4) == 0) {
        box = 0;
    }
    SDL_Texture* mask = box > 0 ? Mask(stroke, radius, thickness, color) : nullptr;
    // With no mask the shape is still drawn, with square corners.
    if (mask == nullptr) {
        box = 0;
    }
    if (stroke) {
        int t = thickness;
        int edge = std::max(box, t);
        if (box == 0) {
            FillPixels(r.x0, r.y0, w, t, color);
            FillPixels(r.x0, r.y1 - t, w, t, color);
            // The side strips start below the top one and stop above the bottom one, so the corner
            // pixels are painted once.
            FillPixels(r.x0, r.y0 + t, t, h - 2 * t, color);
            FillPixels(r.x1 - t, r.y0 + t, t, h - 2 * t, color);
            return;
        }
        FillPixels(r.x0 + edge, r.y0, w - 2 * edge, t, color);
        FillPixels(r.x0 + edge, r.y1 - t, w - 2 * edge, t, color);
        FillPixels(r.x0, r.y0 + edge, t, h - 2 * edge, color);
        FillPixels(r.x1 - t, r.y0 + edge, t, h - 2 * edge, color);
    } else if (box == 0) {
        FillPixels(r.x0, r.y0, w, h, color);
        return;
    } else {
        // One full-height column between the corners, then the two sides between the upper and
        // lower corners.
        FillPixels(r.x0 + box, r.y0, w - 2 * box, h, color);
        FillPixels(r.x0, r.y0 + box, box, h - 2 * box, color);
        FillPixels(r.x1 - box, r.y0 + box, box, h - 2 * box, color);
    }
    // In software the mask's pixels already hold the colour, so just the alpha is applied. The
    // white GPU mask takes the whole colour here.
    Modulate(mask, software ? Color{255, 255, 255, color.a} : color);
    // Sources and targets are in the same order: top left, top right, bottom left, bottom right.
    const SDL_Rect sources[4] = {
        {0, 0, box, box}, {box, 0, box, box}, {0, box, box, box}, {box, box, box, box}};
    const SDL_Rect targets[4] = {{r.x0, r.y0, box, box},
                                 {r.x1 - box, r.y0, box, box},
                                 {r.x0, r.y1 - box, box, box},
                                 {r.x1 - box, r.y1 - box, box, box}};
    for (int i = 0; i < 4; ++i) {
        SDL_RenderCopy(renderer.get(), mask, &sources[i], &targets[i]);
    }
}

void SdlRenderer::FillRect(const Rect& rect, Color color, float cornerRadius) {
    PixelRect r = ToPixels(rect);
    Color c = Faded(color);
    if (c.a == 0 || !Visible(r)) {
        return;
    }
    DrawRoundedPieces(r, cornerRadius * scale, 0, false, c);
}

void SdlRenderer::StrokeRect(const Rect& rect, Color color, float thickness, float cornerRadius) {
    PixelRect r = ToPixels(rect);
    Color c = Faded(color);
    if (c.a == 0 || thickness <= 0 || !Visible(r)) {
        return;
    }
    // A line never vanishes through scaling: 1 unit at 0.3 pixels per unit would round to 0 and is
    // drawn 1 pixel thick. It lies inside the rectangle's edges.
    DrawRoundedPieces(r, cornerRadius * scale, std::max(1, Round(thickness * scale)), true, c);
}

// Makes a texture from the surface's pixels, for glyphs, masks, white and rounded copies. The
// surface stays the caller's, and null means failure.
SdlTexturePtr SdlRenderer::TextureFrom(SDL_Surface* surface) {
    if (software) {
        SdlTexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), surface));
        if (texture) {
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            // These are all copied pixel for pixel; nearest is the cheaper blit.
            SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
        }
        return texture;
    }
    // A software GL driver (llvmpipe) compiles a pipeline for each format, filter and blend
    // mode it meets, a few milliseconds each, so on a GPU every texture is RGBA32, linear and
    // blended like the pictures (glyphs and masks are drawn pixel for pixel, where linear is
    // exact).
    SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) {
            return nullptr;
        }
        // The local pointer now refers to the converted surface, which its handle keeps alive
        // until the upload is done.
        surface = converted.get();
    }
    SdlTexturePtr texture(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, surface->w, surface->h));
    if (!texture) {
        return nullptr;
    }
    // Some surfaces, such as run-length encoded ones, have readable pixels only while locked.
    SDL_LockSurface(surface);
    SDL_UpdateTexture(texture.get(), nullptr, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// Finds or creates this renderer's copy of a picture and brings it up to date. The picture's own
// handle is the short way to the copy; the map is used when that handle is empty or belongs to
// another renderer. Null means there is nothing to draw.
SdlRenderer::GpuCopy* SdlRenderer::Upload(const std::shared_ptr<Texture>& texture) {
    SDL_Surface* surface = texture->Surface();
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        return nullptr;
    }
    GpuCopy* copy = nullptr;
    if (texture->gpuOwner == this && texture->gpuHandle != nullptr) {
        copy = static_cast<GpuCopy*>(texture->gpuHandle);
    } else {
        // Headless runs begin frames only for screenshots, so the cache is swept as it grows.
        if (textures.size() >= sweepAt) {
            SweepDeadTextures();
            // The next sweep waits until the cache has doubled, which keeps its cost small per
            // picture added. With 100 survivors it comes at 200 entries, with 10 at 64.
            sweepAt = std::max<std::size_t>(64, textures.size() * 2);
        }
        // Taken after the sweep, which would erase a new slot because it has no owner yet.
        GpuCopy& slot = textures[texture.get()];
        // An entry left by a dead texture at the same address is stale.
        if (slot.owner.lock() != texture) {
            slot = GpuCopy{};
            slot.owner = texture;
        }
        copy = &slot;
        texture->gpuOwner = this;
        // The picture keeps a bare pointer to the map entry, so entries must stay where they are
        // while the map grows.
        texture->gpuHandle = copy;
    }
    // An unchanged picture stops here, with no pixels copied.
    if (copy->texture && copy->version == texture->Version()) {
        return copy;
    }
    if (!copy->texture || copy->width != surface->w || copy->height != surface->h ||
        copy->streaming != texture->streaming) {
        // A new version of the same size and access kind reuses its texture, so a changing picture
        // does not allocate one per frame.
        copy->texture.reset(SDL_CreateTexture(
            renderer.get(), SDL_PIXELFORMAT_RGBA32,
            texture->streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, surface->w,
            surface->h));
        if (!copy->texture) {
            // The copy is left without a texture, so the next draw tries again.
            Log::Warning(std::string("A picture did not upload: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(copy->texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy->texture.get(), SDL_ScaleModeLinear);
        copy->width = surface->w;
        copy->height = surface->h;
        copy->streaming = texture->streaming;
    }
    SDL_LockSurface(surface);
    if (copy->streaming) {
        CopyIntoStreaming(copy->texture.get(), surface);
    } else {
        // No conversion takes place on this path or the streaming one, so the surface has to hold
        // RGBA32 pixels already.
        SDL_UpdateTexture(copy->texture.get(), nullptr, surface->pixels, surface->pitch);
    }
    SDL_UnlockSurface(surface);
    copy->version = texture->Version();
    texture->gpuVersion = copy->version;
    return copy;
}

SDL_Texture* SdlRenderer::RoundedCopy(const std::shared_ptr<Texture>& texture, GpuCopy& copy,
                                      Rect uv, int width, int height, float radius) {
    // Compared in quarter pixels, as a float radius that differs by a hair would otherwise miss
    // the copy already made.
    int quarters = Round(radius * 4);
    for (Rounded& rounded : copy.rounded) {
        if (rounded.width == width && rounded.height == height &&
            rounded.radiusQuarters == quarters && rounded.uv == uv &&
            rounded.version == texture->Version()) {
            return rounded.texture.get();
        }
    }
    SDL_Surface* surface = texture->Surface();
    // From fractions of the picture to its pixels: a uv.x of 0.25 in a picture 200 wide starts at
    // 50. At least one pixel is taken, so a very thin part does not become empty.
    SDL_Rect part{Round(uv.x * surface->w), Round(uv.y * surface->h),
                  std::max(1, Round(uv.width * surface->w)),
                  std::max(1, Round(uv.height * surface->h))};
    // The corners are cut at the size drawn, so their edges stay one pixel soft.
    SurfacePtr scaled = SurfaceTools::Scale(surface, &part, width, height);
    if (!scaled) {
        return nullptr;
    }
    SurfaceTools::RoundCorners(scaled.get(), quarters / 4.0f);
    SdlTexturePtr gpu = TextureFrom(scaled.get());
    if (!gpu) {
        return nullptr;
    }
    // A rounded copy may be drawn turned, where the filter shows: it keeps nearest sampling.
    SDL_SetTextureScaleMode(gpu.get(), SDL_ScaleModeNearest);
    // The front entry is the one made longest ago, whether or not it was used recently. Copies of
    // older versions no longer match the search and leave the same way.
    if (copy.rounded.size() >= kRoundedCopiesPerTexture) {
        copy.rounded.erase(copy.rounded.begin());
    }
    copy.rounded.push_back({width, height, quarters, uv, texture->Version(), std::move(gpu)});
    return copy.rounded.back().texture.get();
}

void SdlRenderer::DrawTextured(SDL_Texture* texture, Rect uv, int textureWidth, int textureHeight,
                               const PixelRect& dest, Color tint, float radialFill,
                               float rotation) {
    Modulate(texture, tint);
    if (radialFill >= 1) {
        // Whole pictures go through SDL's rectangle copy, which takes its source in pixels, so the
        // fractions are multiplied out.
        SDL_Rect source{Round(uv.x * textureWidth), Round(uv.y * textureHeight),
                        std::max(1, Round(uv.width * textureWidth)),
                        std::max(1, Round(uv.height * textureHeight))};
        SDL_Rect target{dest.x0, dest.y0, dest.Width(), dest.Height()};
        if (rotation == 0) {
            SDL_RenderCopy(renderer.get(), texture, &source, &target);
        } else {
            // SDL takes the angle in degrees, clockwise, and with no centre given turns about the
            // middle of the target.
            SDL_RenderCopyEx(renderer.get(), texture, &source, &target, rotation, nullptr,
                             SDL_FLIP_NONE);
        }
        return;
    }
    // A fan from the centre, clockwise from twelve o'clock, through each corner passed.
    constexpr float kPi = 3.14159265358979f;
    float end = std::clamp(radialFill, 0.0f, 1.0f) * 2 * kPi;
    // Corners within the sweep become extra stops, so the outline follows the rectangle instead of
    // cutting across it. A fill of 0.25 ends at 1.57 and passes the corner at 0.79, which gives
    // two triangles and six vertices.
    std::vector<float> angles{0};
    for (float corner : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi}) {
        if (corner < end) {
            angles.push_back(corner);
        }
    }
    angles.push_back(end);
    float cx = (dest.x0 + dest.x1) / 2.0f;
    float cy = (dest.y0 + dest.y1) / 2.0f;
    float turn = rotation * kPi / 180;
    float cosTurn = std::cos(turn);
    float sinTurn = std::sin(turn);
    SDL_Color colour{tint.r, tint.g, tint.b, tint.a};
    // Takes a point as fractions of the rectangle and uses it for both position and texture
    // coordinate. The turn changes the position alone, so the picture rotates together with its
    // shape; y points down, which makes a positive angle clockwise as in SDL_RenderCopyEx.
    auto vertex = [&](float fx, float fy) {
        float x = dest.x0 + fx * dest.Width() - cx;
        float y = dest.y0 + fy * dest.Height() - cy;
        SDL_Vertex v;
        v.position = {cx + x * cosTurn - y * sinTurn, cy + x * sinTurn + y * cosTurn};
        v.color = colour;
        v.tex_coord = {uv.x + fx * uv.width, uv.y + fy * uv.height};
        return v;
    };
    std::vector<SDL_Vertex> vertices;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        for (float angle : {angles[i], angles[i + 1]}) {
            float dx = std::sin(angle);
            float dy = -std::cos(angle);
            // Stretches the direction until it meets the edge of the unit square. Straight up
            // gives 0.5 and the point (0.5, 0); at 45 degrees it is about 0.707 and the point is
            // the corner (1, 0). The divisor cannot be 0, since sine and cosine are never both 0.
            float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
            vertices.push_back(vertex(0.5f + dx * reach, 0.5f + dy * reach));
        }
        vertices.push_back(vertex(0.5f, 0.5f));
    }
    // Geometry takes colour from the vertices, not the texture's modulation.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer.get(), texture, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

void SdlRenderer::DrawTexture(const std::shared_ptr<Texture>& texture, const Rect& rect, Color tint,
                              float cornerRadius, float radialFill, float rotationDegrees) {
    if (!texture || radialFill <= 0) {
        return;
    }
    PixelRect dest = ToPixels(rect);
    Color c = Faded(tint);
    // A rotated picture reaches beyond its rectangle, so only unrotated ones are culled.
    if (c.a == 0 || dest.Empty() || clipEmpty || (rotationDegrees == 0 && !Visible(dest))) {
        return;
    }
    // Comes after the tests above, so a picture that is hidden or fully faded is not uploaded.
    GpuCopy* copy = Upload(texture);
    if (copy == nullptr) {
        return;
    }
    Rect full{0, 0, 1, 1};
    float radius = cornerRadius * scale;
    if (radius > 0) {
        SDL_Texture* rounded =
            RoundedCopy(texture, *copy, full, dest.Width(), dest.Height(), radius);
        // Rounded copies skip BlendFor: TextureFrom left them blended, which their transparent
        // corners need. If none could be made, the picture is drawn below with square corners.
        if (rounded != nullptr) {
            DrawTextured(rounded, full, dest.Width(), dest.Height(), dest, c, radialFill,
                         rotationDegrees);
            return;
        }
    }
    BlendFor(copy->texture.get(), *texture, c, software, rotationDegrees == 0 && radialFill >= 1);
    DrawTextured(copy->texture.get(), full, copy->width, copy->height, dest, c, radialFill,
                 rotationDegrees);
}

void SdlRenderer::DrawTextureRegion(const std::shared_ptr<Texture>& texture, const Rect& uv,
                                    const Rect& rect, Color tint, float cornerRadius) {
    if (!texture) {
        return;
    }
    PixelRect dest = ToPixels(rect);
    Color c = Faded(tint);
    if (c.a == 0 || !Visible(dest)) {
        return;
    }
    GpuCopy* copy = Upload(texture);
    if (copy == nullptr) {
        return;
    }
    Rect part{std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f),
              std::clamp(uv.width, 0.0f, 1.0f), std::clamp(uv.height, 0.0f, 1.0f)};
    float radius = cornerRadius * scale;
    if (radius > 0) {
        // The part is in the copy's cache key, so different regions of one picture get their own
        // rounded copies. The copy holds just that part, which is why it is then drawn with the
        // full range 0 to 1.
        SDL_Texture* rounded =
            RoundedCopy(texture, *copy, part, dest.Width(), dest.Height(), radius);
        if (rounded != nullptr) {
            DrawTextured(rounded, Rect{0, 0, 1, 1}, dest.Width(), dest.Height(), dest, c, 1, 0);
            return;
        }
    }
    BlendFor(copy->texture.get(), *texture, c, software);
    DrawTextured(copy->texture.get(), part, copy->width, copy->height, dest, c, 1, 0);
}

// Returns the rasterised line from the cache, or makes it. The pointer is good until the run is
// evicted or the caches are released, so it is used right away.
SdlRenderer::GlyphRun* SdlRenderer::Glyphs(const TextRun& run, int pixelSize, Color colour) {
    std::string key;
    key.reserve(run.text.size() + 8);
    // The style takes one character, the size follows, and the colon ends the numbers because the
    // text may itself start with a digit. In software, style 0 at 16 pixels in pure red gives
    // 016#16711680:Hi for the text Hi.
    key += static_cast<char>('0' + static_cast<int>(run.style));
    key += std::to_string(pixelSize);
    if (software) {
        key += '#';
        key += std::to_string((colour.r << 16) | (colour.g << 8) | colour.b);
    }
    key += ':';
    key += run.text;
    if (auto it = glyphIndex.find(key); it != glyphIndex.end()) {
        // Moves the run to the front as the latest used. Splicing keeps list iterators valid, so
        // the index needs no update.
        glyphRuns.splice(glyphRuns.begin(), glyphRuns, it->second);
        return &*it->second;
    }
    TTF_Font* font = FontLibrary::Instance().Get(run.style, pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    // A GPU colours white glyphs for free, so one copy serves every colour; software
    // blending is several times faster without colour modulation, so there each colour
    // gets its own copy.
    SDL_Color ink =
        software ? SDL_Color{colour.r, colour.g, colour.b, 255} : SDL_Color{255, 255, 255, 255};
    // The ink is opaque; fading is applied when the line is drawn. A text that fades out therefore
    // reuses one raster instead of making one per step.
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, run.text.c_str(), ink));
    if (!surface) {
        return nullptr;
    }
    SdlTexturePtr texture = TextureFrom(surface.get());
    if (!texture) {
        return nullptr;
    }
    GlyphRun entry;
    // The list keeps its own copy of the key, so that eviction can find the index entry from the
    // run.
    entry.key = key;
    entry.width = surface->w;
    entry.height = surface->h;
    entry.bytes = static_cast<std::size_t>(surface->w) * surface->h * 4;
    entry.texture = std::move(texture);
    glyphBytes += entry.bytes;
    glyphRuns.push_front(std::move(entry));
    glyphIndex.emplace(std::move(key), glyphRuns.begin());
    // Never evict the run just made, even when it alone is over budget.
    while (glyphBytes > kGlyphBudgetBytes && glyphRuns.size() > 1) {
        glyphBytes -= glyphRuns.back().bytes;
        // Erased before the run is popped, because the key being looked up lives inside that run.
        glyphIndex.erase(glyphRuns.back().key);
        glyphRuns.pop_back();
    }
    return &glyphRuns.front();
}

// The origin given here is the layout's place in canvas units and hides the member of the same
// name, which ToPixels adds later.
void SdlRenderer::DrawText(const TextLayout& layout, Vec2 origin, Color defaultColor) {
    if (clipEmpty) {
        return;
    }
    for (const TextRun& run : layout.runs) {
        Vec2 at = origin + run.position;
        PixelRect box = ToPixels(Rect{at.x, at.y, run.width, run.height});
        if (!Visible(box)) {
            continue;
        }
        // A run with its own colour still follows the default's alpha: 200 under a default alpha
        // of 128 becomes 100.
        Color colour = run.hasColor ? Color{run.color.r, run.color.g, run.color.b,
                                            Scaled(run.color.a, defaultColor.a / 255.0f)}
                                    : defaultColor;
        if (run.spriteIndex >= 0) {
            if (auto sprite = Fonts::Instance().Sprite(run.spriteIndex)) {
                // White leaves a sprite's own colours as they are, unless the run asks for a tint.
                // DrawTexture applies the current fade itself, so the tint is passed unfaded;
                // otherwise the fade would count twice.
                Color tint = run.hasColor ? colour : Color{255, 255, 255, defaultColor.a};
                DrawTexture(sprite, Rect{at.x, at.y, run.width, run.height}, tint);
            }
            continue;
        }
        if (run.text.empty()) {
            continue;
        }
        Color c = Faded(colour);
        if (c.a == 0) {
            continue;
        }
        // Text is rasterised at the size it is drawn, so a font size of 14 at 1.5 pixels per unit
        // is made at 21.
        GlyphRun* glyphs = Glyphs(run, std::max(1, Round(run.fontSize * scale)), c);
        if (glyphs == nullptr) {
            continue;
        }
        Modulate(glyphs->texture.get(), software ? Color{255, 255, 255, c.a} : c);
        // The raster's own size is used, not the layout's box, so glyphs are copied pixel for
        // pixel and stay sharp.
        SDL_Rect target{box.x0, box.y0, glyphs->width, glyphs->height};
        SDL_RenderCopy(renderer.get(), glyphs->texture.get(), nullptr, &target);
    }
}

// Frees the copies of pictures that no longer exist, rounded ones included. Entries of living
// pictures stay, because those pictures may hold pointers to them.
void SdlRenderer::SweepDeadTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
