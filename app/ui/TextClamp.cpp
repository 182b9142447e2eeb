#include "ui/TextClamp.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kEllipsis = "\u2026";
// Layout heights and box heights are both rounded a little; a text that fits by this much
// counts as fitting.
constexpr float kTolerance = 0.5f;

// The words of `text` with the spaces before each, so that joining a prefix gives the text's
// own start.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', text.find_first_not_of(' ', start));
        if (end == std::string::npos) {
            end = text.size();
        }
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// The first `count` words ending with the ellipsis; a comma or a colon before it goes.
std::string Shortened(const std::vector<std::string>& words, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += words[i];
    }
    while (!text.empty() && std::string(" ,;:-\u2014").find(text.back()) != std::string::npos) {
        text.pop_back();
    }
    return text + kEllipsis;
}

}  // namespace

void TextClamp::SetText(std::string value) {
    if (hasFull && value == full) {
        return;
    }
    full = std::move(value);
    hasFull = true;
    clamped = false;
    dirty = true;
    // The whole text until it is fitted, so what is read and looked for is the text.
    if (auto* label = GetObject().GetComponent<platform::Text>()) {
        label->SetText(full);
    }
}

void TextClamp::OnCreated() {
    if (!hasFull) {
        if (auto* label = GetObject().GetComponent<platform::Text>()) {
            full = label->GetText();
            hasFull = true;
        }
    }
}

void TextClamp::OnLayoutChanged() {
    dirty = true;
}

void TextClamp::OnFrame() {
    if (!dirty) {
        return;
    }
    auto* label = GetObject().GetComponent<platform::Text>();
    auto* rect = GetObject().GetComponent<platform::RectTransform>();
    if (label == nullptr || rect == nullptr) {
        dirty = false;
        return;
    }
    const platform::Rect world = rect->WorldRect();
    const platform::Vec2 canvas = platform::Canvas::CanvasSize();
    const bool onScreen = world.y < canvas.y && world.y + world.height > 0 && world.x < canvas.x &&
                          world.x + world.width > 0;
    if (!onScreen || world.width <= 0) {
        return;  // fitted once it scrolls into view
    }
    Fit(*label, rect->Size());
    dirty = false;
}

void TextClamp::Fit(platform::Text& label, platform::Vec2 box) {
    label.SetText(full);
    clamped = false;
    if (!label.Wraps() || label.PreferredHeightAt(box.x) <= box.y + kTolerance) {
        return;
    }
    const std::vector<std::string> words = Words(full);
    if (words.size() < 2) {
        return;  // one word: its own overflow rule (shrink or ellipsis) applies
    }
    // The most words that fit with the ellipsis; one at least.
    std::size_t low = 1;
    std::size_t high = words.size() - 1;
    std::size_t best = 1;
    while (low <= high) {
        const std::size_t mid = (low + high) / 2;
        label.SetText(Shortened(words, mid));
        if (label.PreferredHeightAt(box.x) <= box.y + kTolerance) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    label.SetText(Shortened(words, best));
    clamped = true;
}
