#pragma once

namespace platform {

// Distances in from the four edges of a rectangle: a rectangle's margins inside its parent,
// a layout group's padding. Name the edges when they differ (`{.left = 16, .top = 8}`) or
// use the named forms.
struct Insets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    static constexpr Insets All(float inset) { return {inset, inset, inset, inset}; }
    // The same inset left and right, and another at the top and the bottom.
    static constexpr Insets Symmetric(float horizontal, float vertical = 0) {
        return {horizontal, horizontal, vertical, vertical};
    }
    bool operator==(const Insets&) const = default;
};

}  // namespace platform
