#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform {

class Texture;
class TextLayout;

// What widgets draw with, in canvas units; the renderer maps them to pixels.
class DrawContext {
public:
    virtual ~DrawContext() = default;

    // Anti-aliased rounded rectangle (radius 0: sharp corners).
    virtual void FillRect(const Rect& rect, Color color, float cornerRadius = 0) = 0;
    virtual void StrokeRect(const Rect& rect, Color color, float thickness,
                            float cornerRadius = 0) = 0;
    // `fill` in [0, 1]: a radial fill clockwise from the top (1 is the full picture).
    virtual void DrawTexture(const std::shared_ptr<Texture>& texture, const Rect& rect, Color tint,
                             float cornerRadius = 0, float radialFill = 1,
                             float rotationDegrees = 0) = 0;
    // Part of a texture: `uv` is the source rectangle in fractions of the texture
    // (0,0 top left, 1,1 bottom right), e.g. a centred crop that fills without distortion.
    virtual void DrawTextureRegion(const std::shared_ptr<Texture>& texture, const Rect& uv,
                                   const Rect& rect, Color tint, float cornerRadius = 0) {
        (void)uv;
        DrawTexture(texture, rect, tint, cornerRadius);
    }
    virtual void DrawText(const TextLayout& layout, Vec2 origin, Color defaultColor) = 0;

    // Clipping by masks: nested clips intersect.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;
    // Alpha applied on top of every colour (fades).
    virtual void PushAlpha(float alpha) = 0;
    virtual void PopAlpha() = 0;
};

}  // namespace platform
