#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/DrawContext.h"

namespace platform {

// A DrawContext that draws nothing and sums up every call into a hash, so the scene
// renderer can tell whether a frame would look like the one before without drawing it.
class DrawCallHasher : public DrawContext {
public:
    void Reset(std::uint64_t seed = 0);
    std::uint64_t Hash() const { return hash; }
    std::uint64_t CallCount() const { return calls; }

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

private:
    void Mix(std::uint64_t value);
    void Mix(float value);
    void Mix(const Rect& rect);
    void Mix(Color color);
    void MixTexture(const std::shared_ptr<Texture>& texture);

    std::uint64_t hash = 0;
    std::uint64_t calls = 0;
};

}  // namespace platform
