#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/DrawCallHasher.h"

namespace platform {

class DrawContext;
class Engine;
class SdlRenderer;

// Draws the tree by the drawer the UI installs (canvases by sort order, masks clipping, what
// is out of sight skipped). A frame is drawn only when its draw calls differ from the last drawn
// frame's, so an idle screen costs a walk of the visible tree and nothing more.
class SceneRenderer {
public:
    static constexpr Color kBackground{245, 248, 255, 255};

    struct Stats {
        std::uint64_t framesDrawn = 0;
        std::uint64_t framesSkipped = 0;
        std::uint64_t drawCalls = 0;  // of the last frame looked at
    };

    // `target` must outlive this renderer.
    explicit SceneRenderer(SdlRenderer& target);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Runs RenderFrame on the engine's render stage (harmless once this renderer is gone).
    void Install(Engine& engine);

    // Draws and shows the frame if it changed; returns whether it did.
    bool RenderFrame();
    // Draws into the target without showing it (screenshots read it back first). Returns
    // whether it drew: always with `force`, otherwise only when the frame changed.
    bool Draw(bool force);
    // The next frame is drawn even if it looks unchanged (the window was uncovered).
    void Invalidate() { invalid = true; }

    using TreeDrawer = std::function<void(DrawContext&)>;
    // What draws the tree: the UI installs its own walk, which culls what is off the screen
    // or masked away and orders canvases as pointer events see them. Nothing is drawn
    // without one.
    static void SetTreeDrawer(TreeDrawer drawer);
    // The tree's draw calls into any context, in canvas units.
    static void DrawTree(DrawContext& context);

    SdlRenderer& Target() { return target; }
    const Stats& GetStats() const { return stats; }
    Color background = kBackground;

private:
    void MatchScreenSize();

    SdlRenderer& target;
    DrawCallHasher hasher;
    std::uint64_t lastHash = 0;
    bool invalid = true;
    Stats stats;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace platform
