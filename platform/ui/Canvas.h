#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/CanvasScale.h"

namespace platform {

// The root of a UI tree, scaled from a reference size of 390 × 844 units to the screen
// (844 × 390 while the screen is turned to landscape).
// Canvases draw in `sortOrder` order; the highest takes pointer events first. A canvas
// under another canvas's tree is laid out with that tree but drawn in its own order.
class Canvas : public Component {
public:
    Canvas() { DeclareHooks(Hooks::Created | Hooks::Shown | Hooks::Hidden); }
    static constexpr float kReferenceWidth = CanvasScale::kReferenceWidth;
    static constexpr float kReferenceHeight = CanvasScale::kReferenceHeight;

    std::string TypeName() const override { return "Canvas"; }

    int sortOrder = 0;

    // Pixels per canvas unit for the current screen.
    static float ScaleFactor();
    // The canvas size in units for the current screen (width 390 in portrait).
    static Vec2 CanvasSize();

    // The active canvases, in drawing order: ascending sortOrder, ties in the order they
    // were shown. Nested ones included.
    static std::vector<Canvas*> ActiveCanvases();
    // Whether an ancestor object carries a canvas too.
    bool IsNested() const;

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
};

}  // namespace platform
