/*
 * Folds each call into one running 64-bit value: first a tag for the kind of call, then its
 * arguments in a fixed order. Every step starts from the hash so far, so the order of calls counts
 * as well as their content. Reset begins a new sum, and two sums are comparable only when they
 * began with the same seed. Texture addresses and std::hash go in, so a hash has meaning only
 * within the running process.
 */
#include "platform/render/DrawCallHasher.h"

#include <bit>
#include <string_view>

#include "platform/render/TextLayout.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// Mixed in ahead of the arguments, so calls with alike arguments stay apart; PopClip and PopAlpha
// have none and differ by tag alone.
enum class Call : std::uint64_t {
    Fill = 1,
    Stroke,
    Texture,
    Region,
    Text,
    PushClip,
    PopClip,
    PushAlpha,
    PopAlpha
};

}  // namespace

void DrawCallHasher::Reset(std::uint64_t seed) {
    hash = 0x9E3779B97F4A7C15ull ^ seed;
    calls = 0;
}

void DrawCallHasher::Mix(std::uint64_t value) {
    // splitmix64 step: cheap, and every input bit reaches every output bit.
    hash += value + 0x9E3779B97F4A7C15ull;
    std::uint64_t z = hash;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    hash = z ^ (z >> 31);
}

// Hashes the bit pattern, not the numeric value: 0.0 and -0.0 compare equal but count as a
// difference here.
void DrawCallHasher::Mix(float value) {
    Mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)));
}

void DrawCallHasher::Mix(const Rect& rect) {
    Mix(rect.x);
    Mix(rect.y);
    Mix(rect.width);
    Mix(rect.height);
}

// Packs the channels into one step, red in the lowest byte: r 255, g 128, b 0, a 255 gives
// 0xFF0080FF.
void DrawCallHasher::Mix(Color color) {
    Mix(static_cast<std::uint64_t>(color.r) | static_cast<std::uint64_t>(color.g) << 8 |
        static_cast<std::uint64_t>(color.b) << 16 | static_cast<std::uint64_t>(color.a) << 24);
}

void DrawCallHasher::MixTexture(const std::shared_ptr<Texture>& texture) {
    // The address tells pictures apart and the version tells a changed one (a video frame).
    Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(texture.get())));
    // A null texture mixes address 0 and version 0, so it needs no special case in the callers.
    Mix(texture ? texture->Version() : 0);
}

void DrawCallHasher::FillRect(const Rect& rect, Color color, float cornerRadius) {
    ++calls;
    Mix(static_cast<std::uint64_t>(Call::Fill));
    Mix(rect);
    Mix(color);
    Mix(cornerRadius);
}

void DrawCallHasher::StrokeRect(const Rect& rect, Color color, float thickness,
                                float cornerRadius) {
    ++calls;
    Mix(static_cast<std::uint64_t>(Call::Stroke));
    Mix(rect);
    Mix(color);
    Mix(thickness);
    Mix(cornerRadius);
}

void DrawCallHasher::DrawTexture(const std::shared_ptr<Texture>& texture, const Rect& rect,
                                 Color tint, float cornerRadius, float radialFill,
                                 float rotationDegrees) {
    ++calls;
    Mix(static_cast<std::uint64_t>(Call::Texture));
    MixTexture(texture);
    Mix(rect);
    Mix(tint);
    Mix(cornerRadius);
    Mix(radialFill);
    Mix(rotationDegrees);
}

// Overridden because the base version drops `uv` and forwards to DrawTexture, which would make two
// crops of one picture hash alike.
void DrawCallHasher::DrawTextureRegion(const std::shared_ptr<Texture>& texture, const Rect& uv,
                                       const Rect& rect, Color tint, float cornerRadius) {
    ++calls;
    Mix(static_cast<std::uint64_t>(Call::Region));
    MixTexture(texture);
    Mix(uv);
    Mix(rect);
    Mix(tint);
    Mix(cornerRadius);
}

void DrawCallHasher::DrawText(const TextLayout& layout, Vec2 origin, Color defaultColor) {
    ++calls;
    Mix(static_cast<std::uint64_t>(Call::Text));
    Mix(origin.x);
    Mix(origin.y);
    Mix(defaultColor);
    for (const TextRun& run : layout.runs) {
        Mix(static_cast<std::uint64_t>(std::hash<std::string_view>{}(run.text)));
        Mix(static_cast<std::uint64_t>(run.spriteIndex + 1));
        Mix(run.position.x);
        Mix(run.position.y);
        Mix(run.fontSize);
        Mix(static_cast<std::uint64_t>(run.style));
        // A run without its own colour mixes a fixed value, so whatever is left in run.color
        // cannot alter the hash; the default colour is already in.
        Mix(run.hasColor ? run.color : Color{0, 0, 0, 0});
    }
}

// Clip and alpha calls change the hash but not CallCount: PushClip, FillRect, PopClip counts as
// one call.
void DrawCallHasher::PushClip(const Rect& rect) {
    Mix(static_cast<std::uint64_t>(Call::PushClip));
    Mix(rect);
}

void DrawCallHasher::PopClip() {
    Mix(static_cast<std::uint64_t>(Call::PopClip));
}

void DrawCallHasher::PushAlpha(float alpha) {
    Mix(static_cast<std::uint64_t>(Call::PushAlpha));
    Mix(alpha);
}

void DrawCallHasher::PopAlpha() {
    Mix(static_cast<std::uint64_t>(Call::PopAlpha));
}

}  // namespace platform
