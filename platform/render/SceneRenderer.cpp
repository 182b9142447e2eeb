/*
 * Draws a frame in two passes over the tree: the first feeds the draw calls to a hasher, the
 * second sends them to the target, and it runs only if the hash changed or a redraw was asked for.
 * RenderFrame adds the presenting, and Install hooks it into the engine's render stage. The tree
 * drawer is shared by all renderers.
 */
#include "platform/render/SceneRenderer.h"

#include <bit>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/CanvasPlacement.h"
#include "platform/render/SdlRenderer.h"

namespace platform {

SceneRenderer::SceneRenderer(SdlRenderer& target) : target(target) {}

void SceneRenderer::Install(Engine& engine) {
    // The stage keeps a raw this, so it checks the weak token before touching it; alive expires
    // with the renderer.
    std::weak_ptr<bool> token = alive;
    engine.AddStage(FrameStage::Render, [this, token] {
        if (!token.expired()) {
            RenderFrame();
        }
    });
}

namespace {

SceneRenderer::TreeDrawer& InstalledDrawer() {
    static SceneRenderer::TreeDrawer drawer;
    return drawer;
}

}  // namespace

void SceneRenderer::SetTreeDrawer(TreeDrawer drawer) {
    InstalledDrawer() = std::move(drawer);
}

void SceneRenderer::DrawTree(DrawContext& context) {
    // An empty std::function tests false, so without a drawer this does nothing.
    if (const TreeDrawer& drawer = InstalledDrawer()) {
        drawer(context);
    }
}

void SceneRenderer::MatchScreenSize() {
    if (target.IsOffscreen() &&
        (target.PixelWidth() != Screen::Width() || target.PixelHeight() != Screen::Height())) {
        target.ResizeOffscreen(Screen::Width(), Screen::Height());
        // The resized target needs drawing even if the hash were to match.
        invalid = true;
    }
}

bool SceneRenderer::Draw(bool force) {
    MatchScreenSize();
    CanvasPlacement placement = CanvasPlacement::Current();
    // The output size, scale and the canvas's place are part of what a frame looks like.
    hasher.Reset(
        (static_cast<std::uint64_t>(target.PixelWidth()) << 32) ^
        (static_cast<std::uint64_t>(target.PixelHeight()) << 16) ^
        std::bit_cast<std::uint32_t>(placement.pixelsPerUnit) ^
        (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(placement.origin.x)) << 24));
    DrawTree(hasher);
    stats.drawCalls = hasher.CallCount();
    std::uint64_t hash = hasher.Hash();
    if (!force && !invalid && hash == lastHash) {
        ++stats.framesSkipped;
        return false;
    }
    // Stored for forced draws too, so the next comparison is with what the target holds.
    lastHash = hash;
    invalid = false;
    target.BeginFrame(placement.pixelsPerUnit, placement.origin, background);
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
