#pragma once

namespace platform {

class DrawContext;
class Engine;

// Hooks the UI into the frame loop: event routing after input, the layout pass after
// timers, and its walk as what the renderer draws, once per frame it presents.
class UiSystem {
public:
    static void Install(Engine& engine);
    // Draws every active canvas in sortOrder order: each object's graphics in component
    // order (outlines last), then its children; masks clip what lies under them, and
    // graphics entirely outside the clip are skipped.
    static void Draw(DrawContext& context);
};

}  // namespace platform
