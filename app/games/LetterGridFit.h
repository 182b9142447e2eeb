#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace platform {
class GridLayoutGroup;
}  // namespace platform

// Sizes the word grid's square cells to the room its holder is given under the goal: the
// designed 62 units where there is room, smaller in a short or narrow window, never under 36,
// which a pointer still hits comfortably. The whole grid stays in view at once, so a word can
// be found and dragged over without the screen scrolling under the pointer.
class LetterGridFit : public platform::Component {
public:
    static constexpr int kSide = 5;
    static constexpr float kLargestCell = 62;
    static constexpr float kSmallestCell = 36;
    static constexpr float kSpacing = 6;

    LetterGridFit() { DeclareHooks(platform::Hooks::LayoutChanged); }
    std::string TypeName() const override { return "LetterGridFit"; }

    // The largest whole cell whose grid fits `room`, within the smallest and largest cells.
    static float CellFor(platform::Vec2 room);
    // The width and height of the grid of `cell`-wide cells.
    static float GridFor(float cell);

    // The cells' grid, centred at the top of the holder.
    platform::Weak<platform::GridLayoutGroup> grid;

protected:
    void OnLayoutChanged() override;
};
