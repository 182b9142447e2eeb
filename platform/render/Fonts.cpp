/*
 * Answers requests for text layouts, text sizes, font files and inline sprites by calling on the
 * other render classes. Layout packs its arguments into one key and looks it up in a process-wide
 * LayoutCache; on a miss it parses the text into spans, runs a TextLayouter over them and stores
 * the result. Measure goes straight to TextLayouter and bypasses that cache, while the sprite
 * table belongs to the single Fonts instance.
 */
#include "platform/render/Fonts.h"

#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/LayoutCache.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayouter.h"

namespace platform {

namespace {

// Enough for every label of a long list and its neighbours; a layout is a few hundred bytes.
constexpr std::size_t kCachedLayouts = 4096;

LayoutCache& Cache() {
    static LayoutCache cache(kCachedLayouts);
    return cache;
}

// Copies the raw bytes of a value, so T must be trivially copyable. Floats therefore match by bit
// pattern: 0.0 and -0.0 give different keys.
template <class T>
void AppendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

}  // namespace

Fonts& Fonts::Instance() {
    static Fonts fonts;
    return fonts;
}

TextLayout Fonts::Layout(const std::string& richText, bool richTextEnabled, float fontSize,
                         FontStyle style, TextAlignment alignment, bool wrap, float lineSpacing,
                         float boxWidth, float boxHeight, WordOverflow overflow) {
    // Each argument that shapes the layout must be in the key, or one call would get another's
    // result. The fixed-size values come before the text, so its varying length cannot blur where
    // a field ends.
    std::string key;
    key.reserve(richText.size() + 32);
    AppendBytes(key, richTextEnabled);
    AppendBytes(key, fontSize);
    AppendBytes(key, style);
    AppendBytes(key, alignment);
    AppendBytes(key, wrap);
    AppendBytes(key, lineSpacing);
    AppendBytes(key, boxWidth);
    AppendBytes(key, boxHeight);
    AppendBytes(key, overflow);
    key += richText;
    LayoutCache& cache = Cache();
    if (const TextLayout* cached = cache.Find(key)) {
        return *cached;
    }
    TextLayouter::Settings settings;
    // A size of zero or below is laid out at 1; the key keeps the size as it was passed.
    settings.fontSize = fontSize > 0 ? fontSize : 1;
    settings.style = style;
    settings.alignment = alignment;
    settings.wrap = wrap;
    settings.lineSpacing = lineSpacing;
    settings.boxWidth = boxWidth;
    settings.boxHeight = boxHeight;
    settings.overflow = overflow;
    TextLayouter layouter(settings);
    return cache.Put(key, layouter.Layout(RichText::Parse(richText, richTextEnabled)));
}

Vec2 Fonts::Measure(const std::string& text, float fontSize, FontStyle style) {
    return {TextLayouter::TextWidth(text, style, fontSize),
            TextLayouter::FontMetrics(style, fontSize).Height()};
}

std::string Fonts::FontFile(FontStyle style) {
    return FontLibrary::Instance().File(style);
}

bool Fonts::Available() {
    return FontLibrary::Instance().Available();
}

void Fonts::SetSprite(int index, std::shared_ptr<Texture> texture) {
    // A null texture removes the entry, so Sprite returns null for that index again.
    if (texture) {
        sprites[index] = std::move(texture);
    } else {
        sprites.erase(index);
    }
}

std::shared_ptr<Texture> Fonts::Sprite(int index) const {
    auto it = sprites.find(index);
    return it != sprites.end() ? it->second : nullptr;
}

}  // namespace platform
