#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

struct CanvasRoot {
    const Object* object;
    int sortOrder;
};

// Outermost canvases only: a canvas inside another draws as part of its parent's tree.
void FindCanvases(const Object& object, std::vector<CanvasRoot>& out) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
        return;
    }
    if (Canvas* canvas = object.GetComponent<Canvas>()) {
        out.push_back({&object, canvas->sortOrder});
        return;
    }
    for (const auto& child : object.Children()) {
        FindCanvases(*child, out);
    }
}

}  // namespace

SceneRenderer::SceneRenderer(SdlRenderer& target) : target(target) {}

void SceneRenderer::Install(Engine& engine) {
    std::weak_ptr<bool> token = alive;
    engine.AddStage(FrameStage::Render, [this, token] {
        if (!token.expired()) {
            RenderFrame();
        }
    });
}

void SceneRenderer::DrawObject(const Object& object, DrawContext& context) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
        return;
    }
    const auto& components = object.Components();
    // Borders go over the object's other graphics, whatever order they were added in.
    bool hasOutline = false;
    for (const auto& component : components) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic == nullptr || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        if (dynamic_cast<Outline*>(graphic) != nullptr) {
            hasOutline = true;
            continue;
        }
        graphic->Draw(context);
    }
    if (hasOutline) {
        for (const auto& component : components) {
            auto* outline = dynamic_cast<Outline*>(component.get());
            if (outline != nullptr && outline->IsActiveAndEnabled()) {
                outline->Draw(context);
            }
        }
    }
    bool clipped = false;
    if (Mask* mask = object.GetComponent<Mask>(); mask != nullptr && mask->IsActiveAndEnabled()) {
        if (RectTransform* rect = object.GetComponent<RectTransform>()) {
            context.PushClip(rect->WorldRect());
            clipped = true;
        }
    }
    const auto& children = object.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        DrawObject(*children[i], context);
    }
    if (clipped) {
        context.PopClip();
    }
}

void SceneRenderer::DrawTree(DrawContext& context) {
    std::vector<CanvasRoot> canvases;
    for (Object* root : World::Instance().Roots()) {
        FindCanvases(*root, canvases);
    }
    std::stable_sort(
        canvases.begin(), canvases.end(),
        [](const CanvasRoot& a, const CanvasRoot& b) { return a.sortOrder < b.sortOrder; });
    for (const CanvasRoot& canvas : canvases) {
        DrawObject(*canvas.object, context);
    }
}

void SceneRenderer::MatchScreenSize() {
    if (target.IsOffscreen() &&
        (target.PixelWidth() != Screen::width() || target.PixelHeight() != Screen::height())) {
        target.ResizeOffscreen(Screen::width(), Screen::height());
        invalid = true;
    }
}

bool SceneRenderer::Draw(bool force) {
    MatchScreenSize();
    float scale = Canvas::ScaleFactor();
    // The output size and scale are part of what a frame looks like.
    hasher.Reset((static_cast<std::uint64_t>(target.PixelWidth()) << 32) ^
                 (static_cast<std::uint64_t>(target.PixelHeight()) << 16) ^
                 std::bit_cast<std::uint32_t>(scale));
    DrawTree(hasher);
    stats.drawCalls = hasher.CallCount();
    std::uint64_t hash = hasher.Hash();
    if (!force && !invalid && hash == lastHash) {
        ++stats.framesSkipped;
        return false;
    }
    lastHash = hash;
    invalid = false;
    target.BeginFrame(scale, background);
    DrawTree(target);
    ++stats.framesDrawn;
    return true;
}

bool SceneRenderer::RenderFrame() {
    if (!Draw(false)) {
        return false;
    }
    target.Present();
    return true;
}

}  // namespace platform
